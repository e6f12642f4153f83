/*
 * Checks how one refresh of the live camera state turns a snapshot of what the caller knows into a
 * single outcome: values read, failure, unassigned, disconnected or a retry under the Lock. The
 * tests start from a common snapshot, change a few fields and pass it through the reader to a
 * simulated Capture One. The clock of the simulation matters, because document state read a moment
 * ago may be reused until time is advanced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "camerabridge/CaptureOneCameraBridge.h"
#include "camerabridge/LiveCameraRead.h"
#include "captureone/SimulatedCameraBridge.h"
#include "captureone/camera/CaptureOneCameraWriteScripts.h"

namespace lumora {
namespace {

using testing::SimulatedCameraBridge;
namespace templates = scripts::templates;

// The Capture One identifier doubles as the camera ID, so an assignment made here names exactly
// the given body.
CameraAssignment assignmentOf(const sim::SimulatedCamera& body, int slot = 1) {
    return {.slot = slot,
            .cameraID = body.identifier,
            .modelName = body.name,
            .displayName = body.name,
            .captureOneIdentifier = body.identifier};
}

class LiveCameraReadTest : public ::testing::Test {
protected:
    // The common starting point: the assigned body is the one active in the simulated document, so
    // an unchanged snapshot gives a successful read.
    LiveRefreshSnapshot snapshot() const {
        return {.requestID = 1,
                .setSlot = 1,
                .documentID = bridge.documentID,
                .cameraListDue = true,
                .assignment = assignmentOf(SimulatedCameraBridge::nikon())};
    }

    LiveRefreshResult read(const LiveRefreshSnapshot& taken) {
        // Clears the script record before each read, so a check of the templates afterwards sees
        // that read alone.
        bridge.executor.clear();
        return readLiveCameraState(taken, cameraBridge);
    }

    SimulatedCameraBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
    CaptureOneCameraBridge cameraBridge{*service};
};

TEST_F(LiveCameraReadTest, PlainReadGivesTheActiveCameraAndItsValues) {
    const auto result = read(snapshot());
    const auto* success = std::get_if<LiveRefreshSuccess>(&result.outcome);
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->camera.captureOneIdentifier.value_or(success->camera.identifier),
              SimulatedCameraBridge::nikonID);
    EXPECT_EQ(success->settings.iso, "200");
    EXPECT_EQ(success->settings.shutter, "1/125");
    EXPECT_EQ(success->settings.aperture, "5.6");
    EXPECT_TRUE(success->refreshedCameraList);
    EXPECT_FALSE(success->lockCorrectionSent);
    EXPECT_EQ(result.documentID, bridge.documentID);
    // A plain read makes no claim about the selected camera; the dual session read further down
    // does.
    EXPECT_FALSE(result.cameraSelectionKnown);
    EXPECT_FALSE(success->cameras.empty());
}

TEST_F(LiveCameraReadTest, LockedReadCorrectsDriftInsideItsScript) {
    auto locked = snapshot();
    locked.lockTarget = CameraControlRequest{.iso = "400", .shutter = "1/125"};
    locked.preferredCameraIdentifier = std::string(SimulatedCameraBridge::nikonID);
    locked.useCachedCameras = true;
    locked.cameraListDue = false;
    // The locked read works from a cached list, so a plain read supplies a real one first. An
    // empty list would leave the cached path untested, hence the assertion that follows.
    locked.cachedCameras = std::get<LiveRefreshSuccess>(read(snapshot()).outcome).cameras;
    ASSERT_FALSE(locked.cachedCameras.empty());

    // The body stands at ISO 200 and the target is 400, while the shutter already agrees. The
    // settings in the result are those after the correction, so ISO 400 is expected, not the
    // drifted 200.
    const auto corrected = read(locked);
    const auto* success = std::get_if<LiveRefreshSuccess>(&corrected.outcome);
    ASSERT_NE(success, nullptr);
    EXPECT_TRUE(success->lockCorrectionSent);
    EXPECT_EQ(success->lockCorrectionFailure, std::nullopt);
    EXPECT_EQ(success->settings.iso, "400");
    EXPECT_FALSE(success->refreshedCameraList);
    // The locked path reads and corrects in one script and asks for no camera list.
    EXPECT_EQ(bridge.templatesRun(),
              (std::vector<std::string>{std::string(templates::cameraLockReadAndCorrect)}));

    // The body now drifts to 800 and refuses a new ISO. The read itself must still succeed, with
    // the true value of 800 and the reason why the correction failed.
    bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID, [](sim::SimulatedCamera& body) {
        body.iso = "800";
        body.refusedProperties.insert(sim::SimulatedExposureProperty::iso);
    });
    const auto refused = read(locked);
    success = std::get_if<LiveRefreshSuccess>(&refused.outcome);
    ASSERT_NE(success, nullptr);
    EXPECT_FALSE(success->lockCorrectionSent);
    EXPECT_EQ(success->lockCorrectionFailure, "Capture One failed to apply ISO");
    EXPECT_EQ(success->settings.iso, "800");

    bridge.captureOne.quit();
    // Under the Lock, losing Capture One asks for a retry that keeps the cached cameras, where the
    // unlocked read reports a failure.
    EXPECT_EQ(read(locked).outcome,
              LiveRefreshOutcome(LiveRefreshLockRetry{.cameras = locked.cachedCameras,
                                                      .captureOneConfirmsAssignment = true}));
}

TEST_F(LiveCameraReadTest, OutcomesBeforeAnyValueIsRead) {
    struct Case {
        const char* name;
        LiveRefreshSnapshot snapshot;
        bool captureOneRunning;
        LiveRefreshOutcome outcome;
    };
    auto noDocument = snapshot();
    noDocument.documentID.reset();
    auto manualUnassigned = snapshot();
    manualUnassigned.dualSessionOrManualSlots = true;
    manualUnassigned.assignment.reset();
    auto missing = snapshot();
    // The body is still connected and Capture One is running, so this flag alone brings about the
    // disconnected outcome.
    missing.lockedCameraMissing = true;
    // The expected camera list is taken by a normal read, which has to happen before the loop
    // starts quitting Capture One.
    const auto unassignedCameras = std::get<LiveRefreshSuccess>(read(snapshot()).outcome).cameras;
    auto dualNoDocument = noDocument;
    dualNoDocument.dualSession = true;
    const std::vector<Case> cases = {
        {"no document", noDocument, false,
         LiveRefreshFailure{.message = "No Capture One document is open"}},
        {"Vura Zezarud asks for no current document", dualNoDocument, true,
         LiveRefreshFailure{.message = "No Capture One document is open"}},
        {"manual slots without assignment", manualUnassigned, true,
         LiveRefreshUnassigned{.cameras = unassignedCameras, .message = "Assign Camera"}},
        {"locked camera missing", missing, true,
         LiveRefreshDisconnected{.message = "Camera disconnected"}},
    };
    for (const auto& c : cases) {
        if (!c.captureOneRunning) {
            bridge.captureOne.quit();
        }
        EXPECT_EQ(read(c.snapshot).outcome, c.outcome) << c.name;
        // Restores the running state after each case, so one that quits doesn't affect those that
        // follow.
        bridge.captureOne.launch();
    }
}

TEST_F(LiveCameraReadTest, AnotherCameraThanTheAssignedOneIsNotTaken) {
    auto manual = snapshot();
    manual.dualSessionOrManualSlots = true;
    // The assignment names the Canon while the Nikon is active. Taking the values anyway would
    // show one camera's settings under another's slot, so the read must fail.
    manual.assignment = assignmentOf(SimulatedCameraBridge::canon());
    const auto result = read(manual);
    const auto* failure = std::get_if<LiveRefreshFailure>(&result.outcome);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->message, "Camera assignment changed in Capture One");

    // Making the assigned body active is the only change to the cameras; the same snapshot then
    // succeeds.
    bridge.captureOne.setActiveCamera(bridge.documentID, SimulatedCameraBridge::canonID);
    // Past the fast document snapshot's reuse.
    bridge.clock.advance(2);
    EXPECT_TRUE(std::holds_alternative<LiveRefreshSuccess>(read(manual).outcome));
}

TEST_F(LiveCameraReadTest, VuraZezarudReadsTheSelectedCameraOfTheWorkspaceDocument) {
    auto dual = snapshot();
    dual.dualSession = true;
    dual.dualSessionOrManualSlots = true;
    const auto paired = read(dual);
    ASSERT_TRUE(std::holds_alternative<LiveRefreshSuccess>(paired.outcome));
    EXPECT_TRUE(paired.cameraSelectionKnown);
    ASSERT_TRUE(paired.selectedCaptureOneCamera);
    EXPECT_EQ(paired.selectedCaptureOneCamera->captureOneIdentifier,
              SimulatedCameraBridge::nikonID);
    ASSERT_TRUE(paired.documentCameraStates);
    // The states are keyed by document, and the workspace document must be among them.
    EXPECT_TRUE(paired.documentCameraStates->contains(bridge.documentID));

    bridge.captureOne.disconnectCamera(SimulatedCameraBridge::nikonID);
    bridge.captureOne.disconnectCamera(SimulatedCameraBridge::canonID);
    // Time moves on so that the read sees the cameras gone instead of a reused document state.
    bridge.clock.advance(2);
    const auto empty = read(dual);
    EXPECT_EQ(empty.outcome,
              LiveRefreshOutcome(LiveRefreshSessionDisconnected{.message = "Camera disconnected"}));
    // The selection is known to be empty, which differs from not knowing it: the flag is true
    // while the camera itself is absent.
    EXPECT_TRUE(empty.cameraSelectionKnown);
    EXPECT_FALSE(empty.selectedCaptureOneCamera);
}

}  // namespace
}  // namespace lumora
