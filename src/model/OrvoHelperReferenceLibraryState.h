#pragma once

#include <string>
#include <vector>

#include "model/JsonFwd.h"
#include "model/Uuid.h"

namespace lumora {

// What the phone last saw of the reference library ("general" or "bySet", the Set slot it
// asked for, the entries in list order); a deletion is refused when it no longer matches.
struct OrvoHelperReferenceLibraryState {
    std::string scope;
    int setSlot = 0;
    std::vector<Uuid> assetIDs;

    bool operator==(const OrvoHelperReferenceLibraryState&) const = default;
};

void to_json(Json& json, const OrvoHelperReferenceLibraryState& state);
void from_json(const Json& json, OrvoHelperReferenceLibraryState& state);

}  // namespace lumora
