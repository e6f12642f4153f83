#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/CameraDescriptor.h"
#include "platform/UsbLinkSpeedSource.h"

// Finding a camera's USB link speed in the registry's device records. The records come from
// any UsbLinkSpeedSource (ioreg's property list, system_profiler's JSON, Linux sysfs), so the
// walk, the matching and the labels are the same for all of them.
namespace lumora {

// One device's dictionary, as the registry gave it (nested devices included).
using UsbRecord = nlohmann::json;

// Depth first, a dictionary before the records nested in it, lists in order: every dictionary
// that carries "device_speed", "serial_num", "UsbLinkSpeed" or "USB Product Name".
std::vector<UsbRecord> collectUSBRecords(const nlohmann::json& tree);

// The first record that matches the camera's serial decides when it carries a speed;
// otherwise the first that matches its product name decides.
std::optional<std::string> matchedUSBSpeedLabel(const std::vector<UsbRecord>& records,
                                                const CameraDescriptor& camera);

// Serial numbers found in the camera's identifiers, reduced to a to z and 0 to 9.
std::set<std::string> usbSerialKeys(const CameraDescriptor& camera);
// Product keys of the camera's names, in order, none shorter than four characters, no repeats.
std::vector<std::string> usbProductKeys(const CameraDescriptor& camera);
// Lower-cased, "DSC" and "Digital Camera" removed, reduced to a to z and 0 to 9.
std::string usbProductKey(std::string_view name);

bool usbRecordMatchesSerial(const UsbRecord& record, const std::set<std::string>& keys);
bool usbRecordMatchesProduct(const UsbRecord& record, const std::vector<std::string>& keys);

// From "UsbLinkSpeed" in bits per second, else from the "device_speed" word.
std::optional<std::string> usbSpeedLabel(const UsbRecord& record);

// A text trimmed, any other value described; absent when missing or empty.
std::optional<std::string> usbStringValue(const nlohmann::json* value);
// A number, or a text that reads whole as one in the POSIX locale.
std::optional<double> usbNumberValue(const nlohmann::json* value);

// Reads the source until a tree gives a label. Blocks: runs off the main thread.
std::optional<std::string> probeUSBLinkSpeed(platform::UsbLinkSpeedSource& source,
                                             const CameraDescriptor& camera);

}  // namespace lumora
