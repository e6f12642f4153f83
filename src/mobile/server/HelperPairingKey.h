#pragma once

#include <string>
#include <string_view>

#include "platform/Defaults.h"

namespace lumora::mobile {

// The identity of the key every app may use to ask for access.
inline constexpr std::string_view kHelperPairingIdentity = "ihallk-dxygtiz-a9";
// The setting that holds the pairing key: text whose UTF-8 bytes are the key, as the apps hold
// it. It is a secret: never log or show it.
inline constexpr std::string_view kHelperPairingKeySetting = "Lumora.HelperPairingKey";

// The pairing key in use: the setting when it holds text, else the key the apps are built with.
std::string helperPairingKey(const platform::Defaults& defaults);

}  // namespace lumora::mobile
