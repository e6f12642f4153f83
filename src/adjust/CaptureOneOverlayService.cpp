/*
 * Prepares a saved overlay for the bridge: it works on a changed copy, checks the image file and
 * passes on the bridge's answer.
 */
#include "adjust/CaptureOneOverlayService.h"

#include <filesystem>
#include <system_error>

#include "captureone/CaptureOneService.h"
#include "captureone/adjust/CaptureOneOverlay.h"
#include "text/Text.h"

namespace lumora {

std::optional<std::string> CaptureOneOverlayService::applyOverlay(
    const SavedOverlayReference& overlay) const {
    if (overlay.imagePath.empty()) {
        return std::string(
            "This saved overlay has no image. Load an overlay in Capture One and save it again.");
    }
    // The caller's record stays untouched; only this copy gets the new switch and trimmed texts.
    auto sent = overlay;
    // A saved overlay is applied to be seen, whatever its switch was when it was saved.
    sent.visible = true;
    sent.imagePath = text::trimmedWhiteSpace(overlay.imagePath);
    sent.name = text::trimmedWhiteSpace(overlay.name);
    sent.filePath = text::trimmedWhiteSpace(overlay.filePath);
    std::error_code error;
    // With an error code `exists` returns false instead of throwing, so a path that cannot be
    // examined gives the same message.
    if (!sent.imagePath.empty() && !std::filesystem::exists(sent.imagePath, error)) {
        return std::string("Saved overlay image can't be found");
    }
    return captureOneService.overlay().applyOverlaySettings(sent);
}

}  // namespace lumora
