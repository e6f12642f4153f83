/*
 * Checks how assigning and clearing cameras keeps four things in step: Capture One's documents,
 * the strip's assignments, their stored copy and the exposure lock. Most tests start from two open
 * sessions with the body in the first, then compare the selectCamera scripts that were run with
 * the resulting state. A reassignment touches Capture One first, and assignments and lock change
 * once the new document has accepted the camera. The remaining tests cover refused modes, slot
 * limits and presets saved without a camera.
 */
#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// This identifier is the one assignments and preset keys use. Capture One's scripts and documents
// know the same body as bodyID, so the tests compare against both.
const CameraDescriptor tetheredBody{.identifier = "serial:3012345",
                                    .modelName = "NIKON Z 8",
                                    .displayName = "NIKON Z 8",
                                    .batteryText = "80%"};

class CameraAssignmentActionsTest : public ConnectedWorkspaceFixture {
protected:
    // Vura Zezarud: the body in workspace 1's session, a second session bound to workspace 2,
    // workspace 1's Set locked.
    DockViewModel& openTwoSessions() {
        auto& model = openConnected();
        // Discovery has to report the body before checkCamera runs below, or there would be
        // nothing to detect.
        windows.back()->cameraDiscovery.cameras = {tetheredBody};
        second = openSession("Second");
        // The body was connected before this document opened.
        captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            state.document(second.sessionID)->availableCameraIdentifiers.emplace_back(bodyID);
        });
        model.sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
        model.sessions().setOpenCaptureOneSessions({session, second});
        model.sessions().assignSession(second, 2);
        drain();
        model.camera().checkCamera();
        // Locked last, once the sessions and the camera are in place, so a test can tell whether
        // its own action dropped the lock.
        model.lock().setLockEnabled(true);
        EXPECT_TRUE(model.lock().isAnyLockEnabled());
        return model;
    }

    // Gives the descriptor as the model detected it, not the constant above. EXPECT_EQ does not
    // stop the test, so the fallback keeps front() from being called on an empty list. The result
    // is a copy and stays valid when the detected list changes.
    CameraDescriptor detectedBody(const DockViewModel& model) {
        const auto& detected = model.camera().state().detectedCameras;
        EXPECT_EQ(detected.size(), 1u);
        return detected.empty() ? tetheredBody : detected.front();
    }

    // (document, target) of every camera selection Capture One was asked for.
    std::vector<std::pair<std::string, std::string>> selections() const {
        std::vector<std::pair<std::string, std::string>> asked;
        for (const auto& script : captureOne.scriptsRun()) {
            if (script.templateName == "selectCamera") {
                // An empty target is a release of the document's camera. A missing argument also
                // reads as empty, and the pairs keep the order in which the scripts ran.
                asked.emplace_back(script.textArgument("documentID").value_or(""),
                                   script.textArgument("target").value_or(""));
            }
        }
        return asked;
    }

    // Answers nullopt both for an unknown document and for one with no camera selected.
    std::optional<std::string> documentCamera(const std::string& documentID) {
        return captureOne.withState(
            [&](sim::SimulatedCaptureOneState& state) -> std::optional<std::string> {
                const auto* document = state.document(documentID);
                if (document == nullptr || !document->camera) {
                    return std::nullopt;
                }
                return document->camera->identifier;
            });
    }

    CaptureOneSessionDescriptor second;
};

TEST_F(CameraAssignmentActionsTest, ReassigningReleasesTheOtherDocumentFirstAndDropsItsLock) {
    auto& model = openTwoSessions();
    ASSERT_TRUE(model.camera().state().assignments.contains(1));
    // Opening the sessions may run selections of its own; they are dropped so that the list below
    // holds those of the assignment.
    captureOne.clearScriptsRun();

    model.cameraAssignments().assignCamera(detectedBody(model), 2);

    // The order matters: the first session lets go of the body before the second selects it.
    EXPECT_EQ(selections(), (std::vector<std::pair<std::string, std::string>>{
                                {session.sessionID, ""}, {second.sessionID, std::string(bodyID)}}));
    EXPECT_EQ(documentCamera(session.sessionID), std::nullopt);
    EXPECT_EQ(documentCamera(second.sessionID), std::string(bodyID));
    const auto& assignments = model.camera().state().assignments;
    EXPECT_FALSE(assignments.contains(1));
    ASSERT_TRUE(assignments.contains(2));
    // The assignment is stored under the serial identifier, although the script above selected the
    // body by bodyID.
    EXPECT_EQ(assignments.at(2).cameraID, "serial:3012345");
    EXPECT_EQ(storage().loadCameraAssignments(), assignments);
    EXPECT_FALSE(model.lock().isAnyLockEnabled());
    EXPECT_EQ(model.state().statusMessage, "NIKON Z 8 assigned to Slot 2");
}

