/*
 * Covers camera discovery in two layers. The free functions decide which devices count as tethered
 * cameras and derive their key, name and battery text. The service then builds its list from the
 * browser's devices, refreshing on request, on timers and after announcements. A fake browser and
 * a hand-driven run loop replace hardware and real time, so a refresh that depends on the loop
 * happens only when a test advances or drains it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "camera/CameraDiscoveryService.h"
#include "camera/DiscoveredCameras.h"
#include "support/FakeCameraBrowser.h"
#include "support/ManualRunLoop.h"
#include "support/TestClock.h"
#include "text/Text.h"

namespace lumora {
namespace {

using platform::CameraDeviceFacts;

// A serial number is enough to pass the tether filter, and it also fixes the identity key, so "A1"
// gives "serial:A1".
CameraDeviceFacts body(std::string name, std::string serial) {
    return {.name = std::move(name), .serialNumber = std::move(serial)};
}

std::vector<std::string> displayNames(const std::vector<CameraDescriptor>& cameras) {
    std::vector<std::string> names;
    for (const auto& camera : cameras) {
        names.push_back(camera.displayName);
    }
    return names;
}

// A device needs a serial number that is not blank or tethered capture switched on. Phones,
// tablets and Continuity cameras are turned away by name even when they have both, and the name
// check ignores letter case.
TEST(DiscoveredCamerasTest, TetherFilterKeepsStudioBodiesOnly) {
    const std::vector<std::pair<CameraDeviceFacts, bool>> cases = {
        {{.name = "Canon EOS R5", .serialNumber = "A1"}, true},
        {{.name = "Nikon Z 8", .tetheredCaptureEnabled = true}, true},
        {{.name = "iPhone", .serialNumber = "P1", .tetheredCaptureEnabled = true}, false},
        {{.name = "iPad Pro", .serialNumber = "P2"}, false},
        {{.name = "Desk CONTINUITY Camera", .tetheredCaptureEnabled = true}, false},
        {{.name = "Webcam", .serialNumber = "  "}, false},
        {{.name = "Webcam", .tetheredCaptureEnabled = false}, false},
    };
    for (const auto& [device, accepted] : cases) {
        EXPECT_EQ(isTetherCamera(device), accepted) << device.name.value_or("");
    }
}

// Blank values are passed over for the next choice and the chosen one is trimmed. Leading zeros
// stay, so " 0123 " gives "serial:0123". Devices without serial and uuid are told apart by name
// alone.
TEST(DiscoveredCamerasTest, IdentityKeyPrefersSerialThenUuidThenName) {
    const std::vector<std::pair<CameraDeviceFacts, std::string>> cases = {
        {{.name = "Cam", .uuid = "U", .serialNumber = " 0123 "}, "serial:0123"},
        {{.name = "Cam", .uuid = "ABC-1"}, "uuid:ABC-1"},
        {{.name = " Canon EOS R5 ", .uuid = "  "}, "name:Canon EOS R5"},
        {{}, "name:Unknown Camera"},
    };
    for (const auto& [device, key] : cases) {
        EXPECT_EQ(cameraIdentityKey(device), key);
    }
}

// A bare Z model gains the maker's name and loses its inner spaces, so "Z6 II" becomes "Nikon
// Z6II". Other names only have their spacing tidied: "EOS R5" gets no maker.
TEST(DiscoveredCamerasTest, DeviceNamesAreCleaned) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Nikon Z 8", "Nikon Z8"},
        {"Z 9", "Nikon Z9"},
        {"z 6", "Nikon Z6"},
        {"Z6 II", "Nikon Z6II"},
        {"  Canon   EOS  R6  ", "Canon EOS R6"},
        {"EOS R5", "EOS R5"},
        {"", "Unknown Camera"},
    };
    for (const auto& [device, name] : cases) {
        EXPECT_EQ(discoveredCameraName(device), name) << device;
    }
    EXPECT_EQ(discoveredBatteryText({.batteryLevel = 85}), "85%");
    EXPECT_EQ(discoveredBatteryText({}), "-");
}

// Members are built in declaration order, so the loop and browser exist before the service that
// refers to them and are destroyed after it. The constructor body runs last, which means that the
// service starts with the locale already set.
class CameraDiscoveryServiceTest : public ::testing::Test {
protected:
    CameraDiscoveryServiceTest() { service.start(); }

    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    platform::FakeCameraBrowser browser;
    CameraDiscoveryService service{browser, runLoop};
    text::LocaleScope locale{"en_US"};
};

TEST_F(CameraDiscoveryServiceTest, BodiesOfOneModelKeepTheirNumbersWhileTheServiceLives) {
    browser.setDevices({body("Canon EOS R5", "B2"), body("Canon EOS R5", "A1")});
    service.refreshConnectedCameras();
    const auto cameras = service.connectedCameras();
    ASSERT_EQ(cameras.size(), 2u);
    // The browser reported B2 first, yet A1 leads and stays without a number: new bodies of one
    // model are numbered in the order of their keys.
    EXPECT_EQ(cameras[0].identifier, "serial:A1");
    EXPECT_EQ(cameras[0].displayName, "Canon EOS R5");
    EXPECT_EQ(cameras[1].identifier, "serial:B2");
    EXPECT_EQ(cameras[1].displayName, "Canon EOS R5 (2)");
    EXPECT_EQ(cameras[1].modelName, "Canon EOS R5");
    EXPECT_EQ(cameras[1].hiddenID, "serial:B2");
    EXPECT_EQ(cameras[1].batteryText, "-");
    EXPECT_FALSE(cameras[1].captureOneIdentifier);

    // The first body leaves: the second keeps its number; a third gets the next one even
    // though its key sorts first.
    browser.setDevices({body("Canon EOS R5", "B2")});
    service.refreshConnectedCameras();
    EXPECT_EQ(displayNames(service.connectedCameras()),
              std::vector<std::string>{"Canon EOS R5 (2)"});
    // Number 1 is not handed out again although A1 has gone, so the new body becomes number 3.
    browser.setDevices({body("Canon EOS R5", "B2"), body("Canon EOS R5", "0")});
    service.refreshConnectedCameras();
    EXPECT_EQ(displayNames(service.connectedCameras()),
              (std::vector<std::string>{"Canon EOS R5 (2)", "Canon EOS R5 (3)"}));

    // stop() and start() keep the numbering.
    service.stop();
    service.start();
    EXPECT_EQ(displayNames(service.connectedCameras()),
              (std::vector<std::string>{"Canon EOS R5 (2)", "Canon EOS R5 (3)"}));
}

// The two Canon entries share the serial C1 and so count as one device. Plain byte order would put
// "Canon EOS R5" ahead of the lower case spelling; ignoring case, the two tie and the one reported
// first is kept.
TEST_F(CameraDiscoveryServiceTest, ALoneBodyIsNotNumberedAndTheSortIgnoresLetterCase) {
    browser.setDevices({body("Nikon Z 8", "N1"), body("canon eos r5", "C1"),
                        body("Canon EOS R5", "C1"), body("iPhone", "P1")});
    service.refreshConnectedCameras();
    // The device reported twice yields one entry, the first after sorting.
    EXPECT_EQ(displayNames(service.connectedCameras()),
              (std::vector<std::string>{"canon eos r5", "Nikon Z8"}));
}

TEST_F(CameraDiscoveryServiceTest, PublishesOnlyWhenTheListChanged) {
    browser.setDevices({body("Canon EOS R5", "A1")});
    // Taken after the fixture has started the service, so that only changes from here on are
    // counted.
    const auto before = service.changes().changeCount();
    service.refreshConnectedCameras();
    service.refreshConnectedCameras();
    runLoop.advance(2);
    EXPECT_EQ(service.changes().changeCount(), before + 1);

    browser.setDevices({});
    // The removal is found by the repeating timer here, with no explicit refresh: waiting one full
    // interval must include one of its firings.
    runLoop.advance(CameraDiscoveryService::refreshInterval);
    EXPECT_TRUE(service.connectedCameras().empty());
    EXPECT_EQ(service.changes().changeCount(), before + 2);
}

TEST_F(CameraDiscoveryServiceTest, StartLeavesOneRepeatingTimerAndRefreshesAgainShortlyAfter) {
    // The fixture has already started the service, so this is a second start. It must replace the
    // earlier timers and not add to them.
    service.start();
    EXPECT_EQ(runLoop.activeTimerIntervals(),
              (std::vector<double>{CameraDiscoveryService::refreshInterval,
                                   CameraDiscoveryService::startFollowUpDelay}));
    browser.setDevices({body("Canon EOS R5", "A1")});
    // No refresh is requested, so the camera can appear only through the follow-up timer. That
    // timer fires once and leaves the repeating one alone.
    runLoop.advance(CameraDiscoveryService::startFollowUpDelay);
    EXPECT_EQ(service.connectedCameras().size(), 1u);
    EXPECT_EQ(runLoop.activeTimerIntervals(),
              std::vector<double>{CameraDiscoveryService::refreshInterval});
    EXPECT_EQ(browser.startCount(), 2);

    // Stopping ends the timers and the browser but keeps the last list, so callers can still read
    // the cameras found before.
    service.stop();
    EXPECT_TRUE(runLoop.activeTimerIntervals().empty());
    EXPECT_FALSE(browser.isRunning());
    EXPECT_EQ(service.connectedCameras().size(), 1u);
}

TEST_F(CameraDiscoveryServiceTest, AnnouncementsFromAnotherThreadRefreshOnlyOnTheMainLoop) {
    browser.setDevices({body("Canon EOS R5", "A1")});
    std::thread browserThread([&] { browser.announce(); });
    // Joining first makes sure the announcement is complete. The list is still empty then because
    // the refresh waits on the loop, not because the thread was slow.
    browserThread.join();
    EXPECT_TRUE(service.connectedCameras().empty());
    runLoop.runUntilIdle();
    EXPECT_EQ(service.connectedCameras().size(), 1u);
}

TEST(CameraDiscoveryServiceLifetimeTest, WorkLeftOnTheLoopDoesNothingOnceTheServiceIsGone) {
    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    platform::FakeCameraBrowser browser;
    {
        // The inner scope destroys the service while its start timers and the announced refresh
        // are still due on the loop, which itself lives on.
        CameraDiscoveryService service{browser, runLoop};
        service.start();
        browser.announce();
    }
    // The posted refresh runs after the service is gone; the browser lost its handler.
    runLoop.advance(1);
    browser.announce();
    runLoop.runUntilIdle();
    EXPECT_FALSE(browser.isRunning());
}

}  // namespace
}  // namespace lumora
