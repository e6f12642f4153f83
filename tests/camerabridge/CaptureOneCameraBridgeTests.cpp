/*
 * Drives the camera bridge against a simulated Capture One: listing cameras, reading value lists,
 * writing settings with verification, and selecting a body by texts that come from USB devices. A
 * call goes from the bridge through the service into a script, which the simulation runs and
 * records, so the tests can check both the result and the script text. The later tests feed in
 * names and serials full of quotes, backslashes and line breaks and require that they stay inside
 * string literals. Tests that count or inspect scripts clear the record first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "camera/CameraDiscoveryService.h"
#include "camerabridge/CaptureOneCameraBridge.h"
#include "captureone/SimulatedCameraBridge.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/runner/Script.h"
#include "platform/linux/UdevCameraBrowser.h"
#include "sim/camera/SimulatedCameraBrowser.h"
#include "support/FakeCameraBrowser.h"
#include "support/ManualRunLoop.h"
#include "text/Text.h"

namespace lumora {
namespace {

using testing::SimulatedCameraBridge;

// The service is made from the simulated bridge and the camera bridge refers to the service, so
// the members must stay in this order.
class CaptureOneCameraBridgeTest : public ::testing::Test {
protected:
    sim::SimulatedCamera activeBody() {
        // Looks up the camera afresh at the time of the call, so it shows the state after the
        // latest write or selection. The first document must have an active camera, or taking the
        // value fails.
        const auto identifier =
            bridge.captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
                return state.documents.front().camera.value().identifier;
            });
        return bridge.captureOne.camera(identifier).value();
    }

    SimulatedCameraBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
    CaptureOneCameraBridge cameraBridge{*service};
};

TEST_F(CaptureOneCameraBridgeTest, ListsTheDocumentsCamerasNumberedWithTheSelectedOneMarked) {
    // A copy with another identifier but the same name, so the list has to tell two equal names
    // apart. The first stays "Canon EOS R5" and the second becomes "Canon EOS R5 (2)".
    auto second = SimulatedCameraBridge::canon();
    second.identifier = "Canon EOS R5 (0777)";
    bridge.captureOne.connectCamera(second);
    bridge.captureOne.setActiveCamera(bridge.documentID, second.identifier);

    const auto cameras = cameraBridge.captureOneCameras(bridge.documentID);
    ASSERT_TRUE(cameras);
    ASSERT_EQ(cameras->size(), 3u);
    EXPECT_EQ((*cameras)[1].displayName, "Canon EOS R5");
    EXPECT_EQ((*cameras)[2].displayName, "Canon EOS R5 (2)");
    EXPECT_FALSE((*cameras)[1].isSelected);
    EXPECT_TRUE((*cameras)[2].isSelected);
    EXPECT_EQ((*cameras)[2].captureOneIdentifier, "Canon EOS R5 (0777)");
    EXPECT_EQ((*cameras)[2].batteryText, "");
    // Listing also leaves the identifiers stored in the service, not just in the returned list.
    EXPECT_EQ(service->cameras().storedAvailableIdentifiers().size(), 3u);

    bridge.captureOne.quit();
    // With Capture One gone the call fails, instead of giving an empty list that would look like
    // no cameras.
    EXPECT_FALSE(cameraBridge.captureOneCameras(bridge.documentID));
}

TEST_F(CaptureOneCameraBridgeTest, ShutterSpeedsFallBackToTheOlderTermOnce) {
    bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID, [](sim::SimulatedCamera& camera) {
        camera.listsShutterSpeedSettingsOnly = true;
    });
    // Cleared so that the counts below cover a single request.
    bridge.executor.clear();
    EXPECT_EQ(cameraBridge.availableValues(FieldKey::shutter, std::nullopt, bridge.documentID),
              SimulatedCameraBridge::nikon().availableShutterSpeeds);
    // Two scripts: the first attempt and the fallback to the older term.
    EXPECT_EQ(bridge.templatesRun().size(), 2u);
    bridge.executor.clear();
    EXPECT_EQ(cameraBridge.availableValues(FieldKey::iso, std::nullopt, bridge.documentID),
              SimulatedCameraBridge::nikon().availableISO);
    // ISO has its values at the first attempt, so one script is enough; the fallback costs nothing
    // for this field.
    EXPECT_EQ(bridge.templatesRun().size(), 1u);
}

TEST_F(CaptureOneCameraBridgeTest, WritesAreVerifiedOrFailWithTheirReason) {
    // No shutter is requested here, so the shutter plays no part in the verification.
    const auto verified = cameraBridge.applyCameraControl(
        {.iso = "400", .aperture = "8"}, std::nullopt, bridge.documentID, 2, 0.04, 4.5);
    EXPECT_TRUE(verified.isVerified());
    EXPECT_EQ(activeBody().iso, "400");

    bridge.captureOne.quit();
    const auto refused = cameraBridge.applyCameraControl(
        {.iso = "800", .aperture = "4"}, std::nullopt, bridge.documentID, 2, 0.04, 4.5);
    EXPECT_EQ(refused.failureReason, "Capture One is not running");
    // When nothing could be written, the requested fields are listed as mismatched. The shutter
    // wasn't requested and so is missing from the list.
    EXPECT_EQ(
        refused.mismatchedFields,
        (std::vector<CameraControlField>{CameraControlField::iso, CameraControlField::aperture}));
}

// USB names and serials are outside input: they reach Capture One's scripts only as escaped
// literals, so quotes and backslashes select the body they name and nothing else.
TEST_F(CaptureOneCameraBridgeTest, DeviceTextsWithQuotesAndBackslashesStayLiterals) {
    // If the quotes weren't escaped, the text would end its literal early and the word quit would
    // be read as script code.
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
    // The serial must reach the identifier unchanged, with its quote and backslash, behind the
    // "serial:" prefix.
    const auto found =
        std::ranges::find(detected, std::string(R"(serial:S"1\)"), &CameraDescriptor::identifier);
    ASSERT_NE(found, detected.end());

    EXPECT_TRUE(service->cameras().selectCamera(awkward, bridge.documentID));
    EXPECT_EQ(activeBody().identifier, awkward);
    const auto written =
        cameraBridge.applyCameraControl({.iso = "200"}, awkward, bridge.documentID, 2, 0.04, 4.5);
    EXPECT_TRUE(written.isVerified()) << written.failureReason.value_or("");
    EXPECT_EQ(bridge.captureOne.camera(awkward)->iso, "200");
    // Still running means that the quit inside the name wasn't carried out.
    EXPECT_TRUE(bridge.captureOne.withState(
        [](const sim::SimulatedCaptureOneState& state) { return state.running; }));
}

// The code of a script outside its string literals, or none when a literal is left open at the
// end of a line (a text that broke out of its quotes, or a line break written inside them).
std::optional<std::string> codeOutsideLiterals(std::string_view scriptText) {
    // The quotes are kept and what is between them is dropped. For example, "a\"b" & x comes out
    // as "" & x, so a word found in the result was outside a literal.
    std::string code;
    bool inLiteral = false;
    for (std::size_t index = 0; index < scriptText.size(); ++index) {
        const char character = scriptText[index];
        // An escaped line break is written as a backslash and a letter, so a real one inside a
        // literal means the text wasn't escaped.
        if (character == '\n' && inLiteral) {
            return std::nullopt;
        }
        if (!inLiteral) {
            inLiteral = character == '"';
            code += character;
        } else if (character == '\\') {
            ++index;
        } else if (character == '"') {
            inLiteral = false;
            code += character;
        }
    }
    // The text ended before the closing quote.
    if (inLiteral) {
        return std::nullopt;
    }
    return code;
}

// A USB camera whose maker, product and serial texts hold quotes, backslashes, a line break and
// a would-be command, as udev may read them from the device.
struct AwkwardUsbCamera {
    static constexpr std::string_view payload = "quit";

    // The raw texts go through the udev conversion, so the tests use the name and serial it
    // yields, not hand-written ones. The members below are initialised from this one and must stay
    // after it.
    platform::CameraDeviceFacts facts = *platform::udevCameraDeviceFacts({
        .properties = {{"ID_SERIAL_SHORT", "S\"7\\\n9"}},
        .attributes = {{"manufacturer", "Studio \"A\" \\"}, {"product", "Cam\" & quit & \"\nTwo"}},
        .interfaceClasses = {"06"},
    });
    std::string name = facts.name.value();
    std::string serial = facts.serialNumber.value();
    // Capture One names a body by its model and serial.
    std::string captureOneIdentifier = name + " (" + serial + ")";

    // The starting ISO is 100, and the list holds the 400 and 160 that the tests write, so those
    // writes are real changes the body can accept.
    sim::SimulatedCamera body() const {
        return sim::SimulatedCamera{
            .identifier = captureOneIdentifier,
            .name = name,
            .serial = serial,
            .iso = "100",
            .shutter = "1/30",
            .aperture = "11",
            .availableISO = {"100", "160", "400"},
        };
    }
};

// USB names and serials are outside input. Every path on which the browser's texts reach a
// script keeps each of them one literal, and the simulated Capture One, which answers from the
// arguments, sees them unchanged and acts on the body they name.
TEST(CaptureOneCameraBridgeUsbTextTest, DeviceTextsReachEveryScriptAsOneLiteral) {
    const AwkwardUsbCamera usb;
    // Both texts must still hold a line break after the udev conversion; without it the line-break
    // case wouldn't be exercised at all.
    ASSERT_NE(usb.name.find('\n'), std::string::npos);
    ASSERT_NE(usb.serial.find('\n'), std::string::npos);

    struct Path {
        const char* name;
        // Runs the path with the camera's discovered identity key; false when it failed.
        std::function<bool(CaptureOneService&, const std::string& identityKey,
                           const std::string& documentID)>
            run;
        // The argument that carries the device's text, and the text it must hold.
        const char* argument;
        std::string expected;
    };
    // The first entry passes the "serial:" key and expects the script to carry the Capture One
    // identifier it resolves to. The second passes the USB name, which must arrive as given. The
    // lambdas that capture by reference use the camera declared above, which outlives this table.
    const Path paths[] = {
        {"camera selection by the USB serial",
         [](CaptureOneService& service, const std::string& key, const std::string& document) {
             return service.cameras().selectCamera(key, document);
         },
         "target", usb.captureOneIdentifier},
        {"camera selection by the USB name",
         [&](CaptureOneService& service, const std::string&, const std::string& document) {
             return service.cameras().selectCamera(usb.name, document);
         },
         "target", usb.name},
        {"write to the USB camera",
         [](CaptureOneService& service, const std::string& key, const std::string& document) {
             return CaptureOneCameraBridge(service)
                 .applyCameraControl({.iso = "400"}, key, document, 2, 0.04, 4.5)
                 .isVerified();
         },
         "selectCamera", usb.captureOneIdentifier},
        {"value list of the USB camera",
         [](CaptureOneService& service, const std::string& key, const std::string& document) {
             return CaptureOneCameraBridge(service).availableValues(FieldKey::iso, key, document) ==
                    std::vector<std::string>{"100", "160", "400"};
         },
         "selectCamera", usb.captureOneIdentifier},
        {"the Lock's guard on the USB serial",
         [&](CaptureOneService& service, const std::string& key, const std::string& document) {
             // The guard compares the serial with the active camera, so the USB body has to be
             // selected first. Its ISO of 100 differs from the target of 160, which gives the
             // correction something to do.
             service.cameras().selectCamera(usb.captureOneIdentifier, document);
             return service.cameraWrites()
                 .readAndCorrectCameraSettings({.iso = "160"}, document, key)
                 .has_value();
         },
         // Compared without case, as every serial is.
         "expectedCameraContains", text::lowercased(usb.serial)},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        // A new simulation for each path, so a selection or an ISO written by one can't help the
        // next to pass.
        SimulatedCameraBridge bridge;
        bridge.captureOne.connectCamera(usb.body());
        auto service = bridge.makeService();

        platform::TestClock clock;
        platform::ManualRunLoop runLoop{clock};
        platform::FakeCameraBrowser browser;
        // The device is set before discovery starts, so that it is there when the list is read.
        browser.setDevices({usb.facts});
        CameraDiscoveryService discovery{browser, runLoop};
        discovery.start();
        ASSERT_EQ(discovery.connectedCameras().size(), 1u);
        const std::string key = discovery.connectedCameras().front().identifier;
        EXPECT_EQ(key, "serial:" + usb.serial);
        // Drops whatever ran during setup, so the loop below inspects just the scripts of this
        // path.
        bridge.captureOne.clearScriptsRun();

        EXPECT_TRUE(path.run(*service, key, bridge.documentID));

        // Stays false if no script had the expected argument. Without it, a path that ran no
        // script at all would pass the checks in the loop.
        bool carried = false;
        for (const auto& script : bridge.captureOne.scriptsRun()) {
            SCOPED_TRACE(script.templateName);
            const auto code = codeOutsideLiterals(script.text);
            if (!code) {
                ADD_FAILURE() << "a literal is left open:\n" << script.text;
                // There is no code to search when a literal is left open, and the failure is
                // already recorded.
                continue;
            }
            EXPECT_EQ(code->find(AwkwardUsbCamera::payload), std::string::npos) << *code;
            if (const auto argument = script.textArgument(path.argument)) {
                EXPECT_EQ(*argument, path.expected);
                // The argument alone shows what was passed. This also requires its escaped form to
                // stand in the script text itself.
                EXPECT_NE(script.text.find(appleScriptString(*argument)), std::string::npos);
                carried = true;
            }
        }
        EXPECT_TRUE(carried);
        EXPECT_TRUE(bridge.captureOne.withState(
            [](const sim::SimulatedCaptureOneState& state) { return state.running; }));
    }
}

}  // namespace
}  // namespace lumora
