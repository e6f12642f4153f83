#pragma once

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "model/StoredFields.h"

namespace lumora {

// Exposure texts as the camera records hold them ("-" for a value the camera did not
// report; all empty when no camera was read).
struct OrvoHelperCameraSettings {
    std::string iso;
    std::string shutter;
    std::string aperture;
    std::string lens;

    bool operator==(const OrvoHelperCameraSettings&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperCameraSettings>) {
    using Settings = OrvoHelperCameraSettings;
    return std::tuple{
        requiredField("iso", &Settings::iso),
        requiredField("shutter", &Settings::shutter),
        requiredField("aperture", &Settings::aperture),
        requiredField("lens", &Settings::lens),
    };
}

// The values offered per field, in the order offered.
struct OrvoHelperAvailableCameraSettings {
    std::vector<std::string> iso;
    std::vector<std::string> shutter;
    std::vector<std::string> aperture;

    bool operator==(const OrvoHelperAvailableCameraSettings&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperAvailableCameraSettings>) {
    using Settings = OrvoHelperAvailableCameraSettings;
    return std::tuple{
        requiredField("iso", &Settings::iso),
        requiredField("shutter", &Settings::shutter),
        requiredField("aperture", &Settings::aperture),
    };
}

}  // namespace lumora
