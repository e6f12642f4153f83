#pragma once

#include <optional>
#include <string>

#include "model/CameraDescriptor.h"
#include "model/CameraSettings.h"

namespace lumora {

// One read-and-correct pass of the Lock.
struct CameraLockWatchdogResult {
    CameraDescriptor camera;
    CameraSettings observedSettings;
    // Drifted values were sent back to the camera.
    bool correctionSent = false;
    std::optional<std::string> correctionFailure;

    bool operator==(const CameraLockWatchdogResult&) const = default;
};

}  // namespace lumora
