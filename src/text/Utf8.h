#pragma once

#include <string>
#include <string_view>

namespace lumora::text {

// Whether the bytes are well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates and nothing past U+10FFFF.
bool isValidUtf8(std::string_view bytes);
// The bytes as UTF-8 text, each byte that starts no well-formed sequence replaced by U+FFFD.
std::string repairedUtf8(std::string_view bytes);

// The mapping applied to each longest run of well-formed UTF-8, every other byte kept as it
// is. Names on disk need not be UTF-8: folded this way, two names that differ only in such
// bytes keep different keys instead of both becoming U+FFFD.
std::string mappingValidRuns(std::string_view bytes, std::string (*map)(std::string_view));

// The text in UTF-16 code units, the unit text ranges of the regular expressions and of the
// naming templates count in; invalid UTF-8 becomes U+FFFD.
std::u16string utf16(std::string_view text);
std::string utf8(std::u16string_view text);

}  // namespace lumora::text
