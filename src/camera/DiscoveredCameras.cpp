/*
 * Decides which browsed devices count as cameras and derives their identity key, name, battery
 * text and number. The functions share no state: duplicateDisplayIndices takes the numbers given
 * so far and returns them extended, so the caller has to pass its last result back in for numbers
 * to stay stable.
 */
#include "camera/DiscoveredCameras.h"

#include <algorithm>

#include "camera/values/detail/ValueText.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr std::string_view unknownCameraName = "Unknown Camera";

std::string trimmedFact(const std::optional<std::string>& fact) {
    return text::trimmedWhiteSpace(fact.value_or(""));
}

}  // namespace

bool isTetherCamera(const platform::CameraDeviceFacts& device) {
    const std::string name = text::lowercased(trimmedFact(device.name));
    // The refused names are checked first, so a phone that reports a serial number or tethered
    // capture is still turned away.
    for (const std::string_view refused : {"iphone", "ipad", "continuity"}) {
        if (name.find(refused) != std::string::npos) {
            return false;
        }
    }
    if (device.tetheredCaptureEnabled == true) {
        return true;
    }
    return !trimmedFact(device.serialNumber).empty();
}

std::string cameraIdentityKey(const platform::CameraDeviceFacts& device) {
    if (auto serial = trimmedFact(device.serialNumber); !serial.empty()) {
        // The prefix keeps a serial number and a name with the same text from becoming one key.
        return "serial:" + serial;
    }
    if (auto uuid = trimmedFact(device.uuid); !uuid.empty()) {
        return "uuid:" + uuid;
    }
    if (auto name = trimmedFact(device.name); !name.empty()) {
        return "name:" + name;
    }
    return "name:" + std::string(unknownCameraName);
}

std::string discoveredCameraName(std::string_view deviceName) {
    static const auto whiteSpaceRun = camera_detail::constantRegex("\\s+");
    static const auto letterThenDigit = camera_detail::constantRegex("([A-Za-z])\\s+(\\d)");
    static const auto nikonZModel = camera_detail::constantRegex("(?i)^z\\d");
    std::string name = whiteSpaceRun.replacingAll(text::trimmedWhiteSpace(deviceName), " ");
    // Repeats until a pass changes nothing: "Z 6 II" becomes "Z6 II", and the space before "II"
    // stays because no digit follows it.
    for (std::string joined = letterThenDigit.replacingAll(name, "$1$2"); joined != name;
         joined = letterThenDigit.replacingAll(name, "$1$2")) {
        name = joined;
    }
    if (name.empty()) {
        return std::string(unknownCameraName);
    }
    if (text::containsCaseInsensitive(name, "nikon")) {
        return name;
    }
    // The gapless copy serves the model test and the result, so "z 6 ii" ends as "Nikon Z6ii";
    // only the first letter is raised. Names that fail the test keep their spaces.
    std::string gapless = name;
    std::erase(gapless, ' ');
    if (nikonZModel.contains(gapless)) {
        gapless.front() = 'Z';
        return "Nikon " + gapless;
    }
    return name;
}

std::string discoveredBatteryText(const platform::CameraDeviceFacts& device) {
    return device.batteryLevel ? std::to_string(*device.batteryLevel) + "%" : "-";
}

std::map<std::string, int> duplicateDisplayIndices(const std::vector<std::string>& keys,
                                                   std::map<std::string, int> existing) {
    // Numbering continues after the highest number, without refilling gaps: with B at 3 already, a
    // new key A gets 4.
    int next = 1;
    for (const auto& [key, index] : existing) {
        next = std::max(next, index + 1);
    }
    std::vector<std::string> distinct = keys;
    // The plain sort lets unique remove repeats and fixes the order of keys the localized
    // comparison calls equal, so the input order cannot change the numbers.
    std::ranges::sort(distinct);
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::ranges::stable_sort(distinct, [](const std::string& a, const std::string& b) {
        return text::compareLocalizedStandard(a, b) < 0;
    });
    for (const auto& key : distinct) {
        // A key that already has a number is not replaced and uses up no new one.
        if (existing.emplace(key, next).second) {
            ++next;
        }
    }
    return existing;
}

}  // namespace lumora
