/*
 * Writes and reads a contact candidate as JSON through one shared field list, so that both
 * directions use the same keys.
 */
#include "model/CallSheetContactCandidate.h"

#include "model/StoredJson.h"

namespace lumora {

const auto callSheetContactCandidateFields = std::tuple{
    requiredField("id", &CallSheetContactCandidate::id),
    requiredField("name", &CallSheetContactCandidate::name),
    requiredField("position", &CallSheetContactCandidate::position),
    requiredField("phoneNumbers", &CallSheetContactCandidate::phoneNumbers),
    requiredField("emails", &CallSheetContactCandidate::emails),
    requiredField("isSelected", &CallSheetContactCandidate::isSelected),
};

void to_json(Json& json, const CallSheetContactCandidate& candidate) {
    writeFields(json, candidate, callSheetContactCandidateFields);
}

void from_json(const Json& json, CallSheetContactCandidate& candidate) {
    // Assigned only once decoding has returned, so a failure that throws leaves the candidate as
    // it was.
    candidate = decodedFields(json, callSheetContactCandidateFields);
}

}  // namespace lumora
