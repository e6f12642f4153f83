/*
 * Builds AppleScript source from small pieces: string expressions, the binding of docRef, the tell
 * block, and the joining and indenting of lines. Identifiers placed into the text go through
 * appleScriptString, so quotes, backslashes and line breaks in them cannot end or alter a literal.
 * Nothing here runs a script; tellApplicationScript only returns the text with its name and
 * arguments.
 */
#include "captureone/runner/Script.h"

#include "text/Text.h"

namespace lumora {

namespace {

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string text;
    for (const auto& piece : pieces) {
        // The separator is left out while the text is still empty. That relies on non-empty
        // pieces: an empty first piece would lose its separator.
        text += (text.empty() ? "" : std::string(separator)) + piece;
    }
    return text;
}

}  // namespace

std::string escapedForAppleScript(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (char character : text) {
        if (character == '\\') {
            escaped += "\\\\";
        } else if (character == '"') {
            escaped += "\\\"";
        } else {
            escaped += character;
        }
    }
    return escaped;
}

std::string appleScriptString(std::string_view text) {
    // The quoted runs between line breaks and the breaks' constants, empty runs left out.
    std::vector<std::string> pieces;
    std::size_t runStart = 0;
    // An empty run adds no piece, so "\n\n" becomes (linefeed & linefeed) without empty literals
    // between.
    const auto endRun = [&](std::size_t runEnd) {
        if (runEnd > runStart) {
            pieces.push_back(
                "\"" + escapedForAppleScript(text.substr(runStart, runEnd - runStart)) + "\"");
        }
    };
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '\n' && text[index] != '\r') {
            continue;
        }
        endRun(index);
        if (text[index] == '\n') {
            pieces.emplace_back("linefeed");
        } else if (index + 1 < text.size() && text[index + 1] == '\n') {
            // One piece for both characters; the index then steps over the LF so that it is not
            // counted again.
            pieces.emplace_back("return & linefeed");
            ++index;
        } else {
            pieces.emplace_back("return");
        }
        runStart = index + 1;
    }
    endRun(text.size());
    if (pieces.empty()) {
        return "\"\"";
    }
    // A lone literal or constant needs no parentheses. "return & linefeed" is a single piece but
    // still an operator expression, so it gets them to stay whole inside a larger expression.
    if (pieces.size() == 1 && pieces.front() != "return & linefeed") {
        return pieces.front();
    }
    return "(" + joined(pieces, " & ") + ")";
}

std::string documentReferenceScript(const std::optional<std::string>& documentID,
                                    std::string_view fallbackLine) {
    const std::string trimmed = documentID ? text::trimmedWhiteSpace(*documentID) : std::string();
    if (trimmed.empty()) {
        return "set docRef to current document";
    }
    // docRef gets missing value first, so it is defined even when the fallback line does not set
    // it.
    return joinedScriptLines({
        "set docRef to missing value",
        "try",
        "    set docRef to first document whose id is " + appleScriptString(trimmed),
        "on error",
        "    " + std::string(fallbackLine),
        "end try",
    });
}

std::string tellApplicationLine(std::string_view bundleIdentifier) {
    return "tell application id " + appleScriptString(bundleIdentifier);
}

Script tellApplicationScript(std::string_view templateName, std::string_view bundleIdentifier,
                             std::vector<std::string> bodyLines) {
    Script script;
    script.templateName = std::string(templateName);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    // The list was taken by value, so adding the first and last lines leaves the caller's copy
    // alone.
    bodyLines.insert(bodyLines.begin(), tellApplicationLine(bundleIdentifier));
    bodyLines.push_back("end tell");
    script.text = joinedScriptLines(bodyLines);
    return script;
}

std::string joinedScriptLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) {
            joined += '\n';
        }
        joined += lines[index];
    }
    return joined;
}

std::string indentedScriptLines(std::string_view lines) {
    std::string indented;
    bool atLineStart = true;
    for (char character : lines) {
        // Blanks are added only once a line proves to have a character: "a\n\nb" becomes "
        // a\n\n    b", and nothing follows a final linefeed.
        if (atLineStart && character != '\n') {
            indented += "    ";
        }
        indented += character;
        atLineStart = character == '\n';
    }
    return indented;
}

}  // namespace lumora
