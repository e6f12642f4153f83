#include "model/CameraSettings.h"

#include "model/StoredJson.h"
#include "model/detail/CanonicalText.h"
#include "text/Text.h"

namespace lumora {

bool CameraSettings::hasExposureValues() const {
    for (const std::string* value : {&iso, &shutter, &aperture}) {
        const auto trimmed = text::trimmedWhiteSpace(*value);
        if (!trimmed.empty() && trimmed != "-") {
            return true;
        }
    }
    return false;
}

bool CameraSettings::operator==(const CameraSettings& other) const {
    return detail::sameText(iso, other.iso) && detail::sameText(shutter, other.shutter) &&
           detail::sameText(aperture, other.aperture) && detail::sameText(lens, other.lens);
}

const auto cameraSettingsFields = std::tuple{
    field("iso", &CameraSettings::iso),
    field("shutter", &CameraSettings::shutter),
    field("aperture", &CameraSettings::aperture),
    field("lens", &CameraSettings::lens),
};

void to_json(Json& json, const CameraSettings& settings) {
    writeFields(json, settings, cameraSettingsFields);
}

void from_json(const Json& json, CameraSettings& settings) {
    settings = decodedFields(json, cameraSettingsFields);
}

const CameraSettingCapabilities& CameraSettingCapabilities::empty() {
    static const CameraSettingCapabilities emptyCapabilities;
    return emptyCapabilities;
}

bool CameraSettingCapabilities::operator==(const CameraSettingCapabilities& other) const {
    return detail::sameTexts(iso, other.iso) && detail::sameTexts(shutter, other.shutter) &&
           detail::sameTexts(aperture, other.aperture);
}

}  // namespace lumora
