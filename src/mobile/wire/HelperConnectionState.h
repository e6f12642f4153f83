#pragma once

#include "model/JsonFwd.h"

namespace lumora {

// The connection of a camera as the camera slots, options and contexts of the wire name it.
enum class HelperConnectionState {
    active,
    standby,
    disconnected,
    unassigned,
};

LUMORA_RAW_VALUE_ENUM(HelperConnectionState,
                      {
                          {HelperConnectionState::active, "active"},
                          {HelperConnectionState::standby, "standby"},
                          {HelperConnectionState::disconnected, "disconnected"},
                          {HelperConnectionState::unassigned, "unassigned"},
                      })

}  // namespace lumora
