/*
 * Describes one session an app can choose, with the workspace slot it already occupies, if any.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "model/StoredFields.h"

namespace lumora {

// An open Capture One session the apps may assign. Identity: sessionIdentifier.
struct OrvoHelperSessionOption {
    std::string sessionIdentifier;
    std::string displayName;
    std::string subtitle;
    // No value means no slot is given. Test has_value rather than comparing with 0, since an empty
    // optional does not equal 0.
    std::optional<std::int64_t> assignedWorkspaceSlot;

    bool operator==(const OrvoHelperSessionOption&) const = default;
};

// Only the slot may be missing from a message.
inline auto recordFields(std::type_identity<OrvoHelperSessionOption>) {
    using Option = OrvoHelperSessionOption;
    return std::tuple{
        requiredField("sessionIdentifier", &Option::sessionIdentifier),
        requiredField("displayName", &Option::displayName),
        requiredField("subtitle", &Option::subtitle),
        field("assignedWorkspaceSlot", &Option::assignedWorkspaceSlot),
    };
}

}  // namespace lumora
