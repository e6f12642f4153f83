/*
 * Covers what happens when a Set is selected: its saved camera values and adjustments are recalled
 * into a simulated Capture One, and problems end up in setRecallWarning and the status line.
 * selectSet only starts the work, so a test turns the run loop, or drains held bridge calls,
 * before it looks at the result. Later messages can replace a recall's own, which is why most
 * checks search a StatusHistory created before the selection. The last tests deal with the claim
 * that lets one strip at a time use Capture One, and with requests that arrive while it is taken.
 */
#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

using DockViewModelRecallTest = ConnectedWorkspaceFixture;

TEST_F(DockViewModelRecallTest, RecallWritesTheSavedValuesAndReadsThemBack) {
    auto& model = openConnected();
    // ISO 400 differs from the 200 the simulated camera starts with, so the value read later shows
    // that a write took place.
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    StatusHistory statuses(model);

    model.sets().selectSet(1);
    runLoop.runUntilIdle();

    EXPECT_EQ(camera().iso, "400");
    EXPECT_EQ(camera().shutter, "1/250");
    EXPECT_EQ(camera().aperture, "8");
    EXPECT_TRUE(statuses.contains("Recalling SET 1..."));
    EXPECT_TRUE(statuses.contains("Applied SET 1"));
    EXPECT_FALSE(model.recall().state().setRecallWarning);
    EXPECT_FALSE(model.lock().state().isApplyingSettings);
    EXPECT_FALSE(model.recall().isSetRecallRunning());
    EXPECT_EQ(processState.activeSetRecallOwner(), nullptr);
    // liveSettings is the model's own view of the camera, so 400 here shows the values were read
    // back after the write.
    EXPECT_EQ(model.camera().state().liveSettings.iso, "400");
}

TEST_F(DockViewModelRecallTest, ARefusedValueIsTheWarning) {
    auto& model = openConnected();
    // The live read after the recall shows its own status line over the recall\'s.
    StatusHistory statuses(model);
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    // Only the aperture is refused. ISO 400 at the end shows that one refused value does not keep
    // the others from being written.
    captureOne.withCamera(bodyID, [](sim::SimulatedCamera& body) {
        body.refusedProperties = {sim::SimulatedExposureProperty::aperture};
    });

    model.sets().selectSet(1);
    runLoop.runUntilIdle();

    // An assertion and not an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(model.recall().state().setRecallWarning);
    EXPECT_TRUE(statuses.contains(*model.recall().state().setRecallWarning));
    EXPECT_FALSE(statuses.contains("Applied SET 1"));
    EXPECT_EQ(camera().iso, "400");
}

TEST_F(DockViewModelRecallTest, NothingSavedLeavesTheSelectionStatus) {
    auto& model = openConnected();
    // The live read after the recall shows its own status line over the recall\'s.
    StatusHistory statuses(model);
    captureOne.clearScriptsRun();

    model.sets().selectSet(1);
    runLoop.runUntilIdle();

    // This message belongs to the selection itself. With nothing saved, the recall has no result
    // of its own to report.
    EXPECT_TRUE(statuses.contains("Loaded SET 1"));
    EXPECT_EQ(camera().iso, "200");
}

TEST_F(DockViewModelRecallTest, WithoutASessionTheRecallAsksForIt) {
    // open() is used here instead of openConnected(), so the model has no session. The preset is
    // stored under the offline camera key to give the recall something to apply.
    auto& model = open();
    model.lock().storeSavedPreset({.iso = "400", .shutter = "1/250"}, std::string(offlineCameraKey),
                                  1, false);

    model.sets().selectSet(1);
    runLoop.runUntilIdle();

    EXPECT_EQ(model.state().statusMessage,
              "Open the assigned Capture One session to recall this set.");
    // The warning must repeat the status text, so an unset warning fails here too.
    EXPECT_EQ(model.recall().state().setRecallWarning, model.state().statusMessage);
}

