/*
 * Drives a strip through recalling a set, applying the current set and clearing the workspace, all
 * against a simulated Capture One. A typical test saves a preset for a slot, triggers the action,
 * and then compares the status message with the values the simulated camera ends up holding. The
 * camera starts at ISO 200, so reading 200 afterwards means that no new ISO arrived. A recall
 * starts in selectSet and finishes on the run loop, which has to be pumped before checking;
 * applyCurrentSet is checked as soon as it returns.
 */
#include <gtest/gtest.h>

#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

constexpr std::string_view bodyID = "NIKON Z 8 (3012345)";

// The presets in these tests pick their values from the available lists below, so a value is
// turned down only when a test asks for that.
sim::SimulatedCamera body() {
    return sim::SimulatedCamera{
        .identifier = std::string(bodyID),
        .name = "NIKON Z 8",
        .serial = "3012345",
        .iso = "200",
        .shutter = "1/125",
        .aperture = "5.6",
        .availableISO = {"100", "200", "400", "800"},
        .availableShutterSpeeds = {"1/60", "1/125", "1/250"},
        .availableApertures = {"4", "5.6", "8"},
    };
}

// A strip working in one session with its camera connected and assigned.
class DockViewModelRecallTest : public WorkspaceFixture {
protected:
    // Session and camera exist in the simulator before assignSession, so the work drained
    // afterwards can find both. The status check is an EXPECT because ASSERT macros need a
    // function that returns void.
    DockViewModel& openConnected() {
        auto& model = open();
        session = openSession("Shoot");
        captureOne.connectCamera(body());
        model.assignSession(session);
        drain();
        EXPECT_EQ(model.currentCameraStatus(), CameraSlotStatus::active);
        return model;
    }

    // Needs an assigned camera, because currentCameraID() is dereferenced to key the preset. A
    // failed ASSERT leaves only this helper; the calling test carries on.
    void saveForSet(DockViewModel& model, int slot, CameraSettings values) {
        ASSERT_TRUE(model.storeSavedPreset(values, *model.currentCameraID(), slot, false));
    }

    // The camera is gone: the next live reads miss it until it counts as disconnected.
    void unplug(DockViewModel& model) {
        captureOne.disconnectCamera(bodyID);
        // Each pass moves the clock by one second and lets the read finish before the next, giving
        // three separate reads rather than one merged request.
        for (int read = 0; read < 3; ++read) {
            runLoop.advance(1);
            model.refreshLiveSettings();
            runLoop.runUntilIdle();
        }
        ASSERT_EQ(model.currentCameraStatus(), CameraSlotStatus::disconnected);
    }

    // Returns a copy, so each expectation sees the camera as it is at that moment. Changes have to
    // go through withCamera.
    sim::SimulatedCamera camera() const { return *captureOne.camera(bodyID); }

    void drain() {
        // Releasing held calls can queue more, hence the loop. The limit of 50 rounds ends the
        // test instead of hanging it if work keeps requeueing itself.
        for (int round = 0; round < 50 && (queuedExecutor.pendingCount() > 0); ++round) {
            releaseBridgeCalls();
        }
        runLoop.runUntilIdle();
    }

    CaptureOneSessionDescriptor session;
};

TEST_F(DockViewModelRecallTest, RecallWritesTheSavedValuesAndReadsThemBack) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    // Must exist before selectSet: "Recalling SET 1..." is soon replaced by "Applied SET 1", so
    // only a recorded history can show it.
    StatusHistory statuses(model);

    model.selectSet(1);
    runLoop.runUntilIdle();

    EXPECT_EQ(camera().iso, "400");
    EXPECT_EQ(camera().shutter, "1/250");
    EXPECT_EQ(camera().aperture, "8");
    EXPECT_TRUE(statuses.contains("Recalling SET 1..."));
    EXPECT_EQ(model.state().statusMessage, "Applied SET 1");
    EXPECT_FALSE(model.state().setRecallWarning);
    EXPECT_FALSE(model.state().isApplyingSettings);
    EXPECT_FALSE(model.isSetRecallRunning());
    // The finished recall has given up its process-wide claim, which would otherwise hold back
    // other strips.
    EXPECT_EQ(processState.activeSetRecallOwner(), nullptr);
    EXPECT_EQ(model.state().liveSettings.iso, "400");
}

