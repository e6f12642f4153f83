/*
 * Finds the link speed of one camera in trees of USB device records. probeUSBLinkSpeed receives
 * trees from a source, collectUSBRecords flattens each into a list, and matchedUSBSpeedLabel picks
 * a record by serial number, then by product name, and turns its speed into a link label. Camera
 * and record texts go through the same reduction to lowercase letters and digits before they are
 * compared, so case, spacing and punctuation do not matter. Apart from patterns and a locale that
 * are created once, nothing is kept between calls.
 */
#include "camera/link/UsbRecords.h"

#include <fmt/format.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <clocale>
#include <cstdlib>

#include "camera/link/WiredCameraLabels.h"
#include "camera/values/CameraDisplayNames.h"
#include "text/Regex.h"
#include "text/Text.h"

namespace lumora {

namespace {

const text::Regex& notAlphanumeric() {
    static const auto regex = *text::Regex::compile("[^a-z0-9]+");
    return regex;
}

// The input must already be lowercase: the pattern removes capitals too, so "A1b" would shrink to
// "1b".
std::string alphanumericOnly(std::string_view lowercased) {
    return notAlphanumeric().replacingAll(lowercased, "");
}

bool hasKey(const UsbRecord& record, const char* key) {
    return record.is_object() && record.contains(key);
}

// Points into the record, so the result is valid only while the record lives unchanged. A missing
// key gives null, which usbStringValue and usbNumberValue both accept.
const nlohmann::json* valueOf(const UsbRecord& record, const char* key) {
    if (!record.is_object()) {
        return nullptr;
    }
    const auto found = record.find(key);
    return found == record.end() ? nullptr : &*found;
}

// The order of the keys is their priority. A key whose value is null or blank does not end the
// search; the next one is tried.
std::optional<std::string> firstStringValue(const UsbRecord& record,
                                            std::initializer_list<const char*> keys) {
    for (const auto* key : keys) {
        if (auto value = usbStringValue(valueOf(record, key))) {
            return value;
        }
    }
    return std::nullopt;
}

// A record is copied whole, with the devices nested in it, and the walk then goes on into those. A
// device below a hub can therefore appear inside the hub's record and again as a record of its
// own.
void collectInto(const nlohmann::json& value, std::vector<UsbRecord>& records) {
    if (value.is_object()) {
        if (hasKey(value, "device_speed") || hasKey(value, "serial_num") ||
            hasKey(value, "UsbLinkSpeed") || hasKey(value, "USB Product Name")) {
            records.push_back(value);
        }
        for (const auto& [key, nested] : value.items()) {
            collectInto(nested, records);
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            collectInto(element, records);
        }
    }
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Tests the fastest speed first because the words overlap: "super_speed_plus" also contains
// "super_speed" and would get the 5 Gbps label if the order were turned round. The word must be
// lowercase.
std::optional<std::string> labelOfSpeedWord(std::string_view word) {
    if (contains(word, "super_speed_plus") || contains(word, "superspeedplus") ||
        contains(word, "10")) {
        return tenGigabitLinkLabel;
    }
    if (contains(word, "super_speed") || contains(word, "superspeed") || contains(word, "5")) {
        return fiveGigabitLinkLabel;
    }
    if (contains(word, "high_speed") || contains(word, "480")) {
        return highSpeedLinkLabel;
    }
    if (contains(word, "full_speed") || contains(word, "low_speed")) {
        return plainUsbLinkLabel;
    }
    return std::nullopt;
}

// strtod reads by the process locale; the registry writes numbers the POSIX way.
locale_t posixLocale() {
    // Created on the first call and kept for the life of the process, so callers must not free it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

}  // namespace

std::vector<UsbRecord> collectUSBRecords(const nlohmann::json& tree) {
    std::vector<UsbRecord> records;
    collectInto(tree, records);
    return records;
}

std::optional<std::string> matchedUSBSpeedLabel(const std::vector<UsbRecord>& records,
                                                const CameraDescriptor& camera) {
    if (records.empty()) {
        return std::nullopt;
    }
    const auto serialKeys = usbSerialKeys(camera);
    const auto bySerial = std::find_if(records.begin(), records.end(), [&](const auto& record) {
        return usbRecordMatchesSerial(record, serialKeys);
    });
    if (bySerial != records.end()) {
        // A serial match without a readable speed does not end the search; the product name gets
        // its turn, and may lead to another record.
        if (auto label = usbSpeedLabel(*bySerial)) {
            return label;
        }
    }
    const auto productKeys = usbProductKeys(camera);
    const auto byProduct = std::find_if(records.begin(), records.end(), [&](const auto& record) {
        return usbRecordMatchesProduct(record, productKeys);
    });
    if (byProduct != records.end()) {
        // Here the first match is final: when it carries no speed the result is absent, even if a
        // later record of the same product has one.
        return usbSpeedLabel(*byProduct);
    }
    return std::nullopt;
}

// Two rules feed one set. "serial:AB-1234" gives "ab1234" by the prefix rule, and "1234" by the
// mention rule, which takes each piece holding a digit from an identifier that mentions a serial.
// So "Cam A7 SN: 12345" gives "a7" as well as "12345".
std::set<std::string> usbSerialKeys(const CameraDescriptor& camera) {
    static const auto serialMention =
        *text::Regex::compile(R"((?:serial|sn)[:\s_-]*([A-Za-z0-9]+))", {.caseInsensitive = true});
    static const auto piece = *text::Regex::compile(R"([\p{L}\p{M}\p{N}]+)");
    static const auto decimalDigit = *text::Regex::compile(R"(\p{Nd})");
    static constexpr std::string_view serialPrefix = "serial:";

    std::set<std::string> keys;
    const std::array<std::string, 3> identifiers{camera.identifier, camera.hiddenID,
                                                 camera.captureOneIdentifier.value_or("")};
    for (const auto& identifier : identifiers) {
        const auto trimmed = text::trimmedWhiteSpace(identifier);
        const auto lowered = text::lowercased(trimmed);
        if (lowered.starts_with(serialPrefix)) {
            keys.insert(alphanumericOnly(lowered.substr(serialPrefix.size())));
        }
        if (serialMention.contains(trimmed)) {
            for (const auto& match : piece.allMatches(trimmed)) {
                if (decimalDigit.contains(match.text())) {
                    keys.insert(alphanumericOnly(text::lowercased(match.text())));
                }
            }
        }
    }
    // An identifier with nothing usable after the prefix leaves an empty key, which would match a
    // record whose serial also reduces to nothing.
    keys.erase(std::string());
    return keys;
}

std::vector<std::string> usbProductKeys(const CameraDescriptor& camera) {
    const std::array<std::string, 4> names{displayTitle(camera), camera.modelName,
                                           camera.displayName,
                                           camera.captureOneIdentifier.value_or("")};
    std::vector<std::string> keys;
    for (const auto& name : names) {
        auto key = usbProductKey(name);
        // Keys are compared by containment, so a very short one would be found in the names of
        // unrelated devices.
        if (key.size() >= 4 && std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(std::move(key));
        }
    }
    return keys;
}

// The two phrases must go before the final reduction, which removes the spaces and word boundaries
// their patterns need. "Acme Digital Camera X100" becomes "acmex100".
std::string usbProductKey(std::string_view name) {
    static const auto dsc = *text::Regex::compile(R"(\bdsc\b)", {.caseInsensitive = true});
    static const auto digitalCamera =
        *text::Regex::compile(R"(\bdigital\s+camera\b)", {.caseInsensitive = true});
    auto key = text::lowercased(name);
    key = dsc.replacingAll(key, "");
    key = digitalCamera.replacingAll(key, "");
    return alphanumericOnly(key);
}

bool usbRecordMatchesSerial(const UsbRecord& record, const std::set<std::string>& keys) {
    const auto serial =
        firstStringValue(record, {"serial_num", "USB Serial Number", "kUSBSerialNumberString"});
    if (!serial) {
        return false;
    }
    return keys.contains(alphanumericOnly(text::lowercased(*serial)));
}

// Either text may contain the other, since one side often carries a maker's name that the other
// lacks: "x100" matches "acmex100".
bool usbRecordMatchesProduct(const UsbRecord& record, const std::vector<std::string>& keys) {
    const auto name = firstStringValue(record, {"_name", "USB Product Name", "kUSBProductString"});
    if (!name) {
        return false;
    }
    const auto product = usbProductKey(*name);
    // An empty key ("Digital Camera", "DSC") would be found inside every name.
    if (product.empty()) {
        return false;
    }
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) {
        return key == product || contains(product, key) || contains(key, product);
    });
}

// The limits lie somewhat below the nominal rates, so 5,000,000,000 misses the first, passes the
// second and gives the 5 Gbps label. A readable number wins over the speed word, even when it is
// 0.
std::optional<std::string> usbSpeedLabel(const UsbRecord& record) {
    if (const auto bits = usbNumberValue(valueOf(record, "UsbLinkSpeed"))) {
        if (*bits >= 9'000'000'000.0) {
            return tenGigabitLinkLabel;
        }
        if (*bits >= 4'000'000'000.0) {
            return fiveGigabitLinkLabel;
        }
        if (*bits >= 400'000'000.0) {
            return highSpeedLinkLabel;
        }
        return plainUsbLinkLabel;
    }
    const auto word = usbStringValue(valueOf(record, "device_speed"));
    if (!word) {
        return std::nullopt;
    }
    return labelOfSpeedWord(text::lowercased(*word));
}

std::optional<std::string> usbStringValue(const nlohmann::json* value) {
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    std::string description;
    if (value->is_string()) {
        description = value->get<std::string>();
    } else if (value->is_boolean()) {
        // The registry's truth values are numbers 1 and 0.
        description.assign(1, value->get<bool>() ? '1' : '0');
    } else if (value->is_number_float()) {
        description = fmt::format("{}", value->get<double>());
    } else {
        // Integers take this path, so a serial stored as the number 1234 still compares equal to
        // the text "1234".
        description = value->dump();
    }
    auto trimmed = text::trimmedWhiteSpace(description);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return trimmed;
}

std::optional<double> usbNumberValue(const nlohmann::json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_boolean()) {
        return value->get<bool>() ? 1.0 : 0.0;
    }
    if (value->is_number()) {
        return value->get<double>();
    }
    if (!value->is_string()) {
        return std::nullopt;
    }
    const auto& number = value->get_ref<const std::string&>();
    // strtod skips leading white space by itself, so it has to be refused beforehand for the text
    // to count as a number from its first character.
    if (number.empty() || std::isspace(static_cast<unsigned char>(number.front())) != 0) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double parsed = strtod_l(number.c_str(), &end, posixLocale());
    // The whole text must be consumed: "5000000000" passes, while "5 Gb/s" stops after the 5 and
    // gives no value.
    if (end != number.c_str() + number.size()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::string> probeUSBLinkSpeed(platform::UsbLinkSpeedSource& source,
                                             const CameraDescriptor& camera) {
    std::optional<std::string> label;
    // Returning true reports that a label was found. Each tree overwrites label, so the result is
    // that of the last tree delivered. label is captured by reference, so the source has to make
    // its calls before readRecordTrees returns.
    source.readRecordTrees([&](const nlohmann::json& tree) {
        label = matchedUSBSpeedLabel(collectUSBRecords(tree), camera);
        return label.has_value();
    });
    return label;
}

}  // namespace lumora
