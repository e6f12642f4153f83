#include "workspace/capturemodes/CaptureModesController.h"

#include "workspace/WorkspaceContext.h"
#include "workspace/settings/SettingsController.h"

namespace lumora {

CaptureModesController::CaptureModesController(const WorkspaceContext& context,
                                               SettingsController& settings)
    : context_(context), settings_(settings) {}

void CaptureModesController::restore(const OrvoSettings& settings) {
    // Naming texts belong to one shoot; counts, steps and switches carry over.
    state_.exposureBracketOptions = settings.lastExposureBracketOptions;
    state_.exposureBracketOptions.namingTemplate.clear();
    state_.exposureBracketOptions.prefix.clear();
    state_.exposureBracketOptions.suffix.clear();
    state_.exposureBracketOptions.includeExposureIndicator = false;
    state_.focusBracketOptions = settings.lastFocusBracketOptions;
    state_.focusBracketOptions.namingTemplate.clear();
    state_.focusBracketOptions.prefix.clear();
    state_.focusBracketOptions.suffix.clear();
    state_.focusBracketOptions.useTwoDigitCounter = false;
    state_.focusBracketOptions.focusCounterValue = 1;
    state_.plateCaptureOptions = settings.lastPlateCaptureOptions;
    state_.plateCaptureOptions.affixText.clear();
}

void CaptureModesController::showOptions(const OrvoSettings& settings) {
    context_.publish(state_, &CaptureModesState::exposureBracketOptions,
                     settings.lastExposureBracketOptions);
    context_.publish(state_, &CaptureModesState::focusBracketOptions,
                     settings.lastFocusBracketOptions);
    context_.publish(state_, &CaptureModesState::plateCaptureOptions,
                     settings.lastPlateCaptureOptions);
}

void CaptureModesController::storeCaptureModeOptionsInSettings() {
    settings_.modifySettings([this](OrvoSettings& settings) {
        settings.lastExposureBracketOptions = state_.exposureBracketOptions;
        settings.lastFocusBracketOptions = state_.focusBracketOptions;
        settings.lastPlateCaptureOptions = state_.plateCaptureOptions;
    });
    settings_.persistSettings();
}

}  // namespace lumora
