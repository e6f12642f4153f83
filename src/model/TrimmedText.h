#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// The text without Unicode white space and line breaks at either end, or none when nothing is
// left. Every name, path and reply that must not be blank goes through it.
std::optional<std::string> trimmedNonEmpty(std::string_view text);

}  // namespace lumora