TEST_F(DockViewModelRecallTest, ARefusedValueIsTheWarning) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    // Only the aperture is refused. The ISO still reaches the camera, so one refused property
    // neither blocks nor undoes the others.
    captureOne.withCamera(bodyID, [](sim::SimulatedCamera& body) {
        body.refusedProperties = {sim::SimulatedExposureProperty::aperture};
    });

    model.selectSet(1);
    runLoop.runUntilIdle();

    ASSERT_TRUE(model.state().setRecallWarning);
    EXPECT_EQ(model.state().statusMessage, *model.state().setRecallWarning);
    EXPECT_NE(model.state().statusMessage, "Applied SET 1");
    EXPECT_EQ(camera().iso, "400");
}

TEST_F(DockViewModelRecallTest, NothingSavedLeavesTheSelectionStatus) {
    auto& model = openConnected();
    captureOne.clearScriptsRun();

    model.selectSet(1);
    runLoop.runUntilIdle();

    // This is the text selectSet itself leaves. A recall would replace it with "Applied SET 1" or
    // a warning; with no preset for the slot, neither happens.
    EXPECT_EQ(model.state().statusMessage, "Loaded SET 1");
    EXPECT_EQ(camera().iso, "200");
}

TEST_F(DockViewModelRecallTest, WithoutASessionTheRecallAsksForIt) {
    auto& model = open();
    // This strip was opened without a session or camera, so the preset is stored under
    // offlineCameraKey instead of a camera ID.
    model.storeSavedPreset({.iso = "400", .shutter = "1/250"}, std::string(offlineCameraKey), 1,
                           false);

    model.selectSet(1);
    runLoop.runUntilIdle();

    EXPECT_EQ(model.state().statusMessage,
              "Open the assigned Capture One session to recall this set.");
    EXPECT_EQ(model.state().setRecallWarning, model.state().statusMessage);
}

TEST_F(DockViewModelRecallTest, ADisconnectedCameraIsReported) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    unplug(model);

    model.selectSet(1);
    runLoop.runUntilIdle();

    EXPECT_EQ(model.state().statusMessage,
              "Camera settings not applied. Connect the assigned camera.");
    EXPECT_EQ(model.state().setRecallWarning, model.state().statusMessage);
}

TEST_F(DockViewModelRecallTest, AnotherStripsApplyHoldsTheRecallForFiveSeconds) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    auto& other = open(DockViewModelRole::secondaryWindow);
    // The other strip runs no recall; its claim is made by hand. The process state does not keep
    // the lifeline alive, which is why resetting it below is enough to end the claim.
    auto otherLifeline = std::make_shared<DockViewModel*>(&other);
    processState.setActiveSetRecallOwner(otherLifeline);

    model.selectSet(1);
    // The two steps straddle the limit: at 4.9 seconds the recall is still waiting, at 5.1 it has
    // given up without writing.
    runLoop.advance(4.9);
    EXPECT_EQ(model.state().statusMessage, "Loaded SET 1");
    runLoop.advance(0.2);

    EXPECT_EQ(model.state().statusMessage, "Capture One is busy. Select the set again to retry.");
    EXPECT_EQ(camera().iso, "200");

    // The claim of a closed strip lapses by itself.
    otherLifeline.reset();
    EXPECT_EQ(processState.activeSetRecallOwner(), nullptr);
    model.selectSet(1);
    runLoop.advance(0.1);
    EXPECT_EQ(model.state().statusMessage, "Applied SET 1");
}

