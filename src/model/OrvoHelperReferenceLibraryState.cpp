/*
 * Converts the state to and from JSON through one list of three required keys. A decode replaces
 * the whole record, and one that throws leaves the target unchanged.
 */
#include "model/OrvoHelperReferenceLibraryState.h"

#include "model/StoredJson.h"

namespace lumora {

const auto orvoHelperReferenceLibraryStateFields = std::tuple{
    requiredField("scope", &OrvoHelperReferenceLibraryState::scope),
    requiredField("setSlot", &OrvoHelperReferenceLibraryState::setSlot),
    requiredField("assetIDs", &OrvoHelperReferenceLibraryState::assetIDs),
};

void to_json(Json& json, const OrvoHelperReferenceLibraryState& state) {
    writeFields(json, state, orvoHelperReferenceLibraryStateFields);
}

void from_json(const Json& json, OrvoHelperReferenceLibraryState& state) {
    state = decodedFields(json, orvoHelperReferenceLibraryStateFields);
}

}  // namespace lumora
