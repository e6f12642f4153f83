/*
 * Helpers that put together AppleScript source for the camera scripts. Callers collect body lines,
 * indent them or add guarded reads, and cameraScript wraps the result in the application's tell
 * block.
 */
#include "captureone/detail/CameraScriptText.h"

namespace lumora::scripts::detail {

// Takes the lines by value, as it adds the opening and closing tell lines to its own copy; callers
// pass the body only. The documentID argument is recorded only when there is one.
Script cameraScript(std::string_view templateName, std::string_view bundleIdentifier,
                    const std::optional<std::string>& documentID, std::vector<std::string> lines) {
    Script script;
    script.templateName = std::string(templateName);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    if (documentID) {
        script.arguments["documentID"] = *documentID;
    }
    lines.insert(lines.begin(), tellApplicationLine(bundleIdentifier));
    lines.push_back("end tell");
    script.text = joinedScriptLines(lines);
    return script;
}

// Escaping comes before the quotes are added, so a quote inside the text cannot end the
// AppleScript literal early.
std::string quotedText(std::string_view text) {
    return "\"" + escapedForAppleScript(text) + "\"";
}

// Adds one indent per pass; zero or fewer levels return the lines unchanged.
std::string indentedBy(std::string_view lines, int levels) {
    std::string indented(lines);
    for (int level = 0; level < levels; ++level) {
        indented = indentedScriptLines(indented);
    }
    return indented;
}

// A try block without an error handler swallows a failed read: the script goes on and the variable
// keeps what it held, so give it a value earlier if it is read later. Level 1 indents by 4 spaces;
// level must not be negative, as the cast would make it a huge count.
void appendGuardedRead(std::vector<std::string>& lines, std::string_view variable,
                       std::string_view expression, int level) {
    const std::string indent(static_cast<std::size_t>(level) * 4, ' ');
    lines.push_back(indent + "try");
    lines.push_back(indent + "    set " + std::string(variable) + " to " + std::string(expression));
    lines.push_back(indent + "end try");
}

}  // namespace lumora::scripts::detail