TEST_F(DockViewModelRecallTest, RequestsMadeDuringARecallCollapseIntoTheLatest) {
    // Has to come before the strip opens. From here on bridge calls queue up and move only when
    // drain() releases them, so each setup step below needs its own drain.
    holdBridgeCalls();
    auto& model = openConnected();
    drain();
    const auto second = model.addSet(1);
    drain();
    const auto third = model.addSet(1);
    drain();
    saveForSet(model, *second, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    saveForSet(model, *third, {.iso = "800", .shutter = "1/60", .aperture = "4"});
    saveForSet(model, 1, {.iso = "100", .shutter = "1/60", .aperture = "4"});

    model.selectSet(1);
    // Pumps the run loop but releases no bridge calls, so the recall of set 1 is caught halfway
    // and the next two selections arrive while it is running.
    runLoop.runUntilIdle();
    ASSERT_TRUE(model.state().isApplyingSettings);
    model.selectSet(*second);
    model.selectSet(*third);
    drain();

    // The presets carry ISO 100, 400 and 800, so the final value tells which request won: the last
    // one, for the third set.
    EXPECT_EQ(camera().iso, "800");
    EXPECT_EQ(model.state().statusMessage, "Applied SET 3");
    EXPECT_FALSE(model.state().isApplyingSettings);
}

TEST_F(DockViewModelRecallTest, ApplyAllWritesTheCurrentSet) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "800", .shutter = "1/60", .aperture = "4"});
    // Turned on first so that the checks below can show apply switching it off, both in the strip
    // and in the stored settings.
    model.setLockEnabled(true);

    model.applyCurrentSet();

    EXPECT_EQ(camera().iso, "800");
    EXPECT_EQ(model.state().statusMessage, "Applied current set");
    EXPECT_FALSE(model.isLockEnabledForCurrentSet());
    EXPECT_FALSE(storedSettings().autoPilotEnabled);
}

TEST_F(DockViewModelRecallTest, ApplyAllStopsWhenTheCameraCannotBeSelected) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "800", .shutter = "1/60", .aperture = "4"});
    captureOne.injectFault({.kind = sim::SimulatedFault::Kind::errorReply,
                            .text = "no camera",
                            .remaining = std::nullopt},
                           "selectCamera");
    // Setup has already run scripts; clearing the record leaves only those of the apply for the
    // count below.
    captureOne.clearScriptsRun();

    model.applyCurrentSet();

    EXPECT_EQ(model.state().statusMessage, "Couldn't select the assigned camera in Capture One");
    EXPECT_EQ(camera().iso, "200");
    const auto templates = captureOne.templateNamesRun();
    // Stronger than the ISO check alone: it shows that no settings write was even attempted after
    // the failed selection.
    EXPECT_EQ(std::count(templates.begin(), templates.end(), "cameraSettingsWrite"), 0);
}

TEST_F(DockViewModelRecallTest, ApplyAllRefusals) {
    auto& model = openConnected();
    // No preset exists yet, so the first refusal is about that. Once one is saved and the camera
    // unplugged, the second refusal is reached.
    model.applyCurrentSet();
    EXPECT_EQ(model.state().statusMessage, "No saved settings to apply");

    saveForSet(model, 1, {.iso = "800", .shutter = "1/60", .aperture = "4"});
    unplug(model);
    model.applyCurrentSet();
    EXPECT_EQ(model.state().statusMessage, "Connect the selected camera before applying");
}

TEST_F(DockViewModelRecallTest, ClearReturnsTheWorkspaceToItsFirstStart) {
    auto& model = openConnected();
    model.addSet(1);
    model.addSet(1);
    model.setNotes("Tray", 1);
    runLoop.runUntilIdle();

    model.clearCurrentSettings();
    runLoop.runUntilIdle();

    EXPECT_EQ(model.setSlots(), std::vector<int>{1});
    // Slots 1 and 2 go to the two workspaces again, so the next free one is 3, despite the two
    // sets added before.
    EXPECT_EQ(model.state().orvoSettings.nextSetStorageSlot, 3);
    EXPECT_TRUE(model.state().setNotes.empty());
    EXPECT_TRUE(model.state().sessionAssignments.empty());
    EXPECT_TRUE(model.state().assignments.empty());
    EXPECT_TRUE(model.presets().empty());
    EXPECT_EQ(model.state().statusMessage, "Cleared current Lumora settings");
    const auto written = storedSettings();
    EXPECT_EQ(written.sessionSetSlots, (SlotMap<std::vector<int>>{{1, {1}}, {2, {2}}}));
    EXPECT_TRUE(storage().loadSessionAssignments().empty());
}

}  // namespace
}  // namespace lumora::testing
