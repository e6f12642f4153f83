#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CameraBrowser.h"

// The rules by which a browsed device becomes a detected camera: the tether filter, the
// identity key, the cleaned name and the numbering of several bodies of one model.
namespace lumora {

// Phones, tablets and Continuity Camera never count; a body counts when it reports tethered
// capture or a serial number.
bool isTetherCamera(const platform::CameraDeviceFacts& device);
// "serial:", else "uuid:", else "name:" followed by the trimmed fact, keeping its letter case;
// "name:Unknown Camera" when the device gives none of them.
std::string cameraIdentityKey(const platform::CameraDeviceFacts& device);
// White space collapsed, a letter joined to the number after it; a bare Nikon Z model name
// gains its maker ("Z 6" gives "Nikon Z6").
std::string discoveredCameraName(std::string_view deviceName);
// "85%" for a reported level, else "-".
std::string discoveredBatteryText(const platform::CameraDeviceFacts& device);
// Numbers the identity keys of one camera name not numbered yet, after the highest number
// given so far, in file-manager order of the keys. Numbers once given never change.
std::map<std::string, int> duplicateDisplayIndices(const std::vector<std::string>& keys,
                                                   std::map<std::string, int> existing);

}  // namespace lumora
