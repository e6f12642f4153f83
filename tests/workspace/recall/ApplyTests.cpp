/*
 * Runs applyCurrentSet and clearCurrentSettings on a DockViewModel against a simulated Capture
 * One, then reads the results from the simulated camera and tools, the status line and the stored
 * settings. A test first saves camera values or adjustments for a Set, starts the action, and
 * turns the run loop until the outcome can be read. An apply goes out as a chain of bridge calls,
 * so where those calls are held the test must also run the queued executor. Applies and Set
 * recalls share one claim on Capture One, visible through processState.activeSetRecallOwner, and
 * that claim decides which of them waits.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "model/NotificationNames.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Names = std::vector<std::string>;

// Adds the setup an apply needs beyond camera values: selected adjustments in storage and in the
// model, and export recipes in the simulated Capture One.
class DockViewModelApplyTest : public ConnectedWorkspaceFixture {
protected:
    // The selected Set's adjustments, as the Adjust panel leaves them.
    void selectAdjustments(DockViewModel& model, const CaptureOneAdjustState& adjust) {
        // The file is written before the reload, because the reload is what brings the model up to
        // date with it. In the other order the model would keep the adjustments it had before.
        storage().writeCaptureOneAdjustState(
            adjust, storage().captureOneAdjustSetURL(model.sets().selectedSetSlot()));
        model.adjust().reloadCaptureOneAdjustState();
    }

    // Adds to the bank instead of replacing its contents, so a second call on the same bank keeps
    // both entries and selects the newer one.
    template <typename Value>
    static void select(AdjustmentPresetBank<Value>& bank, Value value) {
        // The entry and selectedID must carry the same id, since that match is what makes the
        // entry the selected one.
        const auto id = Uuid::random();
        bank.entries.push_back({.id = id, .name = "Saved", .value = std::move(value)});
        bank.selectedID = id;
    }

    // Replaces the whole list, so checks left behind by an earlier apply in the same test are
    // gone.
    void setRecipes(std::vector<sim::SimulatedExportRecipe> recipes) {
        captureOne.withState(
            [&](sim::SimulatedCaptureOneState& state) { state.tools.exportRecipes = recipes; });
    }

    Names checkedRecipes() {
        return captureOne.withState([](sim::SimulatedCaptureOneState& state) {
            Names names;
            for (const auto& recipe : state.tools.exportRecipes) {
                // Groups are left out even when enabled, so the result names single recipes in
                // list order. With JPEG off and TIFF on it is {"TIFF"}.
                if (recipe.enabled && !recipe.isGroup) {
                    names.push_back(recipe.name);
                }
            }
            return names;
        });
    }
};

TEST_F(DockViewModelApplyTest, ApplyAllWritesTheCurrentSet) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "800", .shutter = "1/60", .aperture = "4"});
    // The lock is switched on first so that finding it off afterwards shows the apply released it.
    model.lock().setLockEnabled(true);

    model.recall().applyCurrentSet();
    runLoop.runUntilIdle();

    EXPECT_EQ(camera().iso, "800");
    EXPECT_EQ(model.state().statusMessage, "Applied current set");
    EXPECT_FALSE(model.lock().isLockEnabledForCurrentSet());
    EXPECT_FALSE(storedSettings().autoPilotEnabled);
}

TEST_F(DockViewModelApplyTest, ApplyAllStopsWhenTheCameraCannotBeSelected) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "800", .shutter = "1/60", .aperture = "4"});
    // The fault is tied to the selectCamera script, so opening the document still succeeds and the
    // apply fails exactly at the camera choice.
    captureOne.injectFault({.kind = sim::SimulatedFault::Kind::errorReply,
                            .text = "no camera",
                            .remaining = std::nullopt},
                           "selectCamera");
    // Cleared after setup, so the count below covers the scripts of this apply and nothing
    // earlier.
    captureOne.clearScriptsRun();

    model.recall().applyCurrentSet();
    runLoop.runUntilIdle();

    EXPECT_EQ(model.state().statusMessage, "Couldn't select the assigned camera in Capture One");
    EXPECT_EQ(camera().iso, "200");
    const auto templates = captureOne.templateNamesRun();
    // An unchanged ISO could also mean a write that failed. A count of zero shows that the write
    // was not sent at all.
    EXPECT_EQ(std::count(templates.begin(), templates.end(), "cameraSettingsWrite"), 0);
}

TEST_F(DockViewModelApplyTest, ApplyAllRefusals) {
    auto& model = openConnected();
    // Nothing has been saved for the Set yet, neither camera values nor adjustments, which is the
    // first reason to refuse.
    model.recall().applyCurrentSet();
    runLoop.runUntilIdle();
    EXPECT_EQ(model.state().statusMessage, "No saved settings to apply");

    saveForSet(model, 1, {.iso = "800", .shutter = "1/60", .aperture = "4"});
    CaptureOneAdjustState adjust;
    // A style is saved next to the camera values so that the empty script list below proves more:
    // an unplugged camera holds back the adjustments too, not just the camera write.
    select(adjust.styles, SavedStyleReference{.styleName = "Warm"});
    selectAdjustments(model, adjust);
    unplug(model);
    captureOne.clearScriptsRun();

    model.recall().applyCurrentSet();
    runLoop.runUntilIdle();

    EXPECT_EQ(model.state().statusMessage, "Connect the selected camera before applying");
    EXPECT_TRUE(captureOne.templateNamesRun().empty());
}

TEST_F(DockViewModelApplyTest, AdjustmentsWaitForTheSessionsDocumentToComeForward) {
    auto& model = openConnected();
    CaptureOneAdjustState adjust;
    select(adjust.styles, SavedStyleReference{.styleName = "Warm"});
    selectAdjustments(model, adjust);
    // Opening a second session gives the apply something to bring the assigned one in front of.
    // The document ID read afterwards must be the assigned session's.
    openSession("Other");

    model.recall().applyCurrentSet();
    runLoop.runUntilIdle();
    EXPECT_EQ(captureOne.withState([](auto& state) { return state.currentDocumentID; }),
              session.sessionID);

    // Closed in Capture One, but still bound until the next reconcile.
    captureOne.closeDocument(session.sessionID);
    // The first apply had a style to run, so its scripts have to go from the log before
    // applyStyleByName can be checked for absence.
    captureOne.clearScriptsRun();
    model.recall().applyCurrentSet();
    runLoop.runUntilIdle();
    EXPECT_EQ(model.state().statusMessage, "Assigned Capture One session is not open");
    EXPECT_FALSE(ran("applyStyleByName"));
    // An apply that stops early must still give up its claim, or later recalls and applies would
    // find Capture One taken.
    EXPECT_EQ(processState.activeSetRecallOwner(), nullptr);
}

TEST_F(DockViewModelApplyTest, TheStripKeepsTurningWhileCaptureOneHoldsItsReply) {
    // From here on bridge calls queue up until the test runs them. The drain before the apply
    // finishes the setup calls, which would otherwise upset the pending count of one in the loop.
    holdBridgeCalls();
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "800", .shutter = "1/60", .aperture = "4"});
    CaptureOneAdjustState adjust;
    select(adjust.exports, SavedExportRecipesReference{.recipeNames = {"JPEG"}});
    selectAdjustments(model, adjust);
    setRecipes({{"JPEG", false}, {"TIFF", true}});
    drain();
    StatusHistory statuses(model);

    model.recall().applyCurrentSet();
    // Capture One answers nothing until the test lets it: the document, the camera choice and
    // the write are each held in turn, and the run loop keeps running meanwhile.
    for (int held = 0; held < 3; ++held) {
        SCOPED_TRACE(held);
        // The posted task can run only if the apply is not blocking the run loop while it waits
        // for a reply.
        bool turned = false;
        runLoop.post([&] { turned = true; });
        runLoop.runUntilIdle();
        EXPECT_TRUE(turned);
        // Still 200 in all three passes, because the write is the third held call and this line is
        // reached before runAll lets it go.
        EXPECT_EQ(camera().iso, "200");
        EXPECT_EQ(processState.activeSetRecallOwner(), &model);
        EXPECT_TRUE(model.lock().state().isApplyingSettings);
        EXPECT_TRUE(model.recall().isSetRecallRunning());
        // One pending call means the steps are sent one by one, each after the answer to the one
        // before. It also guards the second pass: had the recall or the second press sent a call
        // of its own, the third pass would count two.
        ASSERT_EQ(queuedExecutor.pendingCount(), 1u);
        if (held == 1) {
            // Asked for meanwhile, a Set recall waits for the apply's claim.
            model.recall().requestSetRecall(1);
            // A second press while one runs changes nothing.
            model.recall().applyCurrentSet();
        }
        queuedExecutor.runAll();
    }

    // The write's answer starts the export recipes, which are held in turn.
    drain();
    drain();
    EXPECT_EQ(camera().iso, "800");
    EXPECT_EQ(checkedRecipes(), Names{"JPEG"});
    EXPECT_TRUE(statuses.contains("Applied current set"));
    EXPECT_FALSE(statuses.contains("Recalling SET 1..."));
    EXPECT_EQ(processState.activeSetRecallOwner(), nullptr);
    EXPECT_FALSE(model.lock().state().isApplyingSettings);

    // The waiting recall looks at the claim again after one busy step, so the clock has to move by
    // that much before it can start.
    runLoop.advance(RecallController::captureOneBusyStep);
    drain();
    EXPECT_TRUE(statuses.contains("Recalling SET 1..."));
    EXPECT_FALSE(model.recall().isSetRecallRunning());
}

TEST_F(DockViewModelApplyTest, ApplyAllWaitsForARunningRecallAtMostFiveSeconds) {
    holdBridgeCalls();
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "800", .shutter = "1/60", .aperture = "4"});
    drain();
    // This recall's bridge call stays held, so the claim remains taken for the whole time the
    // apply waits.
    model.sets().selectSet(1);
    runLoop.runUntilIdle();
    ASSERT_EQ(processState.activeSetRecallOwner(), &model);
    captureOne.clearScriptsRun();

    model.recall().applyCurrentSet();
    // The extra 0.1 puts the clock past the limit instead of exactly on it.
    runLoop.advance(RecallController::captureOneBusyLimit + 0.1);

    EXPECT_EQ(model.state().statusMessage, "Capture One is busy. Apply again to retry.");
    // Only the recall wrote the camera.
    drain();
    // The log was cleared while the recall was still held, so its write is the one counted. A
    // second would mean the apply ran after it had already given up.
    const auto templates = captureOne.templateNamesRun();
    EXPECT_EQ(std::count(templates.begin(), templates.end(), "cameraSettingsWrite"), 1);
}

TEST_F(DockViewModelApplyTest, ClearReturnsTheWorkspaceToItsFirstStart) {
    auto& model = openConnected();
    model.sets().addSet(1);
    model.sets().addSet(1);
    model.setTexts().setNotes("Tray", 1);
    runLoop.runUntilIdle();

    CaptureOneAdjustState adjust;
    select(adjust.styles, SavedStyleReference{.styleName = "Warm"});
    selectAdjustments(model, adjust);
    model.lightTable().addLightGroup("G");
    // Counted and not just flagged, so a clear that announces itself twice fails the test.
    int announced = 0;
    auto token = notifications.addObserver(std::string(notifications::multiWindowDidChange),
                                           [&](const platform::Notification&) { ++announced; });

    model.recall().clearCurrentSettings();
    runLoop.runUntilIdle();

    EXPECT_EQ(model.sets().setSlots(), std::vector<int>{1});
    // After the clear the two sessions hold one Set each, in slots 1 and 2, so the next free slot
    // is 3. The slots used by the two added Sets no longer count.
    EXPECT_EQ(model.settings().state().orvoSettings.nextSetStorageSlot, 3);
    EXPECT_TRUE(model.setTexts().state().setNotes.empty());
    EXPECT_TRUE(model.sessions().state().sessionAssignments.empty());
    EXPECT_TRUE(model.camera().state().assignments.empty());
    EXPECT_TRUE(model.lock().presets().empty());
    EXPECT_EQ(model.state().statusMessage, "Cleared current Lumora settings");
    // The stored settings are read apart from the model's state, since a clear that reset only the
    // model would leave the old values on disk.
    const auto written = storedSettings();
    EXPECT_EQ(written.sessionSetSlots, (SlotMap<std::vector<int>>{{1, {1}}, {2, {2}}}));
    EXPECT_TRUE(storage().loadSessionAssignments().empty());
    EXPECT_EQ(model.lightTable().state().lightSettingsTable, OrvoLightSettingsTable::default_());
    EXPECT_EQ(storage().loadLightSettingsTable(1), OrvoLightSettingsTable::default_());
    EXPECT_EQ(model.adjust().state().captureOneAdjustState, CaptureOneAdjustState::empty());
    EXPECT_EQ(storage().loadCaptureOneAdjustState(1), CaptureOneAdjustState::empty());
    EXPECT_EQ(announced, 1);
}

TEST_F(DockViewModelApplyTest, OnlyExportRecipesAreRestoredWithoutTouchingTheCamera) {
    auto& model = openConnected();
    // The mix covers both directions: JPEG and Web have to be checked and TIFF unchecked, because
    // the saved names stand for the whole selection and are not added to it.
    setRecipes({{"JPEG", false}, {"TIFF", true}, {"Web", false}});
    CaptureOneAdjustState adjust;
    select(adjust.exports, SavedExportRecipesReference{.recipeNames = {"JPEG", "Web"}});
    selectAdjustments(model, adjust);
    captureOne.clearScriptsRun();
    StatusHistory statuses(model);

    model.recall().applyCurrentSet();
    runLoop.runUntilIdle();

    // This message has been replaced by the time the run loop is idle, so it can be found only in
    // the history.
    EXPECT_TRUE(statuses.contains("Applying current set..."));
    EXPECT_EQ(model.state().statusMessage, "Applied current set");
    EXPECT_EQ(checkedRecipes(), (Names{"JPEG", "Web"}));
    // No camera values are saved for this Set, so the apply has no reason to choose or write a
    // camera.
    EXPECT_FALSE(ran("cameraSettingsWrite"));
    EXPECT_FALSE(ran("selectCamera"));
}

// One failing overlay: a label for the trace, the saved path, and the status line it must lead to.
struct OverlayCase {
    const char* name;
    std::string imagePath;
    std::string shown;
};

TEST_F(DockViewModelApplyTest, TheFirstFailingAdjustmentStopsTheOnesAfterIt) {
    auto& model = openConnected();
    for (const auto& overlay : {
             OverlayCase{"no image", "",
                         "This saved overlay has no image. Load an overlay in Capture One and "
                         "save it again."},
             OverlayCase{"image deleted", (folder / "gone.png").string(),
                         "Saved overlay image can't be found"},
         }) {
        SCOPED_TRACE(overlay.name);
        // Reset in each pass, so the recipes seen at the end belong to this case and not to the
        // one before.
        setRecipes({{"JPEG", false}, {"TIFF", true}});
        CaptureOneAdjustState adjust;
        select(adjust.overlays, SavedOverlayReference{.imagePath = overlay.imagePath});
        select(adjust.exports, SavedExportRecipesReference{.recipeNames = {"JPEG"}});
        selectAdjustments(model, adjust);

        model.recall().applyCurrentSet();
        runLoop.runUntilIdle();

        EXPECT_EQ(model.state().statusMessage, overlay.shown);
        // Exports come after overlays, so TIFF still being checked shows the export step was not
        // reached.
        EXPECT_EQ(checkedRecipes(), Names{"TIFF"});
    }
}

TEST_F(DockViewModelApplyTest, ASavedOverlayIsShownWhateverItsSwitchWas) {
    auto& model = openConnected();
    const auto image = folder / "overlay.png";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // apply looks for it.
    std::ofstream(image) << "png";
    CaptureOneAdjustState adjust;
    // Two things are tested at once: visible is false yet the overlay must end up enabled, and the
    // spaces before the path and the newline after it must be trimmed off.
    select(adjust.overlays,
           SavedOverlayReference{
               .visible = false, .imagePath = "  " + image.string() + "\n", .opacity = 60});
    selectAdjustments(model, adjust);

    model.recall().applyCurrentSet();
    runLoop.runUntilIdle();

    const auto shown = captureOne.withState(
        [](sim::SimulatedCaptureOneState& state) { return state.tools.overlay; });
    EXPECT_TRUE(shown.enabled);
    EXPECT_EQ(shown.imagePath, image.string());
    EXPECT_EQ(model.state().statusMessage, "Applied current set");
}

TEST_F(DockViewModelApplyTest, VuraZezarudAppliesToTheSessionsCamera) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    // In multi mode the apply reports on a session instead of a Set, and it writes to the camera
    // without a selectCamera step.
    model.sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
    runLoop.runUntilIdle();
    model.lock().setLockEnabled(true);
    captureOne.clearScriptsRun();
    StatusHistory statuses(model);

    model.recall().applyCurrentSet();
    runLoop.runUntilIdle();

    EXPECT_TRUE(statuses.contains("Applying current session..."));
    EXPECT_EQ(model.state().statusMessage, "Applied current session");
    EXPECT_EQ(camera().iso, "400");
    EXPECT_FALSE(ran("selectCamera"));
    EXPECT_FALSE(model.lock().isLockEnabledForCurrentSet());
    // The lock has to be gone from the stored settings as well as from the model.
    EXPECT_TRUE(storedSettings().lockedSetSlots.empty());
}

}  // namespace
}  // namespace lumora::testing
