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
    // The texts below match the labels startBracket gives a run, "Focus Bracket" and "Exposure
    // Bracket", once lowercased. A label reworded there alone would leave its button looking idle
    // during the run.
    const std::string lower = text::lowercased(label);
    switch (mode) {
        case CaptureMode::focusBracket:
            return lower == "focus bracket";
        case CaptureMode::exposureBracket:
            return lower == "exposure bracket";
        case CaptureMode::plates:
            return lower == "plates";
    }
    // Reached only by a value outside the cases above. Without a default branch, the compiler can
    // warn when a new mode is not handled.
    return false;
}

// The plates' affix tokens as the token buttons look for them, letters in any case; compiled
// once, since the buttons ask at every refresh of the plate card.
const std::optional<text::Regex>& plateTokenPattern() {
    // The static is set up on the first call and kept. A pattern that fails to compile is kept as
    // an empty optional and not tried again.
    static const auto regex = [] {
        auto compiled = text::Regex::compile(R"(\[plate\])", {.caseInsensitive = true});
        return compiled ? std::optional(std::move(*compiled)) : std::nullopt;
    }();
    return regex;
}

// Finds the bracketed form only: "[Counter]" matches, the bare word COUNTER does not.
const std::optional<text::Regex>& plateCounterTokenPattern() {
    static const auto regex = [] {
        auto compiled = text::Regex::compile(R"(\[counter\])", {.caseInsensitive = true});
        return compiled ? std::optional(std::move(*compiled)) : std::nullopt;
    }();
    return regex;
}

// A token check of the plates' affix text; a pattern that cannot be built finds nothing.
bool captureModeViewAffixHas(const std::optional<text::Regex>& pattern,
                             std::string_view affixText) {
    return pattern && pattern->contains(affixText);
}

}  // namespace

// While a run is going the status title is that run's label, so the comparison is true for the
// mode that runs and false for the others.
bool CaptureModesController::isCaptureModeRunning(CaptureMode mode) const {
    return state_.workflowRunning && captureModeViewLabelNames(captureModeStatusTitle(), mode);
}

// No bracket label names the plates, so isCaptureModeRunning cannot answer for them and the
// protocol's own flag is used.
bool CaptureModesController::isCaptureModeActive(CaptureMode mode) const {
    return mode == CaptureMode::plates ? state_.plateProtocolActive : isCaptureModeRunning(mode);
}

// Drops the selection only. The options the preset brought stay in the state, and the preset stays
// in the store.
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

// Each click edits a copy of the options and writes it once, so that the views redraw once.

void CaptureModesController::toggleExposureIndicatorToken() {
    // The switch decides the direction, not the template. If it is on, the click turns it off and
    // removes the token, whether or not the template still held one.
    constexpr auto token = CaptureModeNamingToken::evIndicator;
    ExposureBracketOptions options = state_.exposureBracketOptions;
    if (options.includeExposureIndicator) {
        options.includeExposureIndicator = false;
        options.namingTemplate =
            removeNamingToken(recognisingPattern(token), options.namingTemplate);
    } else {
        options.useAffixNaming = true;
        options.includeExposureIndicator = true;
        // The template can hold the token while the switch is off, as after
        // insertExposureIndicatorToken. Then only the switches change and no second token is
        // added.
        if (!namingTemplateContainsToken(token, options.namingTemplate)) {
            options.namingTemplate =
                appendNamingToken(canonicalText(token), options.namingTemplate);
        }
    }
    setExposureBracketOptions(std::move(options));
}

// Flips the stored switch; setFocusCounterEnabled then changes the token in the template to match.
void CaptureModesController::toggleFocusCounterToken() {
    setFocusCounterEnabled(!state_.focusBracketOptions.useTwoDigitCounter);
}

void CaptureModesController::setFocusStep(int step) {
    FocusBracketOptions options = state_.focusBracketOptions;
    options.focusStep = step;
    // The double tap applies to step 2 only. Going from 2 to 3 and back to 2 leaves it off, since
    // nothing here turns it on again.
    if (step != 2) {
        options.doubleTapStepTwo = false;
    }
    setFocusBracketOptions(std::move(options));
}

void CaptureModesController::setPlateAffixPosition(PlateAffixPosition position) {
    PlateCaptureOptions options = state_.plateCaptureOptions;
    options.affixPosition = position;
    // A prefix does not go with placing the affix before the counter, so that option is cleared.
    // Other positions keep it as it was, and leaving the prefix position does not bring it back.
    if (position == PlateAffixPosition::prefix) {
        options.insertAffixBeforeCounter = false;
    }
    assignOptions(std::move(options));
}

bool CaptureModesController::plateTemplateHasPlateToken() const {
    return captureModeViewAffixHas(plateTokenPattern(), state_.plateCaptureOptions.affixText);
}

bool CaptureModesController::plateTemplateHasCounterToken() const {
    return captureModeViewAffixHas(plateCounterTokenPattern(),
                                   state_.plateCaptureOptions.affixText);
}

void CaptureModesController::togglePlateToken() {
    PlateCaptureOptions options = state_.plateCaptureOptions;
    if (plateTemplateHasPlateToken()) {
        // The pattern covers the bare word PLATE as well as the bracketed token, so both go in one
        // click. The bare word alone does not lead here, because the check above wants the
        // brackets.
        options.affixText = removeNamingToken(R"(\[plate\]|\bPLATE\b)", options.affixText);
        assignOptions(std::move(options));
        return;
    }
    options.useAffixNaming = true;
    if (!captureModeViewAffixHas(plateTokenPattern(), options.affixText)) {
        options.affixText = appendNamingToken("[PLATE]", options.affixText);
    }
    assignOptions(std::move(options));
}

void CaptureModesController::togglePlateCounterToken() {
    PlateCaptureOptions options = state_.plateCaptureOptions;
    if (plateTemplateHasCounterToken()) {
        // The second alternative takes the bare word COUNTER too. Its lookahead skips a COUNTER
        // directly before a closing bracket, so "[X COUNTER]" is not matched in part.
        options.affixText =
            removeNamingToken(R"((?i)\[counter\]|\bCOUNTER\b(?!\]))", options.affixText);
        assignOptions(std::move(options));
        return;
    }
    options.useAffixNaming = true;
    options.affixText = insertNamingToken(CaptureModeNamingToken::counter, options.affixText);
    assignOptions(std::move(options));
}

// Passes the brackets on to the template version with the matching options. Plates are written out
// here because their text is affixText, which that version does not know.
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
            // Set whether the token is added or removed, as the bracket modes do.
            options.useAffixNaming = true;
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
