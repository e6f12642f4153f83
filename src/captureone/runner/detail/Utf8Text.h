#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora::detail {

// The bytes as text when they are valid UTF-8 (the empty text for no bytes), else none.
std::optional<std::string> strictUtf8(std::string_view bytes);
// The bytes as text, each invalid sequence replaced by U+FFFD.
std::string utf8ReplacingInvalid(std::string_view bytes);

}  // namespace lumora::detail
