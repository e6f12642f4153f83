#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

// The view-model side of the capture modes. What is here so far serves the workspace core:
// the status line of a capture-mode message and the last options kept in the settings.

namespace lumora {

void DockViewModel::pollPlateProtocol() {
    // The plate protocol's last-capture check belongs to the capture-mode feature.
}

void DockViewModel::startPlateProtocol() {}

void DockViewModel::stopPlateProtocol() {}

void DockViewModel::setCaptureModeMessage(const std::string& message, bool failed) {
    publish(&DockViewModelState::statusMessage, message);
    publish(&DockViewModelState::lastCaptureModeMessage, message);
    publish(&DockViewModelState::lastCaptureModeFailed, failed);
}

void DockViewModel::storeCaptureModeOptionsInSettings() {
    modifySettings([this](OrvoSettings& settings) {
        settings.lastExposureBracketOptions = state_.exposureBracketOptions;
        settings.lastFocusBracketOptions = state_.focusBracketOptions;
        settings.lastPlateCaptureOptions = state_.plateCaptureOptions;
    });
    persistSettings();
}

void DockViewModel::syncFocusCounterToken() {
    // The naming template's counter token is kept in step by the capture-mode feature.
}

void DockViewModel::reloadModePresets() {
    // The mode preset store belongs to the capture-mode feature.
}

}  // namespace lumora