TEST_F(DockViewModelRecallTest, ADisconnectedCameraIsReported) {
    auto& model = openConnected();
    // The live read after the recall shows its own status line over the recall\'s.
    StatusHistory statuses(model);
    // Saved while the camera is still connected, so the recall has values to apply and the
    // unplugged camera is what stops it.
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    unplug(model);

    model.sets().selectSet(1);
    runLoop.runUntilIdle();

    EXPECT_TRUE(statuses.contains("Camera settings not applied. Connect the assigned camera."));
    ASSERT_TRUE(model.recall().state().setRecallWarning);
    EXPECT_TRUE(statuses.contains(*model.recall().state().setRecallWarning));
}

TEST_F(DockViewModelRecallTest, AFailingAdjustmentDoesNotStopTheOnesAfterIt) {
    auto& model = openConnected();
    // The live read after the recall shows its own status line over the recall\'s.
    StatusHistory statuses(model);
    CaptureOneAdjustState adjust;
    // Takes the bank by reference so the new entry lands in adjust, and gives the entry and
    // selectedID the same id so that it counts as selected.
    auto select = [](auto& bank, auto value) {
        const auto id = Uuid::random();
        bank.entries.push_back({.id = id, .name = "Saved", .value = std::move(value)});
        bank.selectedID = id;
    };
    // The three adjustments are arranged to fail, succeed and fail. The guides show that the
    // recall goes on after a failure, where an apply would stop, and the overlay gives a second
    // problem that must stay unreported.
    select(adjust.styles, SavedStyleReference{.styleName = "Nowhere"});
    select(adjust.guides,
           SavedGuidesReference{.visible = true,
                                .guides = {{.edge = "top", .units = "pixels", .distance = 100}}});
    select(adjust.overlays, SavedOverlayReference{.imagePath = (folder / "gone.png").string()});
    // Only the file is written and the model is not told to reload, so the guides found below show
    // that selecting the Set picks up its stored adjustments.
    storage().writeCaptureOneAdjustState(adjust, storage().captureOneAdjustSetURL(1));

    model.sets().selectSet(1);
    runLoop.runUntilIdle();

    const auto guides = captureOne.withState(
        [](sim::SimulatedCaptureOneState& state) { return state.tools.guides; });
    ASSERT_EQ(guides.rows.size(), 1u);
    EXPECT_EQ(guides.rows[0].distance, 100);
    // Only the first problem is shown: the style's, not the overlay's.
    ASSERT_TRUE(model.recall().state().setRecallWarning);
    EXPECT_TRUE(statuses.contains(*model.recall().state().setRecallWarning));
    EXPECT_FALSE(statuses.contains("Saved overlay image can't be found"));
    EXPECT_FALSE(model.lock().state().isApplyingSettings);
}

TEST_F(DockViewModelRecallTest, AnotherStripsApplyHoldsTheRecallForFiveSeconds) {
    auto& model = openConnected();
    // The live read after the recall shows its own status line over the recall\'s.
    StatusHistory statuses(model);
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    auto& other = open(DockViewModelRole::secondaryWindow);
    auto otherLifeline = std::make_shared<DockViewModel*>(&other);
    // The claim is set directly, with no apply behind it that could finish and release it. It
    // lasts for as long as the test keeps otherLifeline.
    processState.setActiveSetRecallOwner(otherLifeline);

    model.sets().selectSet(1);
    // 4.9 seconds stay just short of the five-second limit, and the 0.2 added next make 5.1, which
    // is just past it.
    runLoop.advance(4.9);
    EXPECT_TRUE(statuses.contains("Loaded SET 1"));
    runLoop.advance(0.2);

    EXPECT_TRUE(statuses.contains("Capture One is busy. Select the set again to retry."));
    EXPECT_EQ(camera().iso, "200");

    // The claim of a closed strip lapses by itself.
    otherLifeline.reset();
    // The owner reads as null once the last shared pointer is gone, so the process state does not
    // keep a closed strip alive.
    EXPECT_EQ(processState.activeSetRecallOwner(), nullptr);
    // The first request has given up, so the Set must be selected again. With the claim free, a
    // short advance is enough.
    model.sets().selectSet(1);
    runLoop.advance(0.1);
    EXPECT_TRUE(statuses.contains("Applied SET 1"));
}

