/*
 * Covers both ends of a delimited script reply: the AppleScript that cleans fields and joins them,
 * and the C++ that splits the reply and parses its integers. Cleaning turns each separator found
 * inside a field into a blank, so that splitting at those separators later gives back the same
 * number of fields. cleanedReplyField does in C++ what the generated cleanField handler does in
 * the script, so the two have to change together.
 */
#include "captureone/runner/detail/ScriptReplyFields.h"

#include <charconv>

#include "captureone/runner/Script.h"

namespace lumora::detail {

std::vector<std::string> splitAtSeparator(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    // An empty separator would be found at the same position for ever, so the text comes back as
    // one part.
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            // The remainder is added even when empty: "a|" split at "|" gives "a" and "", and an
            // empty text gives one empty part.
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
}

// Takes one optional sign followed by ASCII digits and nothing else; "", "-", " 7" and "7.0" all
// give none.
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
    // from_chars accepts a minus but not a plus, which is why only the minus was put back. A value
    // beyond 64 bits, such as 9223372036854775808, sets the error and gives none.
    const auto [end, error] =
        std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size()) {
        return std::nullopt;
    }
    return value;
}

// Only line breaks are stripped; blanks and tabs at either end stay part of the text.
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

std::string cleanFieldHandler(const std::vector<std::string_view>& separators) {
    std::string unwantedTexts;
    for (std::string_view separator : separators) {
        unwantedTexts += (unwantedTexts.empty() ? "" : ", ") + appleScriptString(separator);
    }
    // The handler replaces a text by splitting at it and rejoining the parts with a blank. Text
    // item delimiters are shared by the whole script, so the old ones are saved first and put back
    // at the end.
    return joinedScriptLines({
        "on cleanField(theText)",
        "    set cleanText to theText as string",
        "    set oldTIDs to AppleScript's text item delimiters",
        "    repeat with unwantedText in {" + unwantedTexts + "}",
        "        set AppleScript's text item delimiters to (contents of unwantedText)",
        "        set textParts to text items of cleanText",
        "        set AppleScript's text item delimiters to \" \"",
        "        set cleanText to textParts as text",
        "    end repeat",
        "    set AppleScript's text item delimiters to oldTIDs",
        "    return cleanText",
        "end cleanField",
    });
}

// Turning a list into text puts the current delimiters between its items, so they are changed just
// for that step and then restored.
const std::string_view joinRowsHandler = R"(on joinRows(rowList, rowDelimiter)
    set oldTIDs to AppleScript's text item delimiters
    set AppleScript's text item delimiters to rowDelimiter
    set joinedText to rowList as text
    set AppleScript's text item delimiters to oldTIDs
    return joinedText
end joinRows)";

// Calls cleanField and joinRows, so a script using this handler must carry those two as well.
// "contents of" is needed because the loop variable is a reference to the item, not its value.
const std::string_view cleanFieldListHandler = R"(on cleanFieldList(theList, itemDelimiter)
    set cleanItems to {}
    repeat with listItem in theList
        set end of cleanItems to my cleanField(contents of listItem)
    end repeat
    return my joinRows(cleanItems, itemDelimiter)
end cleanFieldList)";

// Without "my", a call inside a tell block would go to the application instead of the script's own
// handler.
std::string cleanField(std::string_view expression) {
    return "my cleanField(" + std::string(expression) + ")";
}

// The separator is inserted as AppleScript source, not quoted: a and b with sep give "my
// cleanField(a) & sep & my cleanField(b)".
std::string cleanedFieldsJoined(const std::vector<std::string_view>& expressions,
                                std::string_view separator) {
    std::string joined;
    for (std::size_t index = 0; index < expressions.size(); ++index) {
        if (index > 0) {
            joined += " & " + std::string(separator) + " & ";
        }
        joined += cleanField(expressions[index]);
    }
    return joined;
}

std::string cleanedReplyField(std::string_view text,
                              const std::vector<std::string_view>& separators) {
    // In the handler's order, each replacement over the text the previous one left.
    std::string cleaned(text);
    // Each text must be non-empty, or the search would never advance. Order matters when they
    // overlap: with "||" before "|", "a||b" ends with one blank between the letters, the other way
    // round with two.
    for (std::string_view unwanted : separators) {
        std::string replaced;
        std::size_t start = 0;
        for (auto found = cleaned.find(unwanted); found != std::string::npos;
             found = cleaned.find(unwanted, start)) {
            replaced.append(cleaned, start, found - start);
            replaced += ' ';
            start = found + unwanted.size();
        }
        replaced.append(cleaned, start);
        cleaned = std::move(replaced);
    }
    return cleaned;
}

// The number of fields survives a later split only if `separator` is also among `separators`;
// otherwise a text holding it would count as two.
std::string joinedCleanedReplyFields(const std::vector<std::string>& texts,
                                     std::string_view separator,
                                     const std::vector<std::string_view>& separators) {
    std::string joined;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        if (index > 0) {
            joined += separator;
        }
        joined += cleanedReplyField(texts[index], separators);
    }
    return joined;
}

// Handlers keep their given order, but a second call puts its own ahead of those added earlier.
void prependHandlers(Script& script, const std::vector<std::string>& handlers) {
    std::string text;
    for (const auto& handler : handlers) {
        text += handler + "\n\n";
    }
    script.text = text + script.text;
}

Script usingTermsScript(std::string_view templateName, std::string_view bundleIdentifier,
                        const std::vector<std::string_view>& handlers,
                        const std::vector<std::string>& body) {
    // The handlers stand outside the tell block; this outer block lets them use the application's
    // terms all the same.
    std::vector<std::string> lines = {"using terms from application id " +
                                      appleScriptString(bundleIdentifier)};
    for (std::string_view handler : handlers) {
        lines.push_back(indentedScriptLines(handler));
        lines.emplace_back();
    }
    lines.push_back("    " + tellApplicationLine(bundleIdentifier));
    for (const auto& line : body) {
        // Two levels, because the body lies inside both the terms block and the tell block.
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
