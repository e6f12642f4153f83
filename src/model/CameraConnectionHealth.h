#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/JsonFwd.h"

namespace lumora {

// Tether state reported for a camera's link.
enum class CameraConnectionTetherState { tethered, connecting, reconnecting, disconnected, error };
LUMORA_RAW_VALUE_ENUM(CameraConnectionTetherState,
                      {{CameraConnectionTetherState::tethered, "tethered"},
                       {CameraConnectionTetherState::connecting, "connecting"},
                       {CameraConnectionTetherState::reconnecting, "reconnecting"},
                       {CameraConnectionTetherState::disconnected, "disconnected"},
                       {CameraConnectionTetherState::error, "error"}})

// The link-health summary of one wired camera; never stored.
struct CameraConnectionHealth {
    CameraConnectionTetherState tetherState = CameraConnectionTetherState::tethered;
    // Link quality from 0 to 1 over the last 180 s, oldest first.
    std::vector<double> linkSamples;
    int dropCount = 0;
    std::optional<std::string> wiredLabel;
    // The USB link speed label.
    std::optional<std::string> connectionDetailLabel;

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const CameraConnectionHealth& other) const;
};

}  // namespace lumora
