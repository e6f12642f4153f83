/*
 * Adapts the capture-modes controller to the widgets the mode popovers share. Callbacks built here
 * write through the controller, and showModePresets reads its state back into the header. The
 * callbacks hold the controller by reference, so it must outlive the widgets that keep them.
 */
#include "ui/capture/CaptureModePopoverParts.h"

#include "ui/ThemePalette.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Works for any preset type with an id and a name; the entries keep the vector's order.
template <typename Preset>
ModePresetHeader::Presets captureModePopoverPresetPairs(const std::vector<Preset>& presets) {
    ModePresetHeader::Presets pairs;
    for (const auto& preset : presets) {
        pairs.emplace_back(preset.id, preset.name);
    }
    return pairs;
}

}  // namespace

QColor captureModeAccent(const DockViewModel& viewModel) {
    return toQColor(accentColor(viewModel.settings().state().orvoSettings.themeColor));
}

ModePresetHeader::Actions modePresetHeaderActions(CaptureModesController& modes, CaptureMode mode) {
    ModePresetHeader::Actions actions;
    actions.selectCustom = [&modes, mode] { modes.clearSelectedPresetID(mode); };
    // Clearing the selection takes the mode as an argument, but selecting, saving and deleting
    // have a controller method per mode, hence the switch. A new mode needs a case here, or its
    // header gets no more than selectCustom.
    switch (mode) {
        case CaptureMode::focusBracket:
            actions.selectPreset = [&modes](const std::string& id) { modes.selectFocusPreset(id); };
            actions.save = [&modes] { modes.promptSaveFocusPreset(); };
            actions.remove = [&modes] { modes.deleteSelectedFocusPreset(); };
            break;
        case CaptureMode::exposureBracket:
            actions.selectPreset = [&modes](const std::string& id) {
                modes.selectExposurePreset(id);
            };
            actions.save = [&modes] { modes.promptSaveExposurePreset(); };
            actions.remove = [&modes] { modes.deleteSelectedExposurePreset(); };
            break;
        case CaptureMode::plates:
            actions.selectPreset = [&modes](const std::string& id) { modes.selectPlatePreset(id); };
            actions.save = [&modes] { modes.promptSavePlatePreset(); };
            actions.remove = [&modes] { modes.deleteSelectedPlatePreset(); };
            break;
    }
    return actions;
}

void showModePresets(ModePresetHeader& header, const CaptureModesController& modes,
                     CaptureMode mode) {
    const auto& state = modes.state();
    const auto show = [&header](const std::string& selectedID, const std::string& title,
                                ModePresetHeader::Presets presets) {
        // Title and Delete depend on the same empty ID, so they cannot disagree: without a
        // selection, the title passed in is ignored.
        header.setState(selectedID.empty() ? std::string("None") : title, presets,
                        !selectedID.empty());
    };
    switch (mode) {
        case CaptureMode::focusBracket:
            show(state.selectedFocusPresetID, modes.selectedFocusPresetTitle(),
                 captureModePopoverPresetPairs(state.focusPresets));
            return;
        case CaptureMode::exposureBracket:
            show(state.selectedExposurePresetID, modes.selectedExposurePresetTitle(),
                 captureModePopoverPresetPairs(state.exposurePresets));
            return;
        case CaptureMode::plates:
            show(state.selectedPlatePresetID, modes.selectedPlatePresetTitle(),
                 captureModePopoverPresetPairs(state.platePresets));
            return;
    }
}

std::function<void(CaptureModeNamingToken)> namingTokenToggle(CaptureModesController& modes,
                                                              CaptureMode mode) {
    return [&modes, mode](CaptureModeNamingToken token) { modes.toggleNamingToken(mode, token); };
}

std::function<void()> cancelAndClose(CaptureModesController& modes, std::function<void()> close) {
    return [&modes, close = std::move(close)] {
        // The state is read at the press, not when the callback is built, so a workflow started in
        // between is still cancelled. With nothing running, the press just closes.
        if (modes.state().workflowRunning) {
            modes.cancelCaptureMode();
        }
        // Calling an empty std::function throws, so a missing close action is skipped.
        if (close) {
            close();
        }
    };
}

}  // namespace lumora::ui