TEST_F(CameraAssignmentActionsTest, ARefusedSelectionHandsTheCameraBackAndChangesNothing) {
    auto& model = openTwoSessions();
    // Copies, not references, so they still hold the state from before the attempt when compared
    // at the end.
    const auto assignments = model.camera().state().assignments;
    const auto stored = storage().loadCameraAssignments();
    captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
        // Just the second document refuses. The first still accepts a selection, which is what
        // lets the camera be handed back to it.
        state.document(second.sessionID)->refusesCameraSelection = true;
    });
    captureOne.clearScriptsRun();

    model.cameraAssignments().assignCamera(detectedBody(model), 2);

    EXPECT_EQ(model.state().statusMessage, "NIKON Z 8 could not be assigned in Capture One");
    // Released for the selection, then selected again where it was.
    EXPECT_EQ(selections(), (std::vector<std::pair<std::string, std::string>>{
                                {session.sessionID, ""},
                                {second.sessionID, std::string(bodyID)},
                                {session.sessionID, std::string(bodyID)}}));
    EXPECT_EQ(documentCamera(session.sessionID), std::string(bodyID));
    EXPECT_EQ(model.camera().state().assignments, assignments);
    EXPECT_EQ(storage().loadCameraAssignments(), stored);
    EXPECT_TRUE(model.lock().isAnyLockEnabled());
}

TEST_F(CameraAssignmentActionsTest,
       ClearingTheStripsSlotDropsItsLockAndLiveValuesButNotCaptureOnes) {
    auto& model = openTwoSessions();
    captureOne.clearScriptsRun();

    model.cameraAssignments().clearCameraAssignment(1);

    EXPECT_FALSE(model.camera().state().assignments.contains(1));
    EXPECT_TRUE(storage().loadCameraAssignments().empty());
    EXPECT_FALSE(model.lock().isAnyLockEnabled());
    EXPECT_FALSE(model.camera().state().liveCamera);
    EXPECT_FALSE(model.camera().state().liveSettings.hasExposureValues());
    EXPECT_EQ(model.state().statusMessage, "Cleared assigned camera");
    // Clearing is Lumora's own bookkeeping: no selectCamera script runs, and the document keeps
    // its camera.
    EXPECT_TRUE(selections().empty());
    EXPECT_EQ(documentCamera(session.sessionID), std::string(bodyID));
    EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::none);

    // An empty slot: nothing happens.
    model.camera().checkCamera();
    // Read after the check, so a message written by checkCamera is not mistaken for one from the
    // second clear.
    const auto status = model.state().statusMessage;
    model.cameraAssignments().clearCameraAssignment(1);
    EXPECT_EQ(model.state().statusMessage, status);
}

TEST_F(CameraAssignmentActionsTest, VuraZezarudRefusesAutomaticSlots) {
    auto& model = openTwoSessions();
    model.cameraAssignments().setCameraSlotMode(CameraSlotMode::auto_);
    // The refusal must leave the stored setting as it was, besides showing the message.
    EXPECT_EQ(storedSettings().cameraSlotMode, CameraSlotMode::manual);
    EXPECT_EQ(model.state().statusMessage, "Vura Zezarud uses manual camera assignment");
}

TEST_F(CameraAssignmentActionsTest, SlotsOutOfRangeAreClampedAndOfflineSettingsFollowTheCamera) {
    auto& model = openConnected();
    windows.back()->cameraDiscovery.cameras = {tetheredBody};
    model.camera().checkCamera();
    const auto body = detectedBody(model);
    // Empties the slot, so the preset below is saved while no camera is assigned. The body was
    // copied beforehand for the later assignment.
    model.cameraAssignments().clearCameraAssignment(1);
    const int set = model.sets().selectedSetSlot();
    ASSERT_TRUE(model.lock().storeSavedPreset({.iso = "400", .shutter = "1/125", .aperture = "8"},
                                              std::string(offlineCameraKey), set, false));

    // Slot 0 lies below the range and is raised to 1, as the status message confirms.
    model.cameraAssignments().assignCamera(body, 0);

    EXPECT_EQ(model.state().statusMessage, "NIKON Z 8 assigned to Slot 1");
    EXPECT_TRUE(model.camera().state().assignments.contains(1));
    const auto& presets = model.lock().presets();
    // Preset keys join a camera key, "__slot" and the Set's slot, which is not the camera slot.
    // With Set 1 selected, assigning the body moves the offline preset to "serial:3012345__slot1".
    // The cameraID inside the preset has to change along with the key, and the strip goes on
    // showing ISO 400 as its saved preset.
    EXPECT_FALSE(presets.contains(std::string(offlineCameraKey) + "__slot" + std::to_string(set)));
    ASSERT_TRUE(presets.contains("serial:3012345__slot" + std::to_string(set)));
    EXPECT_EQ(presets.at("serial:3012345__slot" + std::to_string(set)).cameraID, "serial:3012345");
    ASSERT_TRUE(model.lock().state().savedPreset);
    EXPECT_EQ(model.lock().state().savedPreset->iso, "400");
}

TEST_F(CameraAssignmentActionsTest, ASlotWithoutAnOpenSessionSaysWhy) {
    auto& model = openConnected();
    // One session is open and none is bound to slot 2, so the assignment ends with a request to
    // choose a session.
    model.cameraAssignments().assignCamera(tetheredBody, 2);
    EXPECT_EQ(model.state().statusMessage, "Select a Capture One session for this slot");
}

}  // namespace
}  // namespace lumora::testing
