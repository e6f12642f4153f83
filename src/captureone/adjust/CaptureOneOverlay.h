#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "captureone/adjust/OverlaySlider.h"
#include "model/SavedAdjustmentReferences.h"
#include "platform/Accessibility.h"
#include "platform/Workspace.h"

namespace lumora {

class BridgeContext;
class CaptureOneCameras;
class CaptureOneMenus;

// The current document's overlay: visibility, follow crop and image by script, the four
// sliders through the Overlay tool.
class CaptureOneOverlay final {
public:
    using OverlaySliders = std::map<OverlaySlider, platform::AccessibilityElement>;

    CaptureOneOverlay(BridgeContext& context, CaptureOneCameras& cameras, CaptureOneMenus& menus)
        : context_(context), cameras_(cameras), menus_(menus) {}

    // Visibility, follow crop and image by script; with an image, the Overlay tool's four
    // slider values. None when any of it could not be read.
    std::optional<SavedOverlayReference> readOverlaySettings(
        const std::optional<std::string>& cameraIdentifier);
    // None when the overlay was applied and every slider confirmed, else the message.
    std::optional<std::string> applyOverlaySettings(
        const SavedOverlayReference& overlay,
        const std::optional<std::string>& cameraIdentifier = std::nullopt);
    // All four sliders of the Overlay tool, or none.
    std::optional<OverlaySliders> overlaySliders(const platform::RunningApplication& application);
    // The sliders, showing the Overlay tool first when they cannot be found.
    std::optional<OverlaySliders> showOverlayToolSliders(
        const platform::RunningApplication& application, std::string_view bundleIdentifier);

private:
    // Sets every slider off its target and checks them all, up to four attempts.
    std::optional<std::string> restoreOverlaySliders(
        const std::map<OverlaySlider, double>& targets,
        const platform::RunningApplication& application);
    // The settings script's reply read, the sliders taken from the Overlay tool.
    std::optional<SavedOverlayReference> overlaySettingsFromReply(
        const std::optional<std::string>& reply, const platform::RunningApplication& application);

    BridgeContext& context_;
    CaptureOneCameras& cameras_;
    CaptureOneMenus& menus_;
};

}  // namespace lumora
