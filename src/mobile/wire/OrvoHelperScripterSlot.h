/*
 * Describes one script slot for display: its number, its title and two state flags.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "model/StoredFields.h"

namespace lumora {

// One Scripter slot. Identity: id, from 0.
struct OrvoHelperScripterSlot {
    std::int64_t id = 0;
    std::string title;
    // The two flags are independent: nothing here stops a slot from being running but not
    // assigned, so test the one that is meant.
    bool isAssigned = false;
    bool isRunning = false;

    bool operator==(const OrvoHelperScripterSlot&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperScripterSlot>) {
    using Slot = OrvoHelperScripterSlot;
    return std::tuple{
        requiredField("id", &Slot::id),
        requiredField("title", &Slot::title),
        requiredField("isAssigned", &Slot::isAssigned),
        requiredField("isRunning", &Slot::isRunning),
    };
}

}  // namespace lumora
