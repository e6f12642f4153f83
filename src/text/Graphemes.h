#pragma once

#include <string>
#include <string_view>
#include <vector>

// User-perceived characters (extended grapheme clusters) of UTF-8 texts.
namespace lumora::text {

// The characters in order; a base with its combining marks, an emoji sequence or a carriage
// return with its line feed each stays one.
std::vector<std::string> graphemes(std::string_view text);

// Whether the text's first code point has the Unicode White_Space property (a character made
// of a carriage return and a line feed counts, as its first code point does).
bool startsWithWhiteSpace(std::string_view text);

}  // namespace lumora::text
