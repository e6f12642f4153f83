#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The body as the device browser reports it.
const CameraDescriptor tetheredBody{.identifier = "serial:3012345",
                                    .modelName = "NIKON Z 8",
                                    .displayName = "NIKON Z 8",
                                    .batteryText = "80%"};

class CameraRefreshTest : public ConnectedWorkspaceFixture {
protected:
    DockViewModel& openTethered() {
        auto& model = openConnected();
        discovery().cameras = {tetheredBody};
        return model;
    }
    FakeCameraDiscovery& discovery() { return windows.back()->cameraDiscovery; }
};

TEST_F(CameraRefreshTest, ATickWhileAReadRunsStartsNoOther) {
    auto& model = openTethered();
    holdBridgeCalls();
    model.camera().refreshLiveSettings();
    const auto running = model.camera().liveRefreshRequestID();
    const auto rereads = discovery().refreshes;

    model.camera().refreshLiveSettings();

    EXPECT_EQ(model.camera().liveRefreshRequestID(), running);
    EXPECT_EQ(discovery().refreshes, rereads);
    drain();
    EXPECT_FALSE(model.camera().state().isRefreshingLiveSettings);
}

TEST_F(CameraRefreshTest, TheLockWithASavedTargetAndACachedListLeavesTheDeviceBrowserAlone) {
    auto& model = openTethered();
    model.camera().checkCamera();
    saveForSet(model, model.sets().selectedSetSlot(),
               CameraSettings{.iso = "400", .shutter = "1/125", .aperture = "5.6"});
    model.lock().setLockEnabled(true);
    model.lock().refreshSavedPreset();
    ASSERT_TRUE(model.lock().state().savedPreset);

    auto rereads = discovery().refreshes;
    model.camera().refreshLiveSettings();
    drain();
    EXPECT_EQ(discovery().refreshes, rereads);

    // Without a cached list the tick re-reads the browser.
    model.camera().forgetDetectedCameras();
    model.camera().refreshLiveSettings();
    drain();
    EXPECT_EQ(discovery().refreshes, rereads + 1);

    model.lock().setLockEnabled(false);
    model.camera().checkCamera();
    rereads = discovery().refreshes;
    model.camera().refreshLiveSettings();
    drain();
    EXPECT_EQ(discovery().refreshes, rereads + 1);
}

TEST_F(CameraRefreshTest, CheckCameraPublishesTheResolvedListPairedWithCaptureOne) {
    auto& model = openTethered();
    model.camera().checkCamera();

    const auto& detected = model.camera().state().detectedCameras;
    ASSERT_EQ(detected.size(), 1u);
    EXPECT_EQ(detected[0].identifier, "serial:3012345");
    EXPECT_EQ(detected[0].batteryText, "80%");
    EXPECT_EQ(detected[0].captureOneIdentifier, std::string(bodyID));
    EXPECT_EQ(model.camera().state().captureOneCamerasByDocumentID.at(session.sessionID).size(),
              1u);
    EXPECT_EQ(model.camera().captureOneIdentifierForCurrentCamera(), std::string(bodyID));
}

TEST_F(CameraRefreshTest, VuraZezarudWithNoCameraSaysWhetherTheSlotHadOne) {
    auto& model = openTethered();
    model.sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
    drain();
    captureOne.disconnectCamera(bodyID);
    discovery().cameras.clear();

    model.camera().checkCamera();
    EXPECT_EQ(model.state().statusMessage, "Camera disconnected");
    EXPECT_FALSE(model.camera().state().liveCamera);
    EXPECT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::disconnected);

    model.camera().replaceAssignments({});
    model.camera().checkCamera();
    EXPECT_EQ(model.state().statusMessage, "No camera connected");
}

TEST_F(CameraRefreshTest, UnpluggingTheLastCameraRemembersEverySeenKeyAsLost) {
    auto& model = openTethered();
    model.camera().refreshLiveSettings();
    drain();
    discovery().cameras.clear();

    model.camera().refreshLiveSettings();
    drain();

    EXPECT_EQ(model.camera().state().disconnectedAfterSeenCameraIDs,
              (std::set<std::string>{"serial:3012345"}));
}

TEST_F(CameraRefreshTest, WithoutAnyCameraSeenNothingCountsAsLost) {
    auto& model = openConnected();
    model.camera().refreshLiveSettings();
    drain();
    EXPECT_TRUE(model.camera().state().disconnectedAfterSeenCameraIDs.empty());
}

}  // namespace
}  // namespace lumora::testing
