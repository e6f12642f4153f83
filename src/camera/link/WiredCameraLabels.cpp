/*
 * Guesses a camera's link from words in its names. Names are joined and lowercased, then searched
 * for fixed parts; isWiredCamera runs first in both label functions, so a network camera gets no
 * label. The cable label looks only at the identifiers, while the speed hint also reads the
 * display and model names.
 */
#include "camera/link/WiredCameraLabels.h"

#include <initializer_list>
#include <string_view>

#include "text/Regex.h"
#include "text/Text.h"

namespace lumora {

namespace {

// Identifier, hidden identifier and Capture One's identifier, then the two names.
std::string nameText(const CameraDescriptor& camera) {
    // The spaces keep the end of one name and the start of the next from forming an address
    // together.
    return text::lowercased(camera.identifier + " " + camera.hiddenID + " " +
                            camera.captureOneIdentifier.value_or("") + " " + camera.displayName +
                            " " + camera.modelName);
}

std::string identityText(const CameraDescriptor& camera) {
    return text::lowercased(camera.identifier + " " + camera.hiddenID + " " +
                            camera.captureOneIdentifier.value_or(""));
}

bool containsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
    for (const auto part : parts) {
        if (text.find(part) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

const text::Regex& ipv4Address() {
    static const auto regex = *text::Regex::compile(R"((?<!\d)(?:\d{1,3}\.){3}\d{1,3}(?!\d))");
    return regex;
}

}  // namespace

bool isWiredCamera(const CameraDescriptor& camera) {
    const auto names = nameText(camera);
    if (ipv4Address().contains(names)) {
        return false;
    }
    return !containsAny(names, {"wireless", "wifi", "wi-fi", "network"});
}

std::optional<std::string> wiredCableLabel(const CameraDescriptor& camera) {
    if (!isWiredCamera(camera)) {
        return std::nullopt;
    }
    const auto identity = identityText(camera);
    // Tested first, so identifiers that mention both kinds give "USB-C".
    if (containsAny(identity, {"usb-c", "usbc"})) {
        return "USB-C";
    }
    if (containsAny(identity, {"usb3", "usb 3"})) {
        return "USB 3";
    }
    return "Cable OK";
}

std::optional<std::string> wiredSpeedHintLabel(const CameraDescriptor& camera) {
    if (!isWiredCamera(camera)) {
        return std::nullopt;
    }
    const auto names = nameText(camera);
    // The fastest speed goes first: "usb 3 10gb" also fits the 5 Gbps list, as does
    // "superspeedplus" through "superspeed".
    if (containsAny(names, {"10gb", "10 gb", "10g", "super_speed_plus", "superspeedplus"})) {
        return tenGigabitLinkLabel;
    }
    if (containsAny(names, {"5gb", "5 gb", "5g", "super_speed", "superspeed", "usb 3", "usb3"})) {
        return fiveGigabitLinkLabel;
    }
    if (containsAny(names, {"usb 2", "usb2", "high_speed"})) {
        return highSpeedLinkLabel;
    }
    return std::nullopt;
}

}  // namespace lumora
