#include "captureone/runner/Script.h"

#include "text/Text.h"

namespace lumora {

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

std::string documentReferenceScript(const std::optional<std::string>& documentID,
                                    std::string_view fallbackLine) {
    const std::string trimmed = documentID ? text::trimmedWhiteSpace(*documentID) : std::string();
    if (trimmed.empty()) {
        return "set docRef to current document";
    }
    return joinedScriptLines({
        "set docRef to missing value",
        "try",
        "    set docRef to first document whose id is \"" + escapedForAppleScript(trimmed) + "\"",
        "on error",
        "    " + std::string(fallbackLine),
        "end try",
    });
}

std::string tellApplicationLine(std::string_view bundleIdentifier) {
    return "tell application id \"" + escapedForAppleScript(bundleIdentifier) + "\"";
}

Script tellApplicationScript(std::string_view templateName, std::string_view bundleIdentifier,
                             std::vector<std::string> bodyLines) {
    Script script;
    script.templateName = std::string(templateName);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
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
        if (atLineStart && character != '\n') {
            indented += "    ";
        }
        indented += character;
        atLineStart = character == '\n';
    }
    return indented;
}

}  // namespace lumora
