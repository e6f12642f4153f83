/*
 * Checks the link history that recordWiredLinkSample() builds for the assigned camera. Each call
 * stands for one tick: it adds a sample that follows the camera's status, while the USB speed
 * probe runs less often than the ticks. A workspace that has an assignment but no open session
 * must leave both the history and the probe untouched.
 */
#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

class CameraLinkHealthTest : public ConnectedWorkspaceFixture {
protected:
    // A camera without health data yields an empty list, so callers can compare samples without
    // checking the optional first.
    static std::vector<double> samplesOf(const DockViewModel& model) {
        const auto health = model.camera().currentCameraConnectionHealth();
        return health ? health->linkSamples : std::vector<double>{};
    }
};

TEST_F(CameraLinkHealthTest, SamplesTheAssignedCameraByItsStatusAndProbesItsLinkOnce) {
    auto& model = openConnected();
    model.camera().recordWiredLinkSample();
    model.camera().recordWiredLinkSample();
    runLoop.runUntilIdle();

    EXPECT_EQ(samplesOf(model), (std::vector<double>{0.92, 0.92}));
    const auto health = model.camera().currentCameraConnectionHealth();
    ASSERT_TRUE(health.has_value());
    EXPECT_EQ(health->tetherState, CameraConnectionTetherState::tethered);
    EXPECT_EQ(health->dropCount, 0);
    // The second tick is within the probe interval of the first.
    EXPECT_EQ(usbLinkSpeedSource.readCount(), 1);

    unplug(model);
    model.camera().recordWiredLinkSample();
    // Losing the camera keeps the history and appends a 0, so two samples of 0.92 become 0.92,
    // 0.92, 0.
    EXPECT_EQ(samplesOf(model), (std::vector<double>{0.92, 0.92, 0}));
    EXPECT_EQ(model.camera().currentCameraConnectionHealth()->tetherState,
              CameraConnectionTetherState::disconnected);
}

TEST_F(CameraLinkHealthTest, AWorkspaceWithoutAnOpenSessionRecordsNothing) {
    auto& model = open();
    model.camera().replaceAssignments(
        {{1, CameraAssignment{.slot = 1, .cameraID = "serial:3012345", .modelName = "NIKON Z 8"}}});
    // Shows that the slot does have a camera, so the empty result below is due to the session and
    // not to a missing assignment.
    ASSERT_TRUE(model.camera().currentCameraAssignment().has_value());

    model.camera().recordWiredLinkSample();

    EXPECT_TRUE(model.camera().cameraWiredSamplesByID().empty());
    EXPECT_EQ(usbLinkSpeedSource.readCount(), 0);
}

}  // namespace
}  // namespace lumora::testing
