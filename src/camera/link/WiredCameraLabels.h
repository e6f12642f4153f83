#pragma once

#include <optional>
#include <string>

#include "model/CameraDescriptor.h"

// What a camera's names say about its link: whether it is tethered by cable at all, what
// cable it seems to use and how fast its USB link probably runs. Pure functions of the names.
namespace lumora {

inline constexpr const char* tenGigabitLinkLabel = "10 Gbps Link";
inline constexpr const char* fiveGigabitLinkLabel = "5 Gbps Link";
inline constexpr const char* highSpeedLinkLabel = "480 Mbps Link";
inline constexpr const char* plainUsbLinkLabel = "USB Link";

// False for a network camera: an IPv4 address, or "wireless", "wifi", "wi-fi" or "network", in
// any of its names. A camera whose names give no hint counts as wired.
bool isWiredCamera(const CameraDescriptor& camera);
// "USB-C", "USB 3" or "Cable OK" from the identity texts; absent for a network camera.
std::optional<std::string> wiredCableLabel(const CameraDescriptor& camera);
// A speed label guessed from the names alone; absent when they suggest none.
std::optional<std::string> wiredSpeedHintLabel(const CameraDescriptor& camera);

}  // namespace lumora
