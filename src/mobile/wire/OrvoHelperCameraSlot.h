#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "model/StoredFields.h"

namespace lumora {

// The one camera slot of a workspace. Identity: slot.
struct OrvoHelperCameraSlot {
    std::int64_t slot = 0;
    std::string title;
    std::string cameraName;
    // A HelperConnectionState text.
    std::string state;

    bool operator==(const OrvoHelperCameraSlot&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperCameraSlot>) {
    using Slot = OrvoHelperCameraSlot;
    return std::tuple{
        requiredField("slot", &Slot::slot),
        requiredField("title", &Slot::title),
        requiredField("cameraName", &Slot::cameraName),
        requiredField("state", &Slot::state),
    };
}

}  // namespace lumora
