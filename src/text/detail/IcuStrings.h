#pragma once

#include <unicode/unistr.h>

#include <string>
#include <string_view>

namespace lumora::text::detail {

// Our text is UTF-8 and ICU works in UTF-16. Invalid UTF-8 becomes U+FFFD on the way in.
inline icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
}

inline std::string utf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

}  // namespace lumora::text::detail
