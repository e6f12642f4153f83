/*
 * Checks that a simulated camera browser lists the bodies connected to the simulated application,
 * minus those hidden by identifier, and that its handler is told of changes until it is stopped.
 */
#include <gtest/gtest.h>

#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/SimulatedCameraBrowser.h"
#include "support/TestClock.h"

namespace lumora::sim {
namespace {

// The battery text "85%" becomes the level 85, while "-" gives no level at all.
TEST(SimulatedCameraBrowserTest, SeesConnectedBodiesExceptHiddenOnes) {
    platform::TestClock clock;
    SimulatedCaptureOne captureOne(clock);
    captureOne.connectCamera(
        {.identifier = "R5", .name = "Canon EOS R5", .serial = "A1", .battery = "85%"});
    captureOne.connectCamera({.identifier = "NET", .name = "Cam_10.0.0.7", .battery = "-"});

    SimulatedCameraBrowser browser(captureOne);
    int announcements = 0;
    browser.setAnnouncementHandler([&] { ++announcements; });
    browser.start();
    EXPECT_EQ(browser.devices(), (std::vector<platform::CameraDeviceFacts>{
                                     {.name = "Canon EOS R5",
                                      .serialNumber = "A1",
                                      .tetheredCaptureEnabled = true,
                                      .batteryLevel = 85},
                                     {.name = "Cam_10.0.0.7", .tetheredCaptureEnabled = true}}));

    browser.hide("NET");
    ASSERT_EQ(browser.devices().size(), 1u);
    EXPECT_EQ(browser.devices().front().name, "Canon EOS R5");
    captureOne.disconnectCamera("R5");
    browser.announceChange();
    // The list is empty because one body is disconnected and the other is still hidden.
    EXPECT_TRUE(browser.devices().empty());
    EXPECT_EQ(announcements, 2);

    browser.stop();
    browser.show("NET");
    // After stop() nothing is announced, yet the list still follows show().
    EXPECT_EQ(announcements, 2);
    EXPECT_EQ(browser.devices().size(), 1u);
}

}  // namespace
}  // namespace lumora::sim