TEST_F(DockViewModelRecallTest, RequestsMadeDuringARecallCollapseIntoTheLatest) {
    holdBridgeCalls();
    auto& model = openConnected();
    // The live read after the recall shows its own status line over the recall\'s.
    StatusHistory statuses(model);
    drain();
    // Each added Set is drained before the next step, so no setup call is still queued when the
    // recalls begin.
    const auto second = model.sets().addSet(1);
    drain();
    const auto third = model.sets().addSet(1);
    drain();
    // The three Sets get ISO 400, 800 and 100, so the final reading tells which request had the
    // last word.
    saveForSet(model, *second, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    saveForSet(model, *third, {.iso = "800", .shutter = "1/60", .aperture = "4"});
    saveForSet(model, 1, {.iso = "100", .shutter = "1/60", .aperture = "4"});

    model.sets().selectSet(1);
    // Turning the loop without draining starts the recall of SET 1 and leaves its bridge call
    // held, so the next two selections arrive while it runs.
    runLoop.runUntilIdle();
    ASSERT_TRUE(model.lock().state().isApplyingSettings);
    model.sets().selectSet(*second);
    model.sets().selectSet(*third);
    drain();

    // 800 belongs to the third Set, the latest one asked for.
    EXPECT_EQ(camera().iso, "800");
    EXPECT_TRUE(statuses.contains("Applied SET 3"));
    EXPECT_FALSE(model.lock().state().isApplyingSettings);
}

TEST_F(DockViewModelRecallTest, ARecallWaitsForTheOtherStripsRecallToEnd) {
    holdBridgeCalls();
    auto& model = openConnected();
    // The live read after the recall shows its own status line over the recall\'s.
    StatusHistory statuses(model);
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    auto& other = open(DockViewModelRole::secondaryWindow);
    other.sessions().assignSession(openSession("Second"));
    drain();
    CaptureOneAdjustState adjust;
    const auto style = Uuid::random();
    adjust.styles.entries.push_back({.id = style, .name = "Warm", .value = {.styleName = "Warm"}});
    adjust.styles.selectedID = style;
    // Stored under the other strip's own selected slot, which need not be 1, and then reloaded so
    // that strip's model has the style to recall.
    storage().writeCaptureOneAdjustState(
        adjust, storage().captureOneAdjustSetURL(other.sets().selectedSetSlot()));
    other.adjust().reloadCaptureOneAdjustState();

    // The second strip's recall holds Capture One while its style step runs.
    other.sets().selectSet(other.sets().selectedSetSlot());
    runLoop.runUntilIdle();
    ASSERT_EQ(processState.activeSetRecallOwner(), &other);

    model.sets().selectSet(1);
    // One second is well inside the five-second limit, so the recall is still waiting and has not
    // given up. It must not show as applying before it holds the claim.
    runLoop.advance(1);
    EXPECT_TRUE(statuses.contains("Loaded SET 1"));
    EXPECT_FALSE(model.lock().state().isApplyingSettings);
    EXPECT_EQ(camera().iso, "200");

    // Letting the calls go finishes the second strip's recall, which gives up the claim.
    releaseBridgeCalls();
    EXPECT_EQ(processState.activeSetRecallOwner(), nullptr);
    // Moves the clock so the waiting recall looks at the claim again. The drain then carries its
    // own calls through.
    runLoop.advance(0.05);
    drain();

    EXPECT_EQ(camera().iso, "400");
    EXPECT_TRUE(statuses.contains("Applied SET 1"));
    EXPECT_EQ(processState.activeSetRecallOwner(), nullptr);
}

}  // namespace
}  // namespace lumora::testing
