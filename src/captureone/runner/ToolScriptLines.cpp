/*
 * Assembles AppleScript source as lists of lines. documentToolScript wraps a caller's body in one
 * `tell` block, behind a check for an open document and an optional camera selection, and records
 * the inputs as arguments beside the finished text. toolLookupLines returns lines that address a
 * tab variable, so they belong in such a body after that variable is set.
 */
#include "captureone/runner/detail/ToolScriptLines.h"

namespace lumora::detail {

std::string appleScriptBoolean(bool value) {
    return value ? "true" : "false";
}

Script documentToolScript(std::string_view templateName, std::string_view bundleIdentifier,
                          const std::optional<scripts::CameraSelection>& cameraSelection,
                          std::vector<std::string> leadingLines,
                          const std::vector<std::string>& body, std::string_view noDocumentReply) {
    Script script;
    script.templateName = std::string(templateName);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    std::vector<std::string> lines = std::move(leadingLines);
    lines.push_back(tellApplicationLine(bundleIdentifier));
    // The one-line form of `if` needs no `end if`. Its return leaves the script before the
    // selection and the body can address a document.
    lines.push_back("    if (count of documents) is 0 then return \"" +
                    std::string(noDocumentReply) + "\"");
    if (cameraSelection) {
        lines.push_back(indentedScriptLines(
            scripts::cameraSelectionClause(*cameraSelection, "current document")));
        script.arguments["selectCamera"] = cameraSelection->target;
        script.arguments["selectCameraFailOnError"] = cameraSelection->failOnError;
    }
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("end tell");
    script.text = joinedScriptLines(lines);
    return script;
}

std::vector<std::string> toolLookupLines(std::string_view tabVariable,
                                         std::string_view toolVariable, std::string_view toolName,
                                         std::string_view indent) {
    const std::string tab(tabVariable);
    const std::string tool(toolVariable);
    const std::string name(toolName);
    const std::string outer(indent);
    const std::string inner = outer + "    ";
    std::vector<std::string> lines = {outer + "set " + tool + " to missing value"};
    const std::string lookups[] = {"id is \"" + name + "\"", "id is \"Tools_" + name + "\"",
                                   "name is \"" + name + "\""};
    for (const auto& lookup : lookups) {
        // Compares addresses, so the loop has to bind by reference; with a copy the first pass
        // would never be recognised. That pass needs no guard because the variable was set to
        // missing value just above.
        const bool first = &lookup == &lookups[0];
        const std::string& level = first ? outer : inner;
        if (!first) {
            lines.push_back(outer + "if " + tool + " is missing value then");
        }
        // AppleScript raises an error when `first … whose` matches nothing. The `try` swallows it,
        // the variable stays missing value and the next lookup gets its turn.
        lines.push_back(level + "try");
        lines.push_back(level + "    set " + tool + " to first tool of " + tab + " whose " +
                        lookup);
        lines.push_back(level + "end try");
        if (!first) {
            lines.push_back(outer + "end if");
        }
    }
    return lines;
}

}  // namespace lumora::detail
