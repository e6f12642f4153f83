#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "model/StoredFields.h"

namespace lumora {

// A detected camera the apps may choose. Identity: identifier.
struct OrvoHelperCameraOption {
    std::string identifier;
    std::string displayName;
    // "IP " and the first IPv4 address in the camera's texts.
    std::optional<std::string> networkDetail;
    // A HelperConnectionState text.
    std::string state;
    bool isAssigned = false;

    bool operator==(const OrvoHelperCameraOption&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperCameraOption>) {
    using Option = OrvoHelperCameraOption;
    return std::tuple{
        requiredField("identifier", &Option::identifier),
        requiredField("displayName", &Option::displayName),
        field("networkDetail", &Option::networkDetail),
        requiredField("state", &Option::state),
        requiredField("isAssigned", &Option::isAssigned),
    };
}

}  // namespace lumora
