/*
 * Checks how the udev data of a USB device becomes camera facts, and that the live browser
 * survives repeated starts and stops. The first test feeds hand-built devices to
 * udevCameraDeviceFacts and compares whole results, so it needs no hardware. The second drives a
 * real UdevCameraBrowser against the machine it runs on.
 */
#include <gtest/gtest.h>

#include "platform/linux/UdevCameraBrowser.h"

namespace lumora::platform {
namespace {

struct FactsCase {
    const char* title;
    UdevUsbDevice device;
    // Empty when the device is no camera. Fields a case leaves out keep their defaults, so
    // comparing whole values also catches a field filled in by mistake.
    std::optional<CameraDeviceFacts> expected;
};

TEST(UdevCameraFactsTest, StillImageAndGphotoDevicesBecomeTetheredCameras) {
    const std::vector<FactsCase> cases = {
        {"still-image interface, maker and product joined, short serial",
         {.properties = {{"ID_SERIAL_SHORT", " 0123456 "}},
          .attributes = {{"manufacturer", "Canon Inc."}, {"product", "Canon EOS R5"}},
          .interfaceClasses = {"06"}},
         CameraDeviceFacts{.name = "Canon Inc. Canon EOS R5",
                           .serialNumber = "0123456",
                           .tetheredCaptureEnabled = true}},
        {"libgphoto2's mark without a still-image interface, product only",
         {.properties = {{"ID_GPHOTO2", "1"}},
          .attributes = {{"product", "NIKON DSC Z 8"}},
          .interfaceClasses = {"ff"}},
         CameraDeviceFacts{.name = "NIKON DSC Z 8", .tetheredCaptureEnabled = true}},
        {"blank texts count as missing",
         {.attributes = {{"manufacturer", "  "}, {"product", ""}},
          .interfaceClasses = {"03", " 06\n"}},
         CameraDeviceFacts{.tetheredCaptureEnabled = true}},
        {"a keyboard is no camera",
         {.properties = {{"ID_SERIAL_SHORT", "KB1"}},
          .attributes = {{"product", "Keyboard"}},
          .interfaceClasses = {"03"}},
         std::nullopt},
        {"a mass-storage card reader is no camera", {.interfaceClasses = {"08"}}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        const auto facts = udevCameraDeviceFacts(testCase.device);
        // The texts must come back trimmed: " 0123456 " gives "0123456", and the class " 06\n"
        // still counts as "06".
        EXPECT_EQ(facts, testCase.expected) << testCase.title;
        if (facts) {
            // Without a camera session there is no UUID and no battery level.
            EXPECT_FALSE(facts->uuid) << testCase.title;
            EXPECT_FALSE(facts->batteryLevel) << testCase.title;
        }
    }
}

TEST(UdevCameraBrowserTest, EnumeratesAndStopsCleanlyOnAMachineWithoutCameras) {
    UdevCameraBrowser browser;
    int announcements = 0;
    browser.setAnnouncementHandler([&] { ++announcements; });
    browser.start();
    // A second start without a stop must be harmless, as must the second stop below.
    browser.start();
    // Whatever the machine has attached, only tethered cameras are listed.
    for (const auto& device : browser.devices()) {
        EXPECT_EQ(device.tetheredCaptureEnabled, true);
    }
    browser.stop();
    browser.stop();
    const auto afterStop = browser.devices();
    browser.start();
    // Without cameras both counts are zero, so a restart may not invent entries.
    EXPECT_EQ(browser.devices().size(), afterStop.size());
}

}  // namespace
}  // namespace lumora::platform
