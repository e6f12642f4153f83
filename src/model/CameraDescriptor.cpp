#include "model/CameraDescriptor.h"

#include "model/detail/CanonicalText.h"

namespace lumora {

bool CameraDescriptor::operator==(const CameraDescriptor& other) const {
    return detail::sameText(identifier, other.identifier) &&
           detail::sameText(hiddenID, other.hiddenID) &&
           detail::sameText(modelName, other.modelName) &&
           detail::sameText(displayName, other.displayName) &&
           detail::sameText(batteryText, other.batteryText) &&
           detail::sameOptionalText(captureOneIdentifier, other.captureOneIdentifier) &&
           isSelected == other.isSelected;
}

void to_json(Json& json, const CameraDescriptor& camera) {
    json = Json::object();
    writeField(json, "identifier", camera.identifier);
    writeField(json, "hiddenID", camera.hiddenID);
    writeField(json, "modelName", camera.modelName);
    writeField(json, "displayName", camera.displayName);
    writeField(json, "batteryText", camera.batteryText);
    writeField(json, "captureOneIdentifier", camera.captureOneIdentifier);
    writeField(json, "isSelected", camera.isSelected);
}

void from_json(const Json& json, CameraDescriptor& camera) {
    CameraDescriptor decoded;
    requireField(json, "identifier", decoded.identifier);
    requireField(json, "hiddenID", decoded.hiddenID);
    requireField(json, "modelName", decoded.modelName);
    requireField(json, "displayName", decoded.displayName);
    requireField(json, "batteryText", decoded.batteryText);
    readField(json, "captureOneIdentifier", decoded.captureOneIdentifier);
    requireField(json, "isSelected", decoded.isSelected);
    camera = std::move(decoded);
}

bool CameraSetAssignmentDisplay::operator==(const CameraSetAssignmentDisplay& other) const {
    return slot == other.slot && camera == other.camera &&
           detail::sameText(setLabel, other.setLabel) && isCurrentSet == other.isCurrentSet;
}

}  // namespace lumora
