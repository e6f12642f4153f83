// The capture modes' option edits that the popovers call: the naming templates and their token
// buttons, and the named presets of each mode with the prompt that names them.

#include <algorithm>
#include <type_traits>

#include "platform/Prompter.h"
#include "text/Text.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/capturemodes/CaptureModesController.h"
#include "workspace/presets/WorkspacePresetsController.h"

namespace lumora {

namespace {

// What differs between the modes' presets: where their list, selection and options sit in the
// state, the store's operations for them, and the word their texts use.
template <typename Preset>
struct PresetMode;

// Each specialisation holds pointers to members, so the templates below reach a mode's data as
// state_.*Mode::options and its file as (modePresetStore_.*Mode::load)(). The primary template is
// declared without a body, so a preset type without a specialisation fails to compile.
template <>
struct PresetMode<ExposureBracketPreset> {
    static constexpr const char* noun = "exposure";
    static constexpr auto presets = &CaptureModesState::exposurePresets;
    static constexpr auto selectedID = &CaptureModesState::selectedExposurePresetID;
    static constexpr auto options = &CaptureModesState::exposureBracketOptions;
    // The three store operations keep one shape across the modes. The templates call load without
    // arguments, save with a name and the mode's options, and remove with an id, and they read
    // error() from a save or remove that failed.
    static constexpr auto load = &ModePresetStore::loadExposurePresets;
    static constexpr auto save = &ModePresetStore::saveExposurePreset;
    static constexpr auto remove = &ModePresetStore::deleteExposurePreset;
};

template <>
struct PresetMode<FocusBracketPreset> {
    static constexpr const char* noun = "focus";
    static constexpr auto presets = &CaptureModesState::focusPresets;
    static constexpr auto selectedID = &CaptureModesState::selectedFocusPresetID;
    static constexpr auto options = &CaptureModesState::focusBracketOptions;
    static constexpr auto load = &ModePresetStore::loadFocusPresets;
    static constexpr auto save = &ModePresetStore::saveFocusPreset;
    static constexpr auto remove = &ModePresetStore::deleteFocusPreset;
};

// selectPreset treats this type apart: plate options are taken as the preset gives them, while the
// two bracket modes have their prefix and suffix cleared first.
template <>
struct PresetMode<PlateProtocolPreset> {
    static constexpr const char* noun = "plate";
    static constexpr auto presets = &CaptureModesState::platePresets;
    static constexpr auto selectedID = &CaptureModesState::selectedPlatePresetID;
    static constexpr auto options = &CaptureModesState::plateCaptureOptions;
    static constexpr auto load = &ModePresetStore::loadPlatePresets;
    static constexpr auto save = &ModePresetStore::savePlatePreset;
    static constexpr auto remove = &ModePresetStore::deletePlatePreset;
};

// Gives a pointer into the caller's vector, or null when no preset has the id; if two share an id,
// the first one is found. The pointer dies when the list is replaced, which reloadModePresets
// does, so use it before anything reloads.
template <typename Preset>
const Preset* presetWithID(const std::vector<Preset>& presets, const std::string& id) {
    const auto found = std::ranges::find(presets, id, &Preset::id);
    return found != presets.end() ? &*found : nullptr;
}

// Puts the pattern in a string of its own for the removeNamingToken calls below.
std::string tokenPattern(CaptureModeNamingToken token) {
    return std::string(recognisingPattern(token));
}

}  // namespace

// ---- Mode presets

template <typename Preset>
std::string CaptureModesController::selectedPresetTitle() const {
    using Mode = PresetMode<Preset>;
    // A selected id without a preset in the list gives an empty title rather than an error.
    // promptSavePreset also uses this title as the name it suggests.
    const Preset* selected = presetWithID(state_.*Mode::presets, state_.*Mode::selectedID);
    return selected != nullptr ? selected->name : std::string();
}

// Copies the preset's options over the mode's current ones and marks the preset as selected. Later
// edits change only the options in the state, so choosing the same preset again brings its own
// values back.
template <typename Preset>
void CaptureModesController::selectPreset(const std::string& id) {
    using Mode = PresetMode<Preset>;
    const Preset* preset = presetWithID(state_.*Mode::presets, id);
    // An id without a preset in the list is still published as the selection, and the options stay
    // as they are.
    if (preset == nullptr) {
        context_.publish(state_, Mode::selectedID, id);
        return;
    }
    // This is a copy, so the clearing below changes what goes into the state and leaves the preset
    // in the list alone.
    auto options = preset->options();
    if constexpr (!std::is_same_v<Preset, PlateProtocolPreset>) {
        // Taking a preset up already folded an old preset's prefix and suffix into its template;
        // kept as well, they would be added to every name twice.
        options.prefix.clear();
        options.suffix.clear();
    }
    // The selection and its options are shown together.
    bool changed = storeOptions(std::move(options));
    // Assigned directly instead of through publish, so that the one announcement below covers both
    // writes. Selecting the current preset again with untouched options leaves changed false and
    // announces nothing.
    if (state_.*Mode::selectedID != id) {
        state_.*Mode::selectedID = id;
        changed = true;
    }
    if (changed) {
        context_.announceChange();
    }
}

// Asks for a name, writes the preset to the file, reads the lists again and then selects the new
// preset. A prompt without a name or a failed save returns before the lists or the selection are
// touched.
template <typename Preset>
void CaptureModesController::promptSavePreset() {
    using Mode = PresetMode<Preset>;
    const std::string noun = Mode::noun;
    std::vector<std::string> existingNames;
    // The file as it is now: another strip may have added names since the list was read.
    for (const auto& preset : (modePresetStore_.*Mode::load)()) {
        existingNames.push_back(preset.name);
    }
    // The selected preset's name is filled in, so updating that preset takes Save and a yes to the
    // overwrite question.
    const auto name = promptModePresetName(
        "Save " + noun + " preset", selectedPresetTitle<Preset>(), existingNames, noun + " preset");
    // No name means Cancel, a blank name or a refused overwrite. For the last of these
    // promptModePresetName has already put a text on the status line.
    if (!name) {
        return;
    }
    // The options are read from the state after the prompt has closed, so the preset gets the
    // values that hold at that moment.
    const auto saved = (modePresetStore_.*Mode::save)(*name, state_.*Mode::options);
    if (!saved) {
        // The file does not hold the preset: selecting its id would point at nothing.
        context_.showStatus("Could not save " + noun + " preset: " + saved.error());
        return;
    }
    // The lists come first so that the saved id already has its preset when it becomes the
    // selection. The other way round, selectedPresetTitle would find nothing for a new id until
    // the reload.
    reloadModePresets();
    context_.publish(state_, Mode::selectedID, saved->id);
    context_.showStatus("Saved " + noun + " preset: " + *name);
}

// Deletes from the file first and changes the state only once that has worked. The mode's current
// options are left as they are, so the values the preset brought stay in use.
template <typename Preset>
void CaptureModesController::deleteSelectedPreset() {
    using Mode = PresetMode<Preset>;
    const std::string id = state_.*Mode::selectedID;
    // With nothing selected the call ends here, without touching the file or the status line.
    if (id.empty()) {
        return;
    }
    const std::string noun = Mode::noun;
    if (auto removed = (modePresetStore_.*Mode::remove)(id); !removed) {
        // The preset is still in the file, so it stays selected.
        context_.showStatus("Could not delete " + noun + " preset: " + removed.error());
        return;
    }
    // The selection is cleared before the reload, so the state does not name the deleted preset
    // while its list is being replaced.
    context_.publish(state_, Mode::selectedID, std::string());
    reloadModePresets();
    context_.showStatus("Deleted " + noun + " preset");
}

// Clears a selection that the mode's list no longer holds, for example after another strip deleted
// the preset from the shared file. It looks in state_, so the new list has to be published before
// this runs.
template <typename Preset>
void CaptureModesController::dropStaleSelection() {
    using Mode = PresetMode<Preset>;
    if (presetWithID(state_.*Mode::presets, state_.*Mode::selectedID) == nullptr) {
        context_.publish(state_, Mode::selectedID, std::string());
    }
}

// The plate form of the option setters. toggleNamingToken calls assignOptions for whichever
// options type it edits, and the overload picks the right storing rule.
void CaptureModesController::assignOptions(PlateCaptureOptions options) {
    if (storeOptions(std::move(options))) {
        context_.announceChange();
    }
}

// The plain methods from here on fix the preset type for their callers, so the member templates
// are instantiated in the same file that defines them.
std::string CaptureModesController::selectedExposurePresetTitle() const {
    return selectedPresetTitle<ExposureBracketPreset>();
}

std::string CaptureModesController::selectedFocusPresetTitle() const {
    return selectedPresetTitle<FocusBracketPreset>();
}

std::string CaptureModesController::selectedPlatePresetTitle() const {
    return selectedPresetTitle<PlateProtocolPreset>();
}

void CaptureModesController::selectExposurePreset(const std::string& id) {
    selectPreset<ExposureBracketPreset>(id);
}

void CaptureModesController::selectFocusPreset(const std::string& id) {
    selectPreset<FocusBracketPreset>(id);
}

void CaptureModesController::selectPlatePreset(const std::string& id) {
    selectPreset<PlateProtocolPreset>(id);
}

void CaptureModesController::promptSaveExposurePreset() {
    promptSavePreset<ExposureBracketPreset>();
}

void CaptureModesController::promptSaveFocusPreset() {
    promptSavePreset<FocusBracketPreset>();
}

void CaptureModesController::promptSavePlatePreset() {
    promptSavePreset<PlateProtocolPreset>();
}

void CaptureModesController::deleteSelectedExposurePreset() {
    deleteSelectedPreset<ExposureBracketPreset>();
}

void CaptureModesController::deleteSelectedFocusPreset() {
    deleteSelectedPreset<FocusBracketPreset>();
}

void CaptureModesController::deleteSelectedPlatePreset() {
    deleteSelectedPreset<PlateProtocolPreset>();
}

// Returns the name to save under, or nothing when the save should not go ahead. It only asks:
// writing the preset is left to promptSavePreset.
std::optional<std::string> CaptureModesController::promptModePresetName(
    const std::string& title, const std::string& defaultName,
    const std::vector<std::string>& existingNames, const std::string& kind) {
    const std::string fileLocation = modePresetStore_.fileURL().string();
    const auto answer = prompter_.runModal(platform::Alert{
        .message = title,
        // Where the presets are kept, so the user can find the file.
        .informativeText = fileLocation,
        .buttons = {"Save", "Cancel"},
        .accessory =
            platform::AlertAccessory{
                .kind = platform::AlertAccessory::Kind::textField,
                .text = defaultName,
                .placeholder = "Preset name",
                .width = 260,
                .height = 24,
            },
    });
    // Index 0 is Save, the first entry of the buttons above, so a change of their order has to be
    // matched here. Every other answer counts as a cancel.
    if (answer.buttonIndex != 0) {
        return std::nullopt;
    }
    // Trimmed before both the blank check and the comparison, so a name typed with spaces around
    // it is matched against the existing ones without them. A blank name ends the save without a
    // message.
    std::string name = text::trimmedWhiteSpace(answer.text);
    if (name.empty()) {
        return std::nullopt;
    }
    // The comparison is the store's own isSameName rather than ==, so the overwrite question
    // follows the store's idea of equal names.
    const bool taken = std::ranges::any_of(existingNames, [&](const std::string& existing) {
        return ModePresetStore::isSameName(existing, name);
    });
    if (taken && !confirmOverwrite(prompter_, name, kind, fileLocation)) {
        context_.showStatus("Preset save cancelled");
        return std::nullopt;
    }
    return name;
}

// Reads all three lists even when only one mode changed, which also picks up what other strips
// have stored for the other modes. The stale checks run last because they compare against the
// lists just published.
void CaptureModesController::reloadModePresets() {
    context_.publish(state_, &CaptureModesState::exposurePresets,
                     modePresetStore_.loadExposurePresets());
    context_.publish(state_, &CaptureModesState::focusPresets, modePresetStore_.loadFocusPresets());
    context_.publish(state_, &CaptureModesState::platePresets, modePresetStore_.loadPlatePresets());
    dropStaleSelection<ExposureBracketPreset>();
    dropStaleSelection<FocusBracketPreset>();
    dropStaleSelection<PlateProtocolPreset>();
}

// ---- Naming templates and token buttons

void CaptureModesController::setExposureNamingTemplate(std::string_view text) {
    ExposureBracketOptions options = state_.exposureBracketOptions;
    // Asked before the new text is stored, since the check reads the template in state_. After the
    // setter below, the old answer would be gone.
    const bool had = exposureTemplateHasIndicatorToken();
    // The token check that follows looks at the normalised text, which is the text that gets
    // stored.
    options.namingTemplate = normalizeNamingTemplate(text);
    const bool has =
        namingTemplateContainsToken(CaptureModeNamingToken::evIndicator, options.namingTemplate);
    // A template that never held the token leaves the switch as the user set it.
    if (had || has) {
        // Typing the token into a template without it gives had false and has true, so the switch
        // goes on. Deleting it gives had true and has false, so the switch goes off.
        options.includeExposureIndicator = has;
    }
    setExposureBracketOptions(std::move(options));
}

void CaptureModesController::setFocusNamingTemplate(std::string_view text) {
    FocusBracketOptions options = state_.focusBracketOptions;
    options.namingTemplate = normalizeNamingTemplate(text);
    // The counter switch follows the text on every edit, unlike the exposure switch above. If it
    // stayed on after the user deleted the token, keepingFocusCounterRule would append the token
    // again on storing.
    options.useTwoDigitCounter =
        namingTemplateContainsToken(CaptureModeNamingToken::counter, options.namingTemplate);
    setFocusBracketOptions(std::move(options));
}

bool CaptureModesController::exposureTemplateHasIndicatorToken() const {
    return namingTemplateContainsToken(CaptureModeNamingToken::evIndicator,
                                       state_.exposureBracketOptions.namingTemplate);
}

bool CaptureModesController::exposureTemplateHasBracketToken() const {
    return namingTemplateContainsToken(CaptureModeNamingToken::bracket,
                                       state_.exposureBracketOptions.namingTemplate);
}

bool CaptureModesController::exposureTemplateHasEVBracketToken() const {
    return namingTemplateContainsToken(CaptureModeNamingToken::evBracket,
                                       state_.exposureBracketOptions.namingTemplate);
}

bool CaptureModesController::focusTemplateHasFocusBracketToken() const {
    return namingTemplateContainsToken(CaptureModeNamingToken::focusBracket,
                                       state_.focusBracketOptions.namingTemplate);
}

bool CaptureModesController::focusTemplateHasBracketToken() const {
    return namingTemplateContainsToken(CaptureModeNamingToken::bracket,
                                       state_.focusBracketOptions.namingTemplate);
}

// Changes the template alone; includeExposureIndicator and useAffixNaming stay as they are.
// toggleExposureIndicatorToken is the one that moves all three together.
void CaptureModesController::insertExposureIndicatorToken() {
    // Keeps a repeated call from adding a second token.
    if (exposureTemplateHasIndicatorToken()) {
        return;
    }
    ExposureBracketOptions options = state_.exposureBracketOptions;
    options.namingTemplate = appendNamingToken(canonicalText(CaptureModeNamingToken::evIndicator),
                                               options.namingTemplate);
    setExposureBracketOptions(std::move(options));
}

void CaptureModesController::removeExposureIndicatorToken() {
    ExposureBracketOptions options = state_.exposureBracketOptions;
    options.namingTemplate = removeNamingToken(tokenPattern(CaptureModeNamingToken::evIndicator),
                                               options.namingTemplate);
    setExposureBracketOptions(std::move(options));
}

// Takes the token out if the template holds it and puts it in if not. The field pointer decides
// which mode's options are copied, and assignOptions stores the edited copy in one write.
template <typename Options>
void CaptureModesController::toggleNamingToken(Options CaptureModesState::*field,
                                               CaptureModeNamingToken token) {
    Options options = state_.*field;
    // Set in both directions, so taking a token out also leaves affix naming switched on.
    options.useAffixNaming = true;
    options.namingTemplate = namingTemplateContainsToken(token, options.namingTemplate)
                                 ? removeNamingToken(tokenPattern(token), options.namingTemplate)
                                 : insertNamingToken(token, options.namingTemplate);
    assignOptions(std::move(options));
}

void CaptureModesController::toggleExposureBracketToken() {
    toggleNamingToken(&CaptureModesState::exposureBracketOptions, CaptureModeNamingToken::bracket);
}

void CaptureModesController::toggleExposureEVBracketToken() {
    toggleNamingToken(&CaptureModesState::exposureBracketOptions,
                      CaptureModeNamingToken::evBracket);
}

// Moves the counter switch and its token together. Switching on also turns affix naming on;
// switching off leaves that setting alone.
void CaptureModesController::setFocusCounterEnabled(bool on) {
    FocusBracketOptions options = state_.focusBracketOptions;
    options.useTwoDigitCounter = on;
    if (on) {
        options.useAffixNaming = true;
        options.namingTemplate =
            insertNamingToken(CaptureModeNamingToken::counter, options.namingTemplate);
    } else {
        // The copy already has the switch off, so the counter rule in storeOptions does not put
        // the token back.
        options.namingTemplate = removeNamingToken(tokenPattern(CaptureModeNamingToken::counter),
                                                   options.namingTemplate);
    }
    setFocusBracketOptions(std::move(options));
}

// Changes the template and leaves the counter switch and affix naming as they are;
// setFocusCounterEnabled sets those as well.
void CaptureModesController::insertFocusCounterToken() {
    FocusBracketOptions options = state_.focusBracketOptions;
    options.namingTemplate =
        insertNamingToken(CaptureModeNamingToken::counter, options.namingTemplate);
    setFocusBracketOptions(std::move(options));
}

void CaptureModesController::removeFocusCounterToken() {
    FocusBracketOptions options = state_.focusBracketOptions;
    options.namingTemplate =
        removeNamingToken(tokenPattern(CaptureModeNamingToken::counter), options.namingTemplate);
    setFocusBracketOptions(std::move(options));
}

void CaptureModesController::toggleFocusFocusBracketToken() {
    toggleNamingToken(&CaptureModesState::focusBracketOptions,
                      CaptureModeNamingToken::focusBracket);
}

void CaptureModesController::toggleFocusBracketToken() {
    toggleNamingToken(&CaptureModesState::focusBracketOptions, CaptureModeNamingToken::bracket);
}

// Plates keep their template in affixText, where the brackets use namingTemplate. Affix naming is
// not switched on here, as togglePlateCounterToken does.
void CaptureModesController::insertPlateCounterToken() {
    PlateCaptureOptions options = state_.plateCaptureOptions;
    options.affixText = insertNamingToken(CaptureModeNamingToken::counter, options.affixText);
    assignOptions(std::move(options));
}

}  // namespace lumora
