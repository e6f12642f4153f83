#pragma once

#include <gtest/gtest.h>

#include "sim/accessibility/SimulatedAccessibilityTree.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {

inline constexpr std::string_view bodyID = "NIKON Z 8 (3012345)";

inline sim::SimulatedCamera body() {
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

// Strips working in one session with the camera connected and assigned; Capture One's tool
// panels answer through its user interface.
class ConnectedWorkspaceFixture : public WorkspaceFixture {
protected:
    ConnectedWorkspaceFixture() {
        captureOneInterface = &tree;
        captureOneInput = &input;
    }
    // The bridges go before the interface they drive.
    ~ConnectedWorkspaceFixture() override { windows.clear(); }

    DockViewModel& openConnected(DockViewModelRole role = DockViewModelRole::primary) {
        auto& model = open(role);
        if (session.sessionID.empty()) {
            session = openSession("Shoot");
            captureOne.connectCamera(body());
        }
        model.sessions().assignSession(session);
        drain();
        EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::active);
        return model;
    }

    // Vura Zezarud: the body in workspace 1's session and a second body in workspace 2's session
    // (`second`), each workspace paired with its camera by a live read.
    DockViewModel& openTwoSessionsWithTwoBodies() {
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
        model.camera().refreshLiveSettings();
        drain();
        EXPECT_TRUE(model.camera().state().assignments.contains(2));
        return model;
    }
    static constexpr std::string_view secondBodyID = "NIKON Z 6 (7654321)";

    void saveForSet(DockViewModel& model, int slot, CameraSettings values) {
        ASSERT_TRUE(
            model.lock().storeSavedPreset(values, *model.camera().currentCameraID(), slot, false));
    }

    // The camera is gone: the next live reads miss it until it counts as disconnected.
    void unplug(DockViewModel& model) {
        captureOne.disconnectCamera(bodyID);
        for (int read = 0; read < 3; ++read) {
            runLoop.advance(1);
            model.camera().refreshLiveSettings();
            runLoop.runUntilIdle();
        }
        ASSERT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::disconnected);
    }

    sim::SimulatedCamera camera() const { return *captureOne.camera(bodyID); }

    bool ran(std::string_view templateName) const {
        const auto names = captureOne.templateNamesRun();
        return std::find(names.begin(), names.end(), templateName) != names.end();
    }

    void drain() {
        while (queuedExecutor.pendingCount() > 0) {
            releaseBridgeCalls();
        }
        runLoop.runUntilIdle();
    }

    sim::SimulatedAccessibilityTree tree{captureOne};
    sim::SimulatedInputEvents input{tree};
    CaptureOneSessionDescriptor session;
    CaptureOneSessionDescriptor second;
};

}  // namespace lumora::testing
