#pragma once

#include <string>
#include <string_view>

namespace lumora::text {

// Whether the bytes are well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates and nothing past U+10FFFF.
bool isValidUtf8(std::string_view bytes);
// The bytes as UTF-8 text, each byte that starts no well-formed sequence replaced by U+FFFD.
std::string repairedUtf8(std::string_view bytes);
// The last `count` user-perceived characters of UTF-8 text (the whole text when it has no
// more).
std::string lastGraphemes(std::string_view text, std::size_t count);

}  // namespace lumora::text
