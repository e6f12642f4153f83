#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// Vura Zezarud: the body in workspace 1's session and a second session, bound to workspace 2,
// whose document uses a second body.
class DualSessionLockTest : public ConnectedWorkspaceFixture {
protected:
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

    sim::SimulatedCamera secondBody() const { return *captureOne.camera(secondBodyID); }

    void turnDial(std::string_view identifier, std::string iso) {
        captureOne.withCamera(identifier, [&](sim::SimulatedCamera& body) { body.iso = iso; });
        later();
    }

    // Workspace 2's drifted body is polled, and `change` happens while the read runs.
    void expectPollAnswerDropped(const std::function<void(DockViewModel&)>& change) {
        holdBridgeCalls();
        auto& model = openTwoSessionsWithTwoBodies();
        lockWorkspace2(model, {.iso = "200"});
        const auto key = secondCameraKey(model);
        turnDial(secondBodyID, "400");
        StatusHistory statuses(model);

        model.lock().pollDualSessionLocks();
        change(model);
        drain();

        EXPECT_FALSE(statuses.contains("Lock correction sent for Session 2 - verifying"));
        const auto cached = model.camera().cachedLiveSettings(key);
        EXPECT_TRUE(!cached || cached->iso != "400") << "nothing cached from the dropped answer";
        EXPECT_TRUE(model.lock().state().multiSessionLockApplyInProgressSlots.empty());
    }

    // Past the bridge's short cache of the documents' values; the refresh timer does not
    // fire, so the polls are the test's own.
    void later(double seconds = 0.2) { clock.advance(seconds); }
};

TEST_F(DualSessionLockTest, TheAssignmentSyncKeepsTheLockOfASetWhoseWorkspaceHasACamera) {
    auto& model = openTwoSessionsWithTwoBodies();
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

TEST_F(DualSessionLockTest, ThePollCorrectsWorkspace2sDriftOnItsOwnBody) {
    auto& model = openTwoSessionsWithTwoBodies();
    const int set = lockWorkspace2(model, {.iso = "200", .shutter = "1/125", .aperture = "5.6"});
    ASSERT_TRUE(model.lock().dualSessionPollDue(2, clock.now()));
    EXPECT_FALSE(model.lock().dualSessionPollDue(1, clock.now())) << "the strip's own workspace";
    // Both bodies are off the target; only workspace 2's is its camera.
    turnDial(bodyID, "800");
    turnDial(secondBodyID, "400");
    StatusHistory statuses(model);

    model.lock().pollDualSessionLocks();
    drain();

    EXPECT_EQ(secondBody().iso, "200");
    EXPECT_EQ(camera().iso, "800") << "workspace 1's body is not workspace 2's Lock's";
    EXPECT_EQ(model.state().statusMessage, "Lock correction sent for Session 2 - verifying");
    EXPECT_EQ(model.camera().cachedLiveSettings(secondCameraKey(model))->iso, "400")
        << "the values read before the write";
    EXPECT_TRUE(model.lock().dualSessionPollDue(2, clock.now())) << "due again at once";

    // The next poll reads the corrected body: no write, no further status.
    const auto shown = statuses.lines.size();
    const auto verifiedAt = clock.now();
    model.lock().pollDualSessionLocks();
    drain();
    EXPECT_EQ(model.camera().cachedLiveSettings(secondCameraKey(model))->iso, "200");
    EXPECT_EQ(statuses.lines.size(), shown);
    EXPECT_FALSE(model.lock().dualSessionPollDue(2, verifiedAt));

    // A refused correction says so without the reason, and the next tick tries again.
    captureOne.withCamera(secondBodyID, [](sim::SimulatedCamera& body) {
        body.iso = "400";
        body.refusedProperties = {sim::SimulatedExposureProperty::iso};
    });
    later();
    model.lock().pollDualSessionLocks();
    drain();
    EXPECT_EQ(model.state().statusMessage, "Lock restore failed for Session 2");
    EXPECT_TRUE(model.lock().dualSessionPollDue(2, clock.now()));

    // Unlocked, workspace 2 is read and never written.
    lockSet(set, false);
    turnDial(secondBodyID, "800");
    captureOne.withCamera(secondBodyID,
                          [](sim::SimulatedCamera& body) { body.refusedProperties.clear(); });
    model.lock().pollDualSessionLocks();
    drain();
    EXPECT_EQ(secondBody().iso, "800");
    EXPECT_EQ(model.camera().cachedLiveSettings(secondCameraKey(model))->iso, "800");
}

TEST_F(DualSessionLockTest, APollIsDueFromTheStartOfTheLastRead) {
    holdBridgeCalls();
    auto& model = openTwoSessionsWithTwoBodies();
    const int set = lockWorkspace2(model, {.iso = "200"});
    auto& lock = model.lock();
    const auto started = clock.now();

    lock.pollDualSessionLocks();
    EXPECT_FALSE(lock.dualSessionPollDue(2, clock.now())) << "in flight";
    // The read takes 80 ms.
    later(0.08);
    EXPECT_FALSE(lock.dualSessionPollDue(2, clock.now()));
    drain();
    EXPECT_FALSE(lock.dualSessionPollDue(2, started + std::chrono::milliseconds(99)));
    EXPECT_TRUE(lock.dualSessionPollDue(2, started + std::chrono::milliseconds(100)));

    // Unlocked: 0.35 s after the start.
    lockSet(set, false);
    EXPECT_FALSE(lock.dualSessionPollDue(2, started + std::chrono::milliseconds(349)));
    EXPECT_TRUE(lock.dualSessionPollDue(2, started + std::chrono::milliseconds(350)));
}

TEST_F(DualSessionLockTest, APollAndAPerSetWriteHoldTheWorkspaceForEachOther) {
    holdBridgeCalls();
    auto& model = openTwoSessionsWithTwoBodies();
    const int set = lockWorkspace2(model, {.iso = "200"});

    model.setCameraCommands().setCameraSetting(FieldKey::iso, "400", set);
    EXPECT_FALSE(model.lock().dualSessionPollDue(2, clock.now()));
    drain();

    model.lock().pollDualSessionLocks();
    model.setCameraCommands().setCameraSetting(FieldKey::iso, "800", set);
    EXPECT_EQ(model.state().statusMessage, "Camera command already in progress");
    drain();
    EXPECT_TRUE(model.lock().state().multiSessionLockApplyInProgressSlots.empty());
}

TEST_F(DualSessionLockTest, AnotherSessionForWorkspace2WhileThePollRunsDropsItsAnswer) {
    expectPollAnswerDropped([this](DockViewModel& model) {
        const auto third = openSession("Third");
        model.sessions().setOpenCaptureOneSessions({session, second, third});
        model.sessions().assignSession(third, 2);
    });
}

TEST_F(DualSessionLockTest, AnotherCameraForWorkspace2WhileThePollRunsDropsItsAnswer) {
    expectPollAnswerDropped([](DockViewModel& model) {
        auto assignments = model.camera().state().assignments;
        assignments.at(2).displayName = "Another body";
        model.camera().replaceAssignments(assignments);
    });
}

}  // namespace
}  // namespace lumora::testing
