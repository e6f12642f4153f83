#pragma once

#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Regex.h"
#include "text/Text.h"

// Small text edits shared by the camera value rules. Every replacement here is a plain,
// case-sensitive, left-to-right text replacement; Unicode work goes through text/.
namespace lumora::camera_detail {

inline std::string trimmed(std::string_view value) {
    return text::trimmedWhiteSpace(value);
}

inline std::string lowered(std::string_view value) {
    return text::lowercased(value);
}

using text::replacingAll;

inline std::string removingAll(std::string_view value, std::string_view target) {
    return replacingAll(value, target, "");
}

// An empty needle is contained in nothing.
inline bool containsText(std::string_view haystack, std::string_view needle) {
    return !needle.empty() && haystack.find(needle) != std::string_view::npos;
}

// Splits at every separator, keeping empty pieces ("a//b" gives "a", "", "b").
inline std::vector<std::string> splitKeepingEmpty(std::string_view value,
                                                  std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t position = 0;
    while (true) {
        const std::size_t found = value.find(separator, position);
        if (found == std::string_view::npos) {
            pieces.emplace_back(value.substr(position));
            return pieces;
        }
        pieces.emplace_back(value.substr(position, found - position));
        position = found + separator.size();
    }
}

// Splits at every separator, trims the pieces and drops the empty ones.
inline std::vector<std::string> trimmedNonEmptyParts(std::string_view value,
                                                     std::string_view separator) {
    std::vector<std::string> parts;
    for (const auto& piece : splitKeepingEmpty(value, separator)) {
        auto part = trimmed(piece);
        if (!part.empty()) {
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

// The number the whole text reads as under strtod in the POSIX locale: no leading white
// space, nothing left over. Camera texts never depend on the user's locale.
inline std::optional<double> posixNumber(std::string_view value) {
    // strtod would skip leading white space; such a text does not read as a number.
    if (value.empty() ||
        std::string_view(" \t\n\v\f\r").find(value.front()) != std::string_view::npos) {
        return std::nullopt;
    }
    static const locale_t posixLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const std::string copy(value);
    char* end = nullptr;
    const double number = strtod_l(copy.c_str(), &end, posixLocale);
    if (end != copy.c_str() + copy.size() || end == copy.c_str()) {
        return std::nullopt;
    }
    return number;
}

// The patterns are constants of this code, so a failure to compile one is a programming
// error caught by the first test that reaches it.
inline text::Regex constantRegex(std::string_view pattern) {
    auto compiled = text::Regex::compile(pattern);
    if (!compiled) {
        std::abort();
    }
    return std::move(*compiled);
}

}  // namespace lumora::camera_detail
