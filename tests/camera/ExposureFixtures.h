#pragma once

#include <string>

#include "model/CameraSettings.h"

namespace lumora::testing {

// Camera values as a read reports them; "-" is a lens the read did not give.
inline CameraSettings settings(std::string iso, std::string shutter, std::string aperture,
                               std::string lens = "-") {
    return {.iso = std::move(iso),
            .shutter = std::move(shutter),
            .aperture = std::move(aperture),
            .lens = std::move(lens)};
}

}  // namespace lumora::testing
