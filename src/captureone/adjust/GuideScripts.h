#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/camera/CaptureOneCameraScripts.h"
#include "captureone/runner/Script.h"
#include "model/SavedAdjustmentReferences.h"

// The script templates of Capture One's guide settings. Every template takes the bundle
// identifier of the running Capture One (argument "bundleIdentifier"), answers "NO_DOCUMENT"
// without documents and works on the current document. A camera selection, when given, makes
// that camera active first (arguments "selectCamera" and "selectCameraFailOnError").

namespace lumora::scripts {

namespace templates {
inline constexpr std::string_view guideSettings = "guideSettings";
inline constexpr std::string_view resetGuides = "resetGuides";
inline constexpr std::string_view makeGuides = "makeGuides";
inline constexpr std::string_view showGuidesTool = "showGuidesTool";
}  // namespace templates

// One guide as a script writes it: the dictionary's words for edge and units, and the
// distance.
struct GuideScriptLine {
    std::string edge;
    std::string units;
    double distance = 0;

    bool operator==(const GuideScriptLine&) const = default;
};

// Visible, follow crop and colour on three lines, then one line per guide: edge, units and
// distance separated by tabs.
Script guideSettingsScript(std::string_view bundleIdentifier,
                           const std::optional<CameraSelection>& cameraSelection);

// Resets the guides, then sets visible, follow crop and colour (arguments "visible",
// "followCrop", "color"): "OK", or "RESET_FAILED:" / "APPLY_FAILED:" with Capture One's message.
Script resetGuidesScript(std::string_view bundleIdentifier,
                         const std::optional<CameraSelection>& cameraSelection, bool visible,
                         bool followCrop, int color);

// As resetGuidesScript, then makes the guides in order (arguments "guideEdges", "guideUnits"
// and "guideDistances", the distances as written): "GUIDES_FAILED:" with the message when one
// cannot be made. Without guides the text is the reset script's. Edges and units are written
// as the dictionary's words, unquoted: none when a guide's edge is not exactly "top", "bottom",
// "left" or "right", its units not exactly "pixels", "inches", "millimeters", "centimeters" or
// "percent", or its distance not a finite number.
std::optional<Script> makeGuidesScript(std::string_view bundleIdentifier,
                                       const std::optional<CameraSelection>& cameraSelection,
                                       bool visible, bool followCrop, int color,
                                       const std::vector<GuideScriptLine>& guides);

// Shows the tool settings, selects the tab holding the Guides tool and expands the tool: "OK",
// "NO_TAB", "NO_TOOL", or "TAB_FAILED:" / "TOOL_FAILED:" with the message.
Script showGuidesToolScript(std::string_view bundleIdentifier,
                            const std::optional<CameraSelection>& cameraSelection);

}  // namespace lumora::scripts

namespace lumora {

// The settings reply read: visible, follow crop, colour and the guides that read.
std::optional<SavedGuidesReference> parseGuideSettingsReply(std::string_view reply);
// The message for a reply of the reset or guide-making script; none for "OK".
std::optional<std::string> guideScriptFailure(const std::optional<std::string>& reply);
// The message for a reply of the script that shows the Guides tool; none for "OK".
std::optional<std::string> showGuidesToolFailure(const std::optional<std::string>& reply);

}  // namespace lumora
