/*
 * Checks how a strip saves a Capture One style, from the request to the entry kept for a Set. A
 * test scripts what the dialog's user will do, starts the save, checks the running state, then
 * moves simulated time on until the strip's adjustment ends. The outcome is read from the status
 * message, the adjustment feedback, the stored adjust state and the style files on disk. The
 * active-adjustment owner in processState is shared by the strips, so tests also check that it is
 * released when a save ends.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "sim/accessibility/SimulatedAccessibilityMenus.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view prompt =
    "In Capture One, choose what to include and click Save to finish.";

// A strip saving styles through the simulated Capture One's Save Style dialog, whose user is
// told in each test what to do.
class AdjustStyleSaveTest : public ConnectedWorkspaceFixture {
protected:
    // The same paths go to the fixture and to the simulated application, so a test looks for the
    // .costyle file in the folder the simulation writes to.
    AdjustStyleSaveTest() {
        captureOnePaths = platform::CaptureOnePaths{folder / "Capture One Home"};
        captureOne.withState(
            [&](sim::SimulatedCaptureOneState& state) { state.styles.paths = captureOnePaths; });
    }

    DockViewModel& openWithImage(DockViewModelRole role = DockViewModelRole::primary) {
        auto& model = openConnected(role);
        captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            auto& captures = state.document(session.sessionID)->captureState;
            // A second strip opens on the same session's document. Without this guard, opening it
            // would add A.IIQ to the captures again.
            if (!captures.images.empty()) {
                return;
            }
            sim::addSelectedSimulatedImage(captures, session.sessionID,
                                           folder / "Sessions" / "Shoot" / "Capture", "A.IIQ");
        });
        return model;
    }

    // Starts a style save; what the operation answered, once it did.
    std::optional<bool> saveStyle(DockViewModel& model, std::optional<int> setSlot = {}) {
        // Stays empty if the operation has not answered by the time the loop is idle. A true
        // answer means the save has started: it arrives while the dialog is still open, so the
        // result has to be awaited with finishSave.
        std::optional<bool> started;
        model.adjust().runAdjustment(false, CaptureOneAdjustTool::styles, "ignored", setSlot,
                                     [&](bool succeeded) { started = succeeded; });
        runLoop.runUntilIdle();
        return started;
    }

    // The script decides how the dialog ends: a styleName saves under that name after the delay,
    // and a delay alone closes the dialog without saving.
    void userWill(sim::SimulatedSaveStyleUser user) {
        captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            state.accessibility.saveStyleUser = std::move(user);
        });
    }

    // Runs until the strip's adjustment is over.
    void finishSave(DockViewModel& model) {
        // activeAdjustment empties on success, cancellation and failure alike, so callers still
        // have to check the feedback to learn which one happened.
        EXPECT_TRUE(runLoop.advanceUntil([&] { return !model.adjust().state().activeAdjustment; },
                                         30, 0.05));
    }

    // Of the outcomes compared here, the open prompt, a saved style and a cancelled save all carry
    // failed = false; losing the Set during the save carries true.
    static AdjustmentFeedback feedback(int setSlot, std::string message, bool failed) {
        return {CaptureOneAdjustTool::styles, setSlot, std::move(message), failed};
    }

    fs::path managedStyles() const { return root() / "Capture One Assets" / "Styles" / "Shoot"; }
};

TEST_F(AdjustStyleSaveTest, ASavedStyleBecomesTheSetsSelectedEntry) {
    auto& model = openWithImage();
    model.setTexts().setName("Beauty", 1);
    // The delay keeps the dialog open beyond saveStyle, which leaves room to check the prompt and
    // the owner before the save completes.
    userWill({.delay = 2, .styleName = "Portrait"});

    EXPECT_EQ(saveStyle(model), true);
    EXPECT_EQ(model.state().statusMessage, prompt);
    EXPECT_EQ(model.adjust().state().adjustmentFeedback, feedback(1, std::string(prompt), false));
    EXPECT_EQ(model.adjust().state().activeAdjustment, CaptureOneAdjustTool::styles);
    EXPECT_EQ(processState.activeAdjustmentApplyOwner(), &model);

    finishSave(model);
    EXPECT_EQ(model.state().statusMessage, "Saved style: Portrait");
    EXPECT_EQ(model.adjust().state().adjustmentFeedback,
              feedback(1, "Saved style: Portrait", false));
    EXPECT_EQ(processState.activeAdjustmentApplyOwner(), nullptr);

    const auto& styles = model.adjust().state().captureOneAdjustState.styles;
    ASSERT_EQ(styles.entries.size(), 1u);
    const auto& entry = styles.entries.front();
    // The name comes from the dialog, not from the "ignored" text that saveStyle passes to
    // runAdjustment.
    EXPECT_EQ(entry.name, "Portrait");
    EXPECT_EQ(styles.selectedID, entry.id);
    // Lumora's copy carries the Set and the entry in its name; Capture One's file stays.
    const auto copy = managedStyles() / ("SET 1 - Beauty - " + entry.id.string() + ".costyle");
    EXPECT_EQ(entry.value.styleFilePath, copy.string());
    EXPECT_TRUE(fs::exists(copy));
    // The entry keeps two paths: styleFilePath leads to Lumora's copy and sourceStyleFilePath to
    // the file in Capture One's own styles folder.
    EXPECT_EQ(entry.value.sourceStyleFilePath,
              (captureOnePaths.stylesFolder() / "Portrait.costyle").string());
    EXPECT_EQ(storage().loadCaptureOneAdjustState(1), model.adjust().state().captureOneAdjustState);
}

// While the dialog is open the strip is busy: a second adjustment is refused and the running
// feedback stays.
TEST_F(AdjustStyleSaveTest, ASecondAdjustmentWhileSavingIsRefused) {
    auto& model = openWithImage();
    ASSERT_EQ(saveStyle(model), true);

    std::optional<bool> second;
    // A different tool is asked for, which shows that the running save blocks other adjustments
    // too. The refusal is answered through the callback with false, and its message goes to the
    // status alone.
    model.adjust().runAdjustment(true, CaptureOneAdjustTool::guides, "", std::nullopt,
                                 [&](bool succeeded) { second = succeeded; });
    runLoop.runUntilIdle();
    EXPECT_EQ(second, false);
    EXPECT_EQ(model.state().statusMessage, "Wait for the current adjustment to finish.");
    EXPECT_EQ(model.adjust().state().adjustmentFeedback, feedback(1, std::string(prompt), false));
    EXPECT_EQ(model.adjust().state().activeAdjustment, CaptureOneAdjustTool::styles);
}

TEST_F(AdjustStyleSaveTest, ADialogClosedInCaptureOneEndsAsCancelled) {
    auto& model = openWithImage();
    userWill({.delay = 1});
    ASSERT_EQ(saveStyle(model), true);
    finishSave(model);
    EXPECT_EQ(model.adjust().state().adjustmentFeedback,
              feedback(1, "Style save cancelled", false));
    EXPECT_EQ(model.state().statusMessage, "Style save cancelled");
    EXPECT_TRUE(model.adjust().state().captureOneAdjustState.styles.entries.empty());
    EXPECT_EQ(processState.activeAdjustmentApplyOwner(), nullptr);
}

// The Set leaves its workspace while the dialog is open: the style Capture One saved stays
// there (and Lumora's copy with it), but no entry is added anywhere.
TEST_F(AdjustStyleSaveTest, ASetRemovedMidSaveGetsNoEntry) {
    auto& model = openWithImage();
    const auto second = model.sets().addSet(1);
    ASSERT_TRUE(second);
    drain();
    // Set 1 is selected again, so the save below targets a Set the strip is not showing and has to
    // pass its slot explicitly.
    model.sets().selectSet(1);
    drain();
    userWill({.delay = 3, .styleName = "Portrait"});
    ASSERT_EQ(saveStyle(model, *second), true);

    // The user saves after 3 and the Set is removed after 1, so the style reaches Capture One when
    // its target is already gone.
    runLoop.advance(1);
    ASSERT_TRUE(model.sets().removeSet(*second, 1));
    drain();
    finishSave(model);

    EXPECT_EQ(model.adjust().state().adjustmentFeedback,
              feedback(*second, "The style was saved in Capture One, but the original set changed.",
                       true));
    EXPECT_EQ(model.state().statusMessage,
              "The style was saved in Capture One, but the original set changed.");
    // Both places are checked: the removed Set's stored state, and the state of the Set on show,
    // where a misdirected entry would land.
    EXPECT_TRUE(storage().loadCaptureOneAdjustState(*second).styles.entries.empty());
    EXPECT_TRUE(model.adjust().state().captureOneAdjustState.styles.entries.empty());
    EXPECT_TRUE(fs::exists(captureOnePaths.stylesFolder() / "Portrait.costyle"));
}

// The strip's window closes while the dialog is open: the save ends with it, silently, and
// the other strip may adjust at once.
TEST_F(AdjustStyleSaveTest, ClosingTheStripEndsItsSave) {
    auto& model = openWithImage();
    auto& other = openWithImage(DockViewModelRole::secondaryWindow);
    ASSERT_EQ(saveStyle(model), true);
    runLoop.advance(1);
    ASSERT_EQ(processState.activeAdjustmentApplyOwner(), &model);

    // The first window holds `model`, which was opened first. The reference must not be used after
    // this line.
    windows.erase(windows.begin());
    // Forgets the scripts run so far, so the check below covers just the time after the window
    // closed.
    captureOne.clearScriptsRun();
    runLoop.advance(30);
    EXPECT_TRUE(captureOne.templateNamesRun().empty());
    EXPECT_EQ(processState.activeAdjustmentApplyOwner(), nullptr);
    userWill({.delay = 1, .styleName = "Second"});
    EXPECT_EQ(saveStyle(other), true);
}

}  // namespace
}  // namespace lumora::testing
