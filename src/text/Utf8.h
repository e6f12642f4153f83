#pragma once

#include <string>
#include <string_view>

namespace lumora::text {

// Whether the bytes are well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates and nothing past U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The text in UTF-16 code units, the unit text ranges of the regular expressions and of the
// naming templates count in; invalid UTF-8 becomes U+FFFD.
std::u16string utf16(std::string_view text);
std::string utf8(std::u16string_view text);

}  // namespace lumora::text
