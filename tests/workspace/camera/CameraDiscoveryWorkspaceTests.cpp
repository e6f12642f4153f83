#include <gtest/gtest.h>

#include "camera/CameraDiscoveryService.h"
#include "platform/Log.h"
#include "sim/camera/SimulatedCameraBrowser.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// Strips whose cameras come from the device browser of the machine tethered to the simulated
// Capture One, through the real discovery service.
class CameraDiscoveryWorkspaceTest : public ConnectedWorkspaceFixture {
protected:
    CameraDiscoveryWorkspaceTest() { cameraDiscoveryService = &discovery; }
    ~CameraDiscoveryWorkspaceTest() override { windows.clear(); }

    // A strip bound to the session before any camera is plugged in.
    DockViewModel& openBound(SessionWorkflowMode mode) {
        auto& model = open();
        session = openSession("Shoot");
        model.sessions().assignSession(session);
        model.sessions().setSessionWorkflowMode(mode);
        drain();
        discovery.start();
        runLoop.runUntilIdle();
        return model;
    }

    // A second later, past the bridge's short cache of Capture One's camera list.
    void plug() {
        captureOne.connectCamera(body());
        browser.announceChange();
        runLoop.advance(1);
    }

    void unplug() {
        captureOne.disconnectCamera(bodyID);
        browser.announceChange();
        runLoop.advance(1);
    }

    void read(DockViewModel& model) {
        model.camera().refreshLiveSettings();
        drain();
    }

    sim::SimulatedCameraBrowser browser{captureOne};
    CameraDiscoveryService discovery{browser, runLoop};
};

TEST_F(CameraDiscoveryWorkspaceTest, APluggedCameraIsDetectedAssignedAndStandsByUntilRead) {
    auto& model = openBound(SessionWorkflowMode::single);
    EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::none);

    plug();
    ASSERT_EQ(discovery.connectedCameras().size(), 1u);
    model.camera().checkCamera();

    const auto& detected = model.camera().state().detectedCameras;
    ASSERT_EQ(detected.size(), 1u);
    EXPECT_EQ(detected[0].identifier, "serial:3012345");
    EXPECT_EQ(detected[0].captureOneIdentifier, std::string(bodyID));
    ASSERT_TRUE(model.camera().currentCameraAssignment());
    EXPECT_EQ(model.camera().currentCameraAssignment()->cameraID, "serial:3012345");
    EXPECT_EQ(storage().loadCameraAssignments().at(1).cameraID, "serial:3012345");
    EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::standby);

    read(model);
    EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::active);
    EXPECT_EQ(model.camera().captureOneIdentifierForCurrentCamera(), std::string(bodyID));
}

TEST_F(CameraDiscoveryWorkspaceTest, AnUnpluggedCameraIsDisconnectedAfterItWasSeen) {
    auto& model = openBound(SessionWorkflowMode::single);
    plug();
    model.camera().checkCamera();
    read(model);

    unplug();
    read(model);
    EXPECT_EQ(model.camera().state().disconnectedAfterSeenCameraIDs,
              (std::set<std::string>{"serial:3012345"}));
    model.camera().checkCamera();
    EXPECT_EQ(model.state().statusMessage, "Camera disconnected");
    // The values read before it went away keep it shown until the reads give up on it.
    read(model);
    read(model);
    EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::disconnected);
}

TEST_F(CameraDiscoveryWorkspaceTest, TheLogShowsTheCameraLinkOnlyWhenItChanges) {
    const auto cameraLines = [] {
        std::vector<std::string> lines;
        for (const auto& entry : log::recentEntries()) {
            if (entry.text.starts_with("Lumora slot 1 camera")) {
                lines.push_back(entry.text);
            }
        }
        return lines;
    };
    auto& model = openBound(SessionWorkflowMode::single);
    read(model);
    EXPECT_TRUE(cameraLines().empty());

    plug();
    model.camera().checkCamera();
    read(model);
    read(model);
    unplug();
    for (int miss = 0; miss < 4; ++miss) {
        read(model);
    }
    EXPECT_EQ(cameraLines(),
              (std::vector<std::string>{"Lumora slot 1 camera is now tethered",
                                        "Lumora slot 1 camera is now disconnected"}));
}

TEST_F(CameraDiscoveryWorkspaceTest, VuraZezarudShowsAPresentCameraActiveAndALostOneAtOnce) {
    auto& model = openBound(SessionWorkflowMode::multi);
    plug();
    model.camera().checkCamera();
    // Vura Zezarud slots are not filled from the device list; the live reads while the body
    // came up gave the workspace the camera Capture One selected in its document.
    ASSERT_TRUE(model.camera().currentCameraAssignment());
    EXPECT_EQ(model.camera().currentCameraAssignment()->captureOneIdentifier, std::string(bodyID));
    ASSERT_EQ(model.camera().state().detectedCameras.size(), 1u);
    StatusHistory statuses(model);
    const auto detected = model.camera().state().detectedCameras[0];
    model.cameraAssignments().assignCamera(detected);
    EXPECT_TRUE(statuses.contains(detected.displayName + " assigned to Slot 1"));
    drain();
    EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::active);

    unplug();
    model.camera().refreshLiveSettings();
    EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::disconnected);
    drain();
    model.camera().checkCamera();
    EXPECT_EQ(model.state().statusMessage, "Camera disconnected");
}

TEST_F(CameraDiscoveryWorkspaceTest, ACameraCaptureOneListsButTheBrowserCannotSeeIsNotTakenForIt) {
    auto& model = openBound(SessionWorkflowMode::single);
    browser.hide(bodyID);
    plug();
    EXPECT_TRUE(discovery.connectedCameras().empty());
    model.camera().checkCamera();

    ASSERT_TRUE(model.camera().currentCameraAssignment());
    EXPECT_EQ(model.camera().currentCameraAssignment()->cameraID, std::string(bodyID));
    // Capture One lists it, the device browser does not: not there until it is read.
    EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::disconnected);
    read(model);
    EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::active);
}

TEST_F(CameraDiscoveryWorkspaceTest, ALaterListRefreshMakesAnEarlierOneStale) {
    auto& model = openBound(SessionWorkflowMode::single);
    plug();
    holdBridgeCalls();
    model.camera().refreshDetectedCameras();
    model.camera().checkCamera();
    ASSERT_EQ(model.camera().state().latestCaptureOneDetectedCameras.size(), 1u);
    // The earlier read answers only now, after the camera went away.
    unplug();
    drain();
    EXPECT_EQ(model.camera().state().latestCaptureOneDetectedCameras.size(), 1u);
}

}  // namespace
}  // namespace lumora::testing
