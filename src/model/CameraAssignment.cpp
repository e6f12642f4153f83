#include "model/CameraAssignment.h"

#include "model/detail/CanonicalText.h"

namespace lumora {

bool CameraAssignment::operator==(const CameraAssignment& other) const {
    return slot == other.slot && detail::sameText(cameraID, other.cameraID) &&
           detail::sameText(modelName, other.modelName) &&
           detail::sameText(displayName, other.displayName) &&
           detail::sameOptionalText(captureOneIdentifier, other.captureOneIdentifier);
}

void to_json(Json& json, const CameraAssignment& assignment) {
    json = Json::object();
    writeField(json, "slot", assignment.slot);
    writeField(json, "cameraID", assignment.cameraID);
    writeField(json, "modelName", assignment.modelName);
    writeField(json, "displayName", assignment.displayName);
    writeField(json, "captureOneIdentifier", assignment.captureOneIdentifier);
}

void from_json(const Json& json, CameraAssignment& assignment) {
    CameraAssignment decoded;
    requireField(json, "slot", decoded.slot);
    requireField(json, "cameraID", decoded.cameraID);
    decoded.displayName = decoded.cameraID;
    readField(json, "displayName", decoded.displayName);
    decoded.modelName = decoded.displayName;
    readField(json, "modelName", decoded.modelName);
    readField(json, "captureOneIdentifier", decoded.captureOneIdentifier);
    assignment = std::move(decoded);
}

}  // namespace lumora
