/*
 * Pictures the capture mode panel, the popover of each mode and the naming card, in states at
 * rest, running, failed and active. A shared helper opens a strip with a session, a camera, one
 * stored preset for each mode and distinctive options, and the tests change that model further
 * before saving. Work sent through the bridge waits in a queue that the tests drain, and capture
 * runs wait in a queue of their own, so a view can be pictured while a run is still pending.
 */
#include <QAbstractButton>

#include "capture/ModePresetStore.h"
#include "ui/capture/CaptureModeButton.h"
#include "ui/capture/CaptureModeDetailPopover.h"
#include "ui/capture/CaptureModePanelView.h"
#include "ui/capture/ModeNamingCard.h"
#include "ui/capture/ModeNamingTemplateEditor.h"
#include "ui/gallery/ViewGallery.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/Popover.h"
#include "ui/utility/UtilitySamples.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

using enum CaptureMode;

class CaptureModeGallery : public ViewGallery {
protected:
    // Runs go to heldRuns, which keeps them until runAll() is called. An executor that ran them at
    // once would leave no running state to picture.
    CaptureModeGallery() {
        captureOneInterface = &tree;
        captureOneInput = &input;
        captureModeRunner = &heldRuns;
    }
    // The windows go first, while the tree, input and runner they were opened with still exist;
    // those members are destroyed right after this body.
    ~CaptureModeGallery() override { windows.clear(); }

    // A strip in a session with its camera, a preset of each mode and options worth seeing.
    DockViewModel& openWithModes() {
        auto& model = open();
        model.sessions().assignSession(openSession("Shoot"));
        captureOne.connectCamera(body());
        // Releasing a call may queue further ones, so this repeats until none is pending. The run
        // loop then delivers what the calls left for it, and only after that are presets and
        // options set.
        while (queuedExecutor.pendingCount() > 0) {
            releaseBridgeCalls();
        }
        runLoop.runUntilIdle();
        // The presets are written to the store after the model was opened, so the model has to be
        // told to reload them below.
        ModePresetStore store(root());
        (void)store.saveExposurePreset("Wide Bracket", {});
        (void)store.saveFocusPreset("Macro Stack", {});
        (void)store.savePlatePreset("Background Plate", {});
        auto& modes = model.captureModes();
        modes.reloadModePresets();
        modes.setExposureBracketOptions({.shotCount = 5,
                                         .incrementClicks = 2,
                                         .useAffixNaming = true,
                                         .namingTemplate = "Look_[EV INDICATOR]_[BRKT]",
                                         .includeExposureIndicator = true,
                                         .colorTag = 2});
        FocusBracketOptions focus;
        focus.shotCount = 12;
        focus.focusStep = 2;
        focus.doubleTapStepTwo = true;
        focus.useTwoDigitCounter = true;
        focus.focusCounterValue = 7;
        focus.namingTemplate = "Macro_[FOCUS BRKT]_[COUNTER]";
        focus.openLiveView = true;
        modes.setFocusBracketOptions(focus);
        modes.setPlateCaptureOptions({.useAffixNaming = true,
                                      .affixPosition = PlateAffixPosition::suffix,
                                      .affixText = "[PLATE]_[COUNTER]",
                                      .colorTag = 4});
        return model;
    }

    // The popover lives only for this call, and its callbacks do nothing. It is built from the
    // model's state at that moment, so changes must be made before calling.
    void saveDetail(DockViewModel& model, CaptureMode mode, const std::string& name) {
        ui::CaptureModeDetailPopover popover(model, mode, {}, [] {});
        showAsPopover(popover);
        save(popover, name);
    }

    sim::SimulatedAccessibilityTree tree{captureOne};
    sim::SimulatedInputEvents input{tree};
    platform::QueuedExecutor heldRuns;
};

TEST_F(CaptureModeGallery, CaptureModePanelAtRestAndRunning) {
    auto& model = openWithModes();
    QWidget host;
    auto* panel = new ui::CaptureModePanelView(model);
    hostOnStrip(host, *panel, 334, 46);
    save(host, "capture-mode-panel");

    // The run stays held, so the panel is saved while it counts as running. It is released and
    // finished before the click below, which would otherwise meet a panel with a run in progress.
    model.captureModes().startBracket(false);
    save(host, "capture-mode-panel-focus-running");
    heldRuns.runAll();
    runLoop.runUntilIdle();

    panel->button(exposureBracket)->button()->click();
    save(*panel->popover(exposureBracket), "capture-mode-panel-exposure-open");
}

TEST_F(CaptureModeGallery, EachModePopover) {
    auto& model = openWithModes();
    saveDetail(model, exposureBracket, "capture-mode-exposure-popover");
    saveDetail(model, focusBracket, "capture-mode-focus-popover");
    saveDetail(model, plates, "capture-mode-plates-popover");

    // Selected presets, naming off, and a failed last message.
    auto& modes = model.captureModes();
    // front() needs a non-empty list, which the preset stored in openWithModes() provides.
    modes.selectExposurePreset(modes.state().exposurePresets.front().id);
    // Works on a copy of the current options, so only the naming switch changes and the rest is
    // set back as it was. This follows the preset selection, so selecting cannot undo it.
    auto exposure = modes.state().exposureBracketOptions;
    exposure.useAffixNaming = false;
    modes.setExposureBracketOptions(exposure);
    modes.setCaptureModeMessage(CaptureMode::exposureBracket,
                                "Bracket range exceeds what the camera can set. Reduce shots or "
                                "increment.",
                                true);
    saveDetail(model, exposureBracket, "capture-mode-exposure-popover-failed");

    modes.startPlateProtocol();
    // Starting the protocol may send bridge calls, so they are drained as when opening, and the
    // popover is saved once the start has gone through.
    while (queuedExecutor.pendingCount() > 0) {
        releaseBridgeCalls();
    }
    runLoop.runUntilIdle();
    saveDetail(model, plates, "capture-mode-plates-popover-active");
    modes.stopPlateProtocol();
    // Lets the hold after a command run out in simulated time, so the stop is not left half done
    // when the fixture is torn down.
    runLoop.advance(CaptureModesController::captureModeCommandHold);
}

TEST_F(CaptureModeGallery, NamingCardWithPlaceholderAndEmptyTemplate) {
    auto& model = openWithModes();
    // The card has no link to the model: its contents come from setState() and its edits go to
    // these callbacks, which discard them. The first argument is the placeholder, seen because the
    // text is empty.
    ui::ModeNamingCard card("Type a name or add tokens",
                            {.writeText = [](const std::string&) {},
                             .writeEnabled = [](bool) {},
                             .toggleNamingToken = {}},
                            false);
    card.setState({.text = "", .enabled = true, .accent = QColor(255, 149, 0)});
    // As wide as it stands in its popover.
    card.resize(378, card.heightForWidth(378));
    card.show();
    save(card, "capture-mode-naming-card-empty");
    (void)model;
}

}  // namespace
}  // namespace lumora::testing
