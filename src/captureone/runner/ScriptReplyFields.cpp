#include "captureone/runner/detail/ScriptReplyFields.h"

#include <charconv>

#include "captureone/runner/Script.h"

namespace lumora::detail {

std::vector<std::string> splitAtSeparator(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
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

Script usingTermsScript(std::string_view templateName, std::string_view bundleIdentifier,
                        const std::vector<std::string_view>& handlers,
                        const std::vector<std::string>& body) {
    std::vector<std::string> lines = {"using terms from application id " +
                                      appleScriptString(bundleIdentifier)};
    for (std::string_view handler : handlers) {
        lines.push_back(indentedScriptLines(handler));
        lines.emplace_back();
    }
    lines.push_back("    " + tellApplicationLine(bundleIdentifier));
    for (const auto& line : body) {
        lines.push_back(indentedScriptLines(indentedScriptLines(line)));
    }
    lines.emplace_back("    end tell");
    lines.emplace_back("end using terms from");
    Script script;
    script.templateName = std::string(templateName);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    script.text = joinedScriptLines(lines);
    return script;
}

}  // namespace lumora::detail
