/*
 * Builds the AppleScript texts that read and set the overlay and bring its tool into view, and
 * words the apply script's failures for the user. Reading and applying go through the shared
 * document frame with its optional camera selection, while showing the tool uses a plain
 * application script. The apply script answers with a marker per step, which applyOverlayFailure
 * matches by prefix, so the two must be changed together.
 */
#include "captureone/adjust/OverlayScripts.h"

#include <utility>
#include <vector>

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "captureone/runner/detail/ToolScriptLines.h"
#include "text/Text.h"

namespace lumora::scripts {

// Only the image path has a default and a `try`. If visible or follow crop cannot be read, the
// script itself fails, unlike the guide settings script, which would report a default.
Script overlaySettingsScript(std::string_view bundleIdentifier,
                             const std::optional<CameraSelection>& cameraSelection) {
    return detail::documentToolScript(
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

// The values are first put into variables, whose `target` names keep them apart from the
// properties `visible` and `follow crop` inside the `tell` block. The path is free text and so
// must pass through appleScriptString to become a literal. Visible is set last: when the path or
// follow crop fails, the script returns before visibility is touched, though an earlier step stays
// applied.
Script applyOverlayScript(std::string_view bundleIdentifier,
                          const std::optional<CameraSelection>& cameraSelection, bool visible,
                          bool followCrop, std::string_view imagePath) {
    Script script = detail::documentToolScript(
        templates::applyOverlay, bundleIdentifier, cameraSelection,
        {
            "set targetVisible to " + detail::appleScriptBoolean(visible),
            "set targetFollowCrop to " + detail::appleScriptBoolean(followCrop),
            "set targetImagePath to " + appleScriptString(imagePath),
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
    // The arguments hold the plain values; the path is stored as given, without the quoting used
    // in the text.
    script.arguments["visible"] = visible;
    script.arguments["followCrop"] = followCrop;
    script.arguments["imagePath"] = std::string(imagePath);
    return script;
}

// The return inside the loop stops at the first tab with the tool. The tool settings are made
// visible only after a match, so a search without one changes nothing. There is no `try`, so an
// error in any step ends the script without an "OK".
Script showOverlayToolScript(std::string_view bundleIdentifier) {
    std::vector<std::string> lines = {
        "    tell current document",
        "        repeat with candidate in tool tabs",
    };
    const auto lookup = detail::toolLookupLines("candidate", "overlayTool",
                                                captureone_names::overlayToolTitle, "            ");
    lines.insert(lines.end(), lookup.begin(), lookup.end());
    lines.insert(lines.end(), {
                                  "            if overlayTool is not missing value then",
                                  "                set visible of tool settings to true",
                                  "                set selected of candidate to true",
                                  "                set expanded of overlayTool to true",
                                  "                return \"OK\"",
                                  "            end if",
                                  "        end repeat",
                                  "    end tell",
                              });
    return tellApplicationScript(templates::showOverlayTool, bundleIdentifier, std::move(lines));
}

}  // namespace lumora::scripts

namespace lumora {

// Only a path failure has its own message; "FOLLOW_FAILED:", "VISIBLE_FAILED:" and unknown replies
// share the last one. None means success.
std::optional<std::string> applyOverlayFailure(const std::optional<std::string>& reply) {
    const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
    if (trimmed.empty()) {
        return "Capture One did not respond";
    }
    if (trimmed == "OK") {
        return std::nullopt;
    }
    if (trimmed == "NO_DOCUMENT") {
        return "Capture One has no open document";
    }
    if (trimmed.starts_with("PATH_FAILED:")) {
        return "Capture One could not load the saved overlay image";
    }
    return "Capture One could not apply the saved overlay";
}

}  // namespace lumora
