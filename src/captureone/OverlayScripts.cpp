/*
 * Builds the AppleScripts that read the overlay settings of the current document, change them, and
 * bring the overlay tool into view. The first two share overlayDocumentScript, which puts the
 * document guard and an optional camera selection before their own lines, so neither touches the
 * settings without an open document. The tool script is assembled on its own, as it searches the
 * tool tabs. Outcomes come back as reply text, such as NO_DOCUMENT, three lines of settings, OK,
 * or a prefix naming the step that failed.
 */
#include "captureone/OverlayScripts.h"

#include <vector>

namespace lumora::scripts {

namespace {

std::string bit(bool value) {
    return value ? "true" : "false";
}

// The lines before the body: none, or those given; then `tell application id`, the document
// guard, the camera selection and the body.
Script overlayDocumentScript(std::string_view templateName, std::string_view bundleIdentifier,
                             const std::optional<CameraSelection>& cameraSelection,
                             std::vector<std::string> lines, const std::vector<std::string>& body) {
    Script script;
    script.templateName = std::string(templateName);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    lines.push_back(tellApplicationLine(bundleIdentifier));
    lines.push_back("    if (count of documents) is 0 then return \"NO_DOCUMENT\"");
    // The selection follows the guard because it addresses the current document, and precedes the
    // body so that the body runs after the camera change.
    if (cameraSelection) {
        lines.push_back(
            indentedScriptLines(cameraSelectionClause(*cameraSelection, "current document")));
        script.arguments["selectCamera"] = cameraSelection->target;
        script.arguments["selectCameraFailOnError"] = cameraSelection->failOnError;
    }
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("end tell");
    script.text = joinedScriptLines(lines);
    return script;
}

}  // namespace

Script overlaySettingsScript(std::string_view bundleIdentifier,
                             const std::optional<CameraSelection>& cameraSelection) {
    // The reply has three lines: visible, follow crop and image path. The path is last and stays
    // empty when it cannot be read, for example true, false and an empty line.
    return overlayDocumentScript(
        templates::overlaySettings, bundleIdentifier, cameraSelection, {},
        {
            "    tell overlay settings of current document",
            "        set overlayImagePath to \"\"",
            "        try",
            "            set overlayImagePath to image path as string",
            "        end try",
            "        return (visible as string) & linefeed & (follow crop as string) & linefeed & "
            "overlayImagePath",
            "    end tell",
        });
}

Script applyOverlayScript(std::string_view bundleIdentifier,
                          const std::optional<CameraSelection>& cameraSelection, bool visible,
                          bool followCrop, std::string_view imagePath) {
    // The three targets are set ahead of the tell block and applied in it: path, crop, then
    // visibility. A failure returns at once with its own prefix and keeps what was set before it;
    // if follow crop fails, the new path stays and visible is not touched. An empty path clears
    // the image path.
    Script script = overlayDocumentScript(
        templates::applyOverlay, bundleIdentifier, cameraSelection,
        {
            "set targetVisible to " + bit(visible),
            "set targetFollowCrop to " + bit(followCrop),
            "set targetImagePath to \"" + escapedForAppleScript(imagePath) + "\"",
        },
        {
            "    tell overlay settings of current document",
            "        try",
            "            if targetImagePath is not \"\" then",
            "                set image path to targetImagePath",
            "            else",
            "                set image path to \"\"",
            "            end if",
            "        on error errMsg",
            "            return \"PATH_FAILED:\" & errMsg",
            "        end try",
            "        try",
            "            set follow crop to targetFollowCrop",
            "        on error errMsg",
            "            return \"FOLLOW_FAILED:\" & errMsg",
            "        end try",
            "        try",
            "            set visible to targetVisible",
            "        on error errMsg",
            "            return \"VISIBLE_FAILED:\" & errMsg",
            "        end try",
            "    end tell",
            "    return \"OK\"",
        });
    script.arguments["visible"] = visible;
    script.arguments["followCrop"] = followCrop;
    // The argument keeps the path as given; only the script text holds the escaped form.
    script.arguments["imagePath"] = std::string(imagePath);
    return script;
}

Script showOverlayToolScript(std::string_view bundleIdentifier) {
    Script script;
    script.templateName = std::string(templates::showOverlayTool);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    // overlayTool starts as missing value in each tab, so the tests below have a defined variable
    // even when all lookups fail.
    std::vector<std::string> lines = {
        tellApplicationLine(bundleIdentifier),
        "    tell current document",
        "        repeat with candidate in tool tabs",
        "            set overlayTool to missing value",
    };
    const char* lookups[] = {"id is \"Overlay\"", "id is \"Tools_Overlay\"", "name is \"Overlay\""};
    for (const char* lookup : lookups) {
        // The pointers are compared, not the texts. The first lookup needs no guard because
        // overlayTool was just reset; later ones run only while it is still missing and sit one
        // level deeper.
        const bool first = lookup == lookups[0];
        const std::string indent = first ? "            " : "                ";
        if (!first) {
            lines.push_back("            if overlayTool is missing value then");
        }
        // A whose filter without a match raises an error in AppleScript; the try turns that into a
        // move to the next lookup.
        lines.push_back(indent + "try");
        lines.push_back(indent + "    set overlayTool to first tool of candidate whose " + lookup);
        lines.push_back(indent + "end try");
        if (!first) {
            lines.push_back("            end if");
        }
    }
    // The first tab with a match is selected and its tool expanded, and the return ends the search
    // of the remaining tabs.
    lines.insert(lines.end(), {
                                  "            if overlayTool is not missing value then",
                                  "                set visible of tool settings to true",
                                  "                set selected of candidate to true",
                                  "                set expanded of overlayTool to true",
                                  "                return \"OK\"",
                                  "            end if",
                                  "        end repeat",
                                  "    end tell",
                                  "end tell",
                              });
    script.text = joinedScriptLines(lines);
    return script;
}

}  // namespace lumora::scripts
