/*
 * Helpers for text exchanged with scripts: they split a reply into fields, read whole numbers
 * strictly, trim line breaks and quote text for a script.
 */
#include "captureone/detail/ScriptReplyFields.h"

#include <charconv>

#include "captureone/Script.h"

namespace lumora::detail {

// Empty parts are kept so that field positions hold: "a||||b" split at "||" gives a, an empty part
// and b, and an empty text gives one empty part.
std::vector<std::string> splitAtSeparator(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    // An empty separator would be found at the same place again and again, and the loop would not
    // end.
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
}

std::optional<std::int64_t> strictDecimalInteger(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    // This refuses a second sign: without it "+-5" would reach from_chars as -5 and pass.
    for (char character : digits) {
        if (character < '0' || character > '9') {
            return std::nullopt;
        }
    }
    // Parsed with its sign so that the most negative value still fits.
    const std::string signedDigits = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    const auto [end, error] =
        std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    // Values beyond 64 bits end here, for example 9223372036854775808, one above the largest that
    // fits.
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size()) {
        return std::nullopt;
    }
    return value;
}

std::string trimmedLineBreaks(std::string_view text) {
    const auto isLineBreak = [](char character) { return character == '\n' || character == '\r'; };
    while (!text.empty() && isLineBreak(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isLineBreak(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string appleScriptString(std::string_view text) {
    return "\"" + escapedForAppleScript(text) + "\"";
}

}  // namespace lumora::detail
