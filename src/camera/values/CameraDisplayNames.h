#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CameraDescriptor.h"

// The names a camera is shown and remembered under. Capture One's identifiers and names carry
// IP addresses, serial numbers and separators; two bodies of one model need " (n)" numbers that
// stay apart; a new assignment keeps the number its camera had. All functions are pure.
namespace lumora {

// The first IPv4-looking text (four groups of one to three digits, not checked against 255)
// in the first text that holds one.
std::optional<std::string> firstIPv4Address(const std::vector<std::string>& texts);

// Without a trailing " (n)" or "-n", trimmed.
std::string strippingDuplicateSuffix(std::string_view name);
// The n of a trailing " (n)" or "-n".
std::optional<int> duplicateSuffixNumber(std::string_view name);

// The name without duplicate suffix, IPv4 address, trailing serial-like number and
// separators; the trimmed input when nothing would be left.
std::string cameraBaseName(std::string_view name);

// Base names, the second and later camera of one name key numbered " (2)", " (3)", ...
std::vector<std::string> disambiguatedCameraNames(const std::vector<std::string>& names);
// The numbered name of the first entry of the list with the same name key as the given name.
std::optional<std::string> disambiguatedCameraName(std::string_view name,
                                                   const std::vector<std::string>& names);

// The display name of a new assignment: it keeps the duplicate number its camera, or else the
// slot's previous assignment, carried.
std::string indexedCameraDisplayName(std::optional<std::string_view> assignedDisplayName,
                                     std::string_view displayName, std::string_view modelName);

// For rows and the mobile apps: addresses, serial numbers and separators removed and letters
// joined to the digits after them ("Nikon Z 8" gives "Nikon Z8"); a " (n)" stays.
std::string cleanedCameraDisplayName(std::string_view name);

// The camera name shown in the strip and the popover rows.
std::string displayTitle(const CameraDescriptor& camera);
// The camera's IPv4 address, found in any of its names.
std::optional<std::string> networkAddress(const CameraDescriptor& camera);

}  // namespace lumora
