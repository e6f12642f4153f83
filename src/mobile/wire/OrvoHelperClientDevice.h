#pragma once

#include <string>
#include <tuple>
#include <type_traits>

#include "model/StoredFields.h"

namespace lumora {

// How a mobile app names itself in every request; the computer recognises, approves and
// remembers a device by it.
struct OrvoHelperClientDevice {
    // Stable per device: the identity of its pre-shared key and the key of its approval and
    // of its folder grant.
    std::string id;
    std::string name;
    // The kind of device as the app names it ("iPad").
    std::string platform;
    // The app's secret for its pairing with this computer; once approved, its UTF-8 bytes are
    // the device's pre-shared key. Never logged or shown.
    std::string authorizationToken;

    bool operator==(const OrvoHelperClientDevice&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperClientDevice>) {
    using Device = OrvoHelperClientDevice;
    return std::tuple{
        requiredField("id", &Device::id),
        requiredField("name", &Device::name),
        requiredField("platform", &Device::platform),
        requiredField("authorizationToken", &Device::authorizationToken),
    };
}

}  // namespace lumora
