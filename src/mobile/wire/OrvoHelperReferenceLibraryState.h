#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "model/StoredFields.h"
#include "model/Uuid.h"

namespace lumora {

// The reference library as an app last saw it; it echoes the state back so that the computer
// sends the media again only when the library changed.
struct OrvoHelperReferenceLibraryState {
    // "general" or "bySet".
    std::string scope;
    std::int64_t setSlot = 0;
    // In the library's stored order.
    std::vector<Uuid> assetIDs;

    bool operator==(const OrvoHelperReferenceLibraryState&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperReferenceLibraryState>) {
    using State = OrvoHelperReferenceLibraryState;
    return std::tuple{
        requiredField("scope", &State::scope),
        requiredField("setSlot", &State::setSlot),
        requiredField("assetIDs", &State::assetIDs),
    };
}

}  // namespace lumora
