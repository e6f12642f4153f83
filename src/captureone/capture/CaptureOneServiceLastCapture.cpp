/*
 * Asks Capture One over AppleScript for the last captured file's path, once the camera selection
 * has succeeded. A failed step ends the call with none.
 */
#include "captureone/CaptureOneService.h"
#include "captureone/capture/CaptureOneCaptureScripts.h"
#include "text/Text.h"

namespace lumora {

std::optional<std::string> CaptureOneService::lastCapturedFilePath(
    const std::optional<std::string>& cameraIdentifier, bool fallbackToSelection,
    const std::optional<std::string>& documentID) {
    if (!selectNamedCamera(cameraIdentifier, documentID)) {
        return std::nullopt;
    }
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::nullopt;
    }
    auto reply = runAppleScript(
        scripts::lastCapturedFilePathScript(*bundleIdentifier, fallbackToSelection, documentID), 3);
    if (!reply) {
        return std::nullopt;
    }
    // A blank reply comes back as an empty text, not as none, so callers have to test for both.
    return text::trimmedWhiteSpace(*reply);
}

}  // namespace lumora
