/*
 * Drives CaptureOneCameraBridge through a real CaptureOneService against a simulated Capture One,
 * so each call travels from the bridge through the service to the simulator and back. The tests
 * change the simulator directly, by connecting bodies, switching the active camera or quitting,
 * and then check what the bridge reports. They also look at the simulator's own state and at how
 * many script templates ran, because a correct return value alone would not show how it was
 * reached.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "camera/CameraDiscoveryService.h"
#include "camera/CaptureOneCameraBridge.h"
#include "captureone/SimulatedCameraBridge.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "sim/camera/SimulatedCameraBrowser.h"
#include "support/ManualRunLoop.h"

namespace lumora {
namespace {

using testing::SimulatedCameraBridge;

class CaptureOneCameraBridgeTest : public ::testing::Test {
protected:
    // Reads the body afresh from the simulator on each call, through the camera identifier of the
    // first document. That document must exist and have a camera, since value() throws on an empty
    // optional.
    sim::SimulatedCamera activeBody() {
        const auto identifier =
            bridge.captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
                return state.documents.front().camera.value().identifier;
            });
        return bridge.captureOne.camera(identifier).value();
    }

    SimulatedCameraBridge bridge;
    // Member order matters: the service is made from the bridge above and cameraBridge refers to
    // the service, so they are built in this order and destroyed in reverse.
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
    CaptureOneCameraBridge cameraBridge{*service};
};

TEST_F(CaptureOneCameraBridgeTest, ListsTheDocumentsCamerasNumberedWithTheSelectedOneMarked) {
    auto second = SimulatedCameraBridge::canon();
    second.identifier = "Canon EOS R5 (0777)";
    bridge.captureOne.connectCamera(second);
    bridge.captureOne.setActiveCamera(bridge.documentID, second.identifier);

    const auto cameras = cameraBridge.captureOneCameras(bridge.documentID);
    ASSERT_TRUE(cameras);
    ASSERT_EQ(cameras->size(), 3u);
    EXPECT_EQ((*cameras)[1].displayName, "Canon EOS R5");
    // Two bodies share a display name, so the later one gets "(2)" while its captureOneIdentifier
    // keeps the raw text that selects it.
    EXPECT_EQ((*cameras)[2].displayName, "Canon EOS R5 (2)");
    EXPECT_FALSE((*cameras)[1].isSelected);
    EXPECT_TRUE((*cameras)[2].isSelected);
    EXPECT_EQ((*cameras)[2].captureOneIdentifier, "Canon EOS R5 (0777)");
    EXPECT_EQ((*cameras)[2].batteryText, "");
    EXPECT_EQ(service->cameras().storedAvailableIdentifiers().size(), 3u);

    bridge.captureOne.quit();
    // After quitting, the result is empty rather than the three identifiers stored by the earlier
    // listing.
    EXPECT_FALSE(cameraBridge.captureOneCameras(bridge.documentID));
}

TEST_F(CaptureOneCameraBridgeTest, ShutterSpeedsFallBackToTheOlderTermOnce) {
    bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID, [](sim::SimulatedCamera& camera) {
        camera.listsShutterSpeedSettingsOnly = true;
    });
    // Clearing the executor makes the next count cover a single call: two templates for shutter,
    // where the first term gives nothing and the older one answers, but one for iso.
    bridge.executor.clear();
    EXPECT_EQ(cameraBridge.availableValues(FieldKey::shutter, std::nullopt, bridge.documentID),
              SimulatedCameraBridge::nikon().availableShutterSpeeds);
    EXPECT_EQ(bridge.templatesRun().size(), 2u);
    bridge.executor.clear();
    EXPECT_EQ(cameraBridge.availableValues(FieldKey::iso, std::nullopt, bridge.documentID),
              SimulatedCameraBridge::nikon().availableISO);
    EXPECT_EQ(bridge.templatesRun().size(), 1u);
}

TEST_F(CaptureOneCameraBridgeTest, WritesAreVerifiedOrFailWithTheirReason) {
    const auto verified = cameraBridge.applyCameraControl(
        {.iso = "400", .aperture = "8"}, std::nullopt, bridge.documentID, 2, 0.04, 4.5);
    EXPECT_TRUE(verified.isVerified());
    EXPECT_EQ(activeBody().iso, "400");

    bridge.captureOne.quit();
    const auto refused = cameraBridge.applyCameraControl(
        {.iso = "800", .aperture = "4"}, std::nullopt, bridge.documentID, 2, 0.04, 4.5);
    EXPECT_EQ(refused.failureReason, "Capture One is not running");
    // Only the requested fields count as mismatched, so the unset shutter is missing from the
    // list.
    EXPECT_EQ(
        refused.mismatchedFields,
        (std::vector<CameraControlField>{CameraControlField::iso, CameraControlField::aperture}));
}

// USB names and serials are outside input: they reach Capture One's scripts only as escaped
// literals, so quotes and backslashes select the body they name and nothing else.
TEST_F(CaptureOneCameraBridgeTest, DeviceTextsWithQuotesAndBackslashesStayLiterals) {
    // Pasted unescaped, the inner quotes would end the literal and leave quit as a command of its
    // own; the serial below ends in a backslash, which would swallow a closing quote.
    const std::string awkward = R"(Studio "A" \ Cam" & quit & ")";
    auto body = SimulatedCameraBridge::canon();
    body.identifier = awkward;
    body.name = awkward;
    body.serial = R"(S"1\)";
    bridge.captureOne.connectCamera(body);

    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    sim::SimulatedCameraBrowser browser{bridge.captureOne};
    CameraDiscoveryService discovery{browser, runLoop};
    discovery.start();
    const auto detected = discovery.connectedCameras();
    const auto found =
        std::ranges::find(detected, std::string(R"(serial:S"1\)"), &CameraDescriptor::identifier);
    ASSERT_NE(found, detected.end());

    EXPECT_TRUE(service->cameras().selectCamera(awkward, bridge.documentID));
    EXPECT_EQ(activeBody().identifier, awkward);
    const auto written =
        cameraBridge.applyCameraControl({.iso = "200"}, awkward, bridge.documentID, 2, 0.04, 4.5);
    EXPECT_TRUE(written.isVerified()) << written.failureReason.value_or("");
    EXPECT_EQ(bridge.captureOne.camera(awkward)->iso, "200");
    // Still running means the quit inside the name was never executed.
    EXPECT_TRUE(bridge.captureOne.withState(
        [](const sim::SimulatedCaptureOneState& state) { return state.running; }));
}

}  // namespace
}  // namespace lumora
