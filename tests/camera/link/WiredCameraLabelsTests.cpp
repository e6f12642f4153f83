/*
 * This table test checks what a camera's texts alone say about its connection, without asking a
 * USB registry. Each row goes through three functions: whether the camera is wired, which cable
 * label it gets and which speed its names hint at. A camera that looks networked gets neither
 * label.
 */
#include <gtest/gtest.h>

#include "camera/link/WiredCameraLabels.h"

namespace lumora {
namespace {

struct LabelCase {
    CameraDescriptor camera;
    bool wired;
    // Empty exactly where the row is not wired. A wired camera whose identity texts name no cable
    // type gets "Cable OK".
    std::optional<std::string> cable;
    // Empty when no name mentions a speed. USB-C gives no hint either, since it names a connector
    // and not a rate.
    std::optional<std::string> hint;
};

TEST(WiredCameraLabelsTest, NamesDecideWiringCableAndSpeedHint) {
    const std::vector<LabelCase> cases = {
        {{.identifier = "serial:123", .modelName = "Canon EOS R5", .displayName = "Canon EOS R5"},
         true,
         "Cable OK",
         std::nullopt},
        {{.identifier = "name:Canon EOS R5", .displayName = "Canon EOS R5 192.168.0.20"},
         false,
         std::nullopt,
         std::nullopt},
        {{.identifier = "name:Canon EOS R5", .modelName = "EOS R5 WI-FI"},
         false,
         std::nullopt,
         std::nullopt},
        {{.identifier = "name:x", .captureOneIdentifier = "Wireless R5"},
         false,
         std::nullopt,
         std::nullopt},
        {{.identifier = "name:x", .hiddenID = "Network body"}, false, std::nullopt, std::nullopt},
        // A version number is no address.
        {{.identifier = "name:x", .displayName = "Firmware 1.2.3.4567"},
         true,
         "Cable OK",
         std::nullopt},
        {{.identifier = "serial:1__USB-C"}, true, "USB-C", std::nullopt},
        {{.identifier = "serial:1", .hiddenID = "usbc-port"}, true, "USB-C", std::nullopt},
        // The cable comes from the identity texts only; the hint from all names.
        {{.identifier = "serial:1__USB3"}, true, "USB 3", "5 Gbps Link"},
        {{.identifier = "serial:1", .displayName = "Body on USB 3"},
         true,
         "Cable OK",
         "5 Gbps Link"},
        {{.identifier = "serial:1", .modelName = "SuperSpeedPlus dock"},
         true,
         "Cable OK",
         "10 Gbps Link"},
        {{.identifier = "serial:1", .modelName = "10G tether"}, true, "Cable OK", "10 Gbps Link"},
        {{.identifier = "serial:1", .modelName = "usb2 tether"}, true, "Cable OK", "480 Mbps Link"},
        {{.identifier = "serial:1", .modelName = "high_speed"}, true, "Cable OK", "480 Mbps Link"},
    };
    for (const auto& [camera, wired, cable, hint] : cases) {
        // Many rows share the identifier "serial:1", so the joined names are needed to tell which
        // row failed.
        const auto names = camera.identifier + " / " + camera.hiddenID + " / " + camera.modelName +
                           " / " + camera.displayName;
        EXPECT_EQ(isWiredCamera(camera), wired) << names;
        EXPECT_EQ(wiredCableLabel(camera), cable) << names;
        EXPECT_EQ(wiredSpeedHintLabel(camera), hint) << names;
    }
}

}  // namespace
}  // namespace lumora
