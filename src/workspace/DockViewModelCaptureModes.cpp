#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

// The capture options the strip keeps in the settings record; the capture modes themselves
// come with their own controller.

namespace lumora {

void DockViewModel::storeCaptureModeOptionsInSettings() {
    settings_.modifySettings([this](OrvoSettings& settings) {
        settings.lastExposureBracketOptions = state_.exposureBracketOptions;
        settings.lastFocusBracketOptions = state_.focusBracketOptions;
        settings.lastPlateCaptureOptions = state_.plateCaptureOptions;
    });
    settings_.persistSettings();
}

}  // namespace lumora
