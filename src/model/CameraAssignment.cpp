#include "model/CameraAssignment.h"

#include "model/StoredJson.h"
#include "model/detail/CanonicalText.h"

namespace lumora {

bool CameraAssignment::operator==(const CameraAssignment& other) const {
    return slot == other.slot && detail::sameText(cameraID, other.cameraID) &&
           detail::sameText(modelName, other.modelName) &&
           detail::sameText(displayName, other.displayName) &&
           detail::sameOptionalText(captureOneIdentifier, other.captureOneIdentifier);
}

const auto cameraAssignmentFields = std::tuple{
    requiredField("slot", &CameraAssignment::slot),
    requiredField("cameraID", &CameraAssignment::cameraID),
    field("modelName", &CameraAssignment::modelName),
    field("displayName", &CameraAssignment::displayName),
    field("captureOneIdentifier", &CameraAssignment::captureOneIdentifier),
};

void to_json(Json& json, const CameraAssignment& assignment) {
    writeFields(json, assignment, cameraAssignmentFields);
}

void from_json(const Json& json, CameraAssignment& assignment) {
    // Names an older file lacks fall back to the camera's identifier, the model name to the
    // display name.
    CameraAssignment decoded;
    requireField(json, "cameraID", decoded.cameraID);
    decoded.displayName = decoded.cameraID;
    readField(json, "displayName", decoded.displayName);
    decoded.modelName = decoded.displayName;
    readFields(json, decoded, cameraAssignmentFields);
    assignment = std::move(decoded);
}

}  // namespace lumora
