#include "workspace/capturemodes/CaptureModesController.h"

#include "capture/CaptureModeNaming.h"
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
    // Written without an announcement: nothing is shown yet.
    state_.focusBracketOptions = settings.lastFocusBracketOptions;
    state_.focusBracketOptions.namingTemplate.clear();
    state_.focusBracketOptions.prefix.clear();
    state_.focusBracketOptions.suffix.clear();
    state_.focusBracketOptions.useTwoDigitCounter = false;
    state_.focusBracketOptions.focusCounterValue = 1;
    syncFocusCounterToken();
    state_.plateCaptureOptions = settings.lastPlateCaptureOptions;
    state_.plateCaptureOptions.affixText.clear();
}

void CaptureModesController::showOptions(const OrvoSettings& settings) {
    context_.publish(state_, &CaptureModesState::exposureBracketOptions,
                     settings.lastExposureBracketOptions);
    setFocusBracketOptions(settings.lastFocusBracketOptions);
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

void CaptureModesController::setFocusBracketOptions(FocusBracketOptions options) {
    context_.publish(state_, &CaptureModesState::focusBracketOptions, std::move(options));
    syncFocusCounterToken();
}

void CaptureModesController::syncFocusCounterToken() {
    const FocusBracketOptions& focus = state_.focusBracketOptions;
    if (!focus.useTwoDigitCounter) {
        return;
    }
    const std::string wanted =
        namingTemplateContainsToken(CaptureModeNamingToken::counter, focus.namingTemplate)
            ? normalizeNamingTemplate(focus.namingTemplate)
            : appendNamingToken(canonicalText(CaptureModeNamingToken::counter),
                                focus.namingTemplate);
    if (wanted == focus.namingTemplate) {
        return;
    }
    FocusBracketOptions synced = focus;
    synced.namingTemplate = wanted;
    setFocusBracketOptions(std::move(synced));
}

}  // namespace lumora
