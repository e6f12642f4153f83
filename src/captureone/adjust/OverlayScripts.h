#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "captureone/camera/CaptureOneCameraScripts.h"
#include "captureone/runner/Script.h"

// The script templates of Capture One's overlay settings. Every template takes the bundle
// identifier of the running Capture One (argument "bundleIdentifier") and works on the current
// document. The document templates answer "NO_DOCUMENT" without documents and, when a camera
// selection is given, make that camera active first (arguments "selectCamera" and
// "selectCameraFailOnError").

namespace lumora::scripts {

namespace templates {
inline constexpr std::string_view overlaySettings = "overlaySettings";
inline constexpr std::string_view applyOverlay = "applyOverlay";
inline constexpr std::string_view showOverlayTool = "showOverlayTool";
}  // namespace templates

// Visible, follow crop and the image path, one per line (the path empty when it cannot be
// read).
Script overlaySettingsScript(std::string_view bundleIdentifier,
                             const std::optional<CameraSelection>& cameraSelection);

// Sets the image path (empty to clear it), follow crop and visible (arguments "imagePath",
// "followCrop", "visible"): "OK", or "PATH_FAILED:", "FOLLOW_FAILED:" or "VISIBLE_FAILED:" with
// Capture One's message.
Script applyOverlayScript(std::string_view bundleIdentifier,
                          const std::optional<CameraSelection>& cameraSelection, bool visible,
                          bool followCrop, std::string_view imagePath);

// Shows the tool settings, selects the first tab holding the Overlay tool and expands the tool:
// "OK"; no text when no tab holds it. No document guard: without a document it fails.
Script showOverlayToolScript(std::string_view bundleIdentifier);

}  // namespace lumora::scripts

namespace lumora {

// The message for the apply script's reply; none for "OK".
std::optional<std::string> applyOverlayFailure(const std::optional<std::string>& reply);

}  // namespace lumora
