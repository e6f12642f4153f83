#include "model/CameraDescriptor.h"

#include "model/StoredJson.h"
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

const auto cameraDescriptorFields = std::tuple{
    requiredField("identifier", &CameraDescriptor::identifier),
    requiredField("hiddenID", &CameraDescriptor::hiddenID),
    requiredField("modelName", &CameraDescriptor::modelName),
    requiredField("displayName", &CameraDescriptor::displayName),
    requiredField("batteryText", &CameraDescriptor::batteryText),
    field("captureOneIdentifier", &CameraDescriptor::captureOneIdentifier),
    requiredField("isSelected", &CameraDescriptor::isSelected),
};

void to_json(Json& json, const CameraDescriptor& camera) {
    writeFields(json, camera, cameraDescriptorFields);
}

void from_json(const Json& json, CameraDescriptor& camera) {
    camera = decodedFields(json, cameraDescriptorFields);
}

bool CameraSetAssignmentDisplay::operator==(const CameraSetAssignmentDisplay& other) const {
    return slot == other.slot && camera == other.camera &&
           detail::sameText(setLabel, other.setLabel) && isCurrentSet == other.isCurrentSet;
}

}  // namespace lumora
