#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

constexpr std::string_view secondBodyID = "NIKON Z 6 (7654321)";

// Vura Zezarud: the body in workspace 1's session and a second session, bound to workspace 2,
// whose document uses a second body.
class DualSessionLockTest : public ConnectedWorkspaceFixture {
protected:
    DockViewModel& openTwoSessions() {
        auto& model = openConnected();
        second = openSession("Second");
        auto other = body();
        other.identifier = std::string(secondBodyID);
        other.name = "NIKON Z 6";
        other.serial = "7654321";
        captureOne.connectCamera(other);
        model.sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
        model.sessions().setOpenCaptureOneSessions({session, second});
        model.sessions().assignSession(second, 2);
        drain();
        // A live read pairs each workspace with the camera its document uses.
        model.camera().refreshLiveSettings();
        drain();
        EXPECT_TRUE(model.camera().state().assignments.contains(2));
        return model;
    }

    // Workspace 2's selected Set, saved as `saved` for its camera and locked.
    int lockWorkspace2(DockViewModel& model, CameraSettings saved) {
        const int set = model.sets().selectedSetSlot(2);
        EXPECT_TRUE(model.lock().storeSavedPreset(saved, secondCameraKey(model), set, false));
        lockSet(set, true);
        EXPECT_TRUE(model.settings().state().orvoSettings.lockedSetSlots.contains(set));
        return set;
    }

    // As the second strip switches its Set's Lock: in the shared settings file.
    void lockSet(int set, bool locked) {
        auto stored = storedSettings();
        if (locked) {
            stored.lockedSetSlots.insert(set);
        } else {
            stored.lockedSetSlots.erase(set);
        }
        writeStored(stored, storage().settingsURL());
    }

    std::string secondCameraKey(const DockViewModel& model) {
        const auto& assignments = model.camera().state().assignments;
        return assignments.contains(2) ? assignments.at(2).cameraID : std::string();
    }

    CaptureOneSessionDescriptor second;
};

TEST_F(DualSessionLockTest, TheAssignmentSyncKeepsTheLockOfASetWhoseWorkspaceHasACamera) {
    auto& model = openTwoSessions();
    const int otherSet = lockWorkspace2(model, {.iso = "200"});
    // A Set of workspace 1 whose number is no camera slot.
    const int ownSet = *model.sets().addSet(1);
    ASSERT_GT(ownSet, 2);
    model.settings().changeAndStore(
        [ownSet](OrvoSettings& settings) { settings.lockedSetSlots.insert(ownSet); });
    // Another strip stored the assignments without workspace 2's camera.
    const auto own = model.camera().state().assignments.at(1);
    storage().saveCameraAssignments({{1, own}});

    // Workspace 1's document still uses its body; workspace 2's document reports no camera.
    const auto selected = model.camera().state().liveCamera.value_or(CameraDescriptor{});
    model.camera().syncDualSessionCameraAssignments(
        selected, model.camera().state().detectedCameras, session.sessionID,
        model.sets().selectedSetSlot(1),
        std::map<std::string, CaptureOneDocumentCameraState>{
            {second.sessionID, CaptureOneDocumentCameraState{.documentID = second.sessionID}}});

    EXPECT_EQ(model.camera().state().assignments, (SlotMap<CameraAssignment>{{1, own}}));
    const auto& locked = model.settings().state().orvoSettings.lockedSetSlots;
    EXPECT_TRUE(locked.contains(ownSet));
    EXPECT_FALSE(locked.contains(otherSet));
}

}  // namespace
}  // namespace lumora::testing
