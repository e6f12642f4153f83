// The small edits the capture-mode popovers make beyond plain option writes: the state their
// mode buttons show, the token buttons of each template and the few options that pull another
// with them.

#include "text/Regex.h"
#include "text/Text.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/capturemodes/CaptureModesController.h"

namespace lumora {

namespace {

// The mode's title as its button's running label spells it, letters in any case.
bool captureModeViewLabelNames(const std::string& label, CaptureMode mode) {
    const std::string lower = text::lowercased(label);
    switch (mode) {
        case CaptureMode::focusBracket:
            return lower == "focus bracket";
        case CaptureMode::exposureBracket:
            return lower == "exposure bracket";
        case CaptureMode::plates:
            return lower == "plates";
    }
    return false;
}

// A token check of the plates' affix text; a pattern that cannot be built finds nothing.
bool captureModeViewAffixHas(std::string_view pattern, std::string_view affixText) {
    const auto regex = text::Regex::compile(pattern, {.caseInsensitive = true});
    return regex && regex->contains(affixText);
}

}  // namespace

bool CaptureModesController::isCaptureModeRunning(CaptureMode mode) const {
    return state_.workflowRunning && captureModeViewLabelNames(captureModeStatusTitle(), mode);
}

bool CaptureModesController::isCaptureModeActive(CaptureMode mode) const {
    return mode == CaptureMode::plates ? state_.plateProtocolActive : isCaptureModeRunning(mode);
}

void CaptureModesController::clearSelectedPresetID(CaptureMode mode) {
    switch (mode) {
        case CaptureMode::focusBracket:
            context_.publish(state_, &CaptureModesState::selectedFocusPresetID, std::string());
            break;
        case CaptureMode::exposureBracket:
            context_.publish(state_, &CaptureModesState::selectedExposurePresetID, std::string());
            break;
        case CaptureMode::plates:
            context_.publish(state_, &CaptureModesState::selectedPlatePresetID, std::string());
            break;
    }
}

void CaptureModesController::toggleExposureIndicatorToken() {
    ExposureBracketOptions options = state_.exposureBracketOptions;
    if (options.includeExposureIndicator) {
        options.includeExposureIndicator = false;
        setExposureBracketOptions(std::move(options));
        removeExposureIndicatorToken();
        return;
    }
    options.useAffixNaming = true;
    setExposureBracketOptions(options);
    options = state_.exposureBracketOptions;
    options.includeExposureIndicator = true;
    setExposureBracketOptions(std::move(options));
    insertExposureIndicatorToken();
}

void CaptureModesController::toggleFocusCounterToken() {
    FocusBracketOptions options = state_.focusBracketOptions;
    if (options.useTwoDigitCounter) {
        options.useTwoDigitCounter = false;
        setFocusBracketOptions(std::move(options));
        removeFocusCounterToken();
        return;
    }
    options.useAffixNaming = true;
    setFocusBracketOptions(options);
    options = state_.focusBracketOptions;
    options.useTwoDigitCounter = true;
    setFocusBracketOptions(std::move(options));
    insertFocusCounterToken();
}

void CaptureModesController::setFocusStep(int step) {
    FocusBracketOptions options = state_.focusBracketOptions;
    options.focusStep = step;
    if (step != 2) {
        options.doubleTapStepTwo = false;
    }
    setFocusBracketOptions(std::move(options));
}

void CaptureModesController::setPlateAffixPosition(PlateAffixPosition position) {
    PlateCaptureOptions options = state_.plateCaptureOptions;
    options.affixPosition = position;
    assignOptions(options);
    if (position == PlateAffixPosition::prefix) {
        options = state_.plateCaptureOptions;
        options.insertAffixBeforeCounter = false;
        assignOptions(std::move(options));
    }
}

bool CaptureModesController::plateTemplateHasPlateToken() const {
    return captureModeViewAffixHas(R"(\[plate\])", state_.plateCaptureOptions.affixText);
}

bool CaptureModesController::plateTemplateHasCounterToken() const {
    return captureModeViewAffixHas(R"(\[counter\])", state_.plateCaptureOptions.affixText);
}

void CaptureModesController::togglePlateToken() {
    PlateCaptureOptions options = state_.plateCaptureOptions;
    if (plateTemplateHasPlateToken()) {
        options.affixText = removeNamingToken(R"(\[plate\]|\bPLATE\b)", options.affixText);
        assignOptions(std::move(options));
        return;
    }
    options.useAffixNaming = true;
    assignOptions(options);
    options = state_.plateCaptureOptions;
    if (!captureModeViewAffixHas(R"(\[(?i:plate)\])", options.affixText)) {
        options.affixText = appendNamingToken("[PLATE]", options.affixText);
        assignOptions(std::move(options));
    }
}

void CaptureModesController::togglePlateCounterToken() {
    PlateCaptureOptions options = state_.plateCaptureOptions;
    if (plateTemplateHasCounterToken()) {
        options.affixText =
            removeNamingToken(R"((?i)\[counter\]|\bCOUNTER\b(?!\]))", options.affixText);
        assignOptions(std::move(options));
        return;
    }
    options.useAffixNaming = true;
    assignOptions(std::move(options));
    insertPlateCounterToken();
}

void CaptureModesController::toggleNamingToken(CaptureMode mode, CaptureModeNamingToken token) {
    switch (mode) {
        case CaptureMode::focusBracket:
            toggleNamingToken(&CaptureModesState::focusBracketOptions, token);
            return;
        case CaptureMode::exposureBracket:
            toggleNamingToken(&CaptureModesState::exposureBracketOptions, token);
            return;
        case CaptureMode::plates: {
            PlateCaptureOptions options = state_.plateCaptureOptions;
            options.useAffixNaming = true;
            assignOptions(options);
            options = state_.plateCaptureOptions;
            options.affixText =
                namingTemplateContainsToken(token, options.affixText)
                    ? removeNamingToken(recognisingPattern(token), options.affixText)
                    : insertNamingToken(token, options.affixText);
            assignOptions(std::move(options));
            return;
        }
    }
}

}  // namespace lumora
