#include "model/OrvoHelperCameraSettingsPreset.h"

#include "model/StoredJson.h"

namespace lumora {

const auto orvoHelperCameraSettingsPresetFields = std::tuple{
    requiredField("id", &OrvoHelperCameraSettingsPreset::id),
    requiredField("name", &OrvoHelperCameraSettingsPreset::name),
    requiredField("iso", &OrvoHelperCameraSettingsPreset::iso),
    requiredField("shutter", &OrvoHelperCameraSettingsPreset::shutter),
    requiredField("aperture", &OrvoHelperCameraSettingsPreset::aperture),
    requiredField("lens", &OrvoHelperCameraSettingsPreset::lens),
};

void to_json(Json& json, const OrvoHelperCameraSettingsPreset& preset) {
    writeFields(json, preset, orvoHelperCameraSettingsPresetFields);
}

void from_json(const Json& json, OrvoHelperCameraSettingsPreset& preset) {
    preset = decodedFields(json, orvoHelperCameraSettingsPresetFields);
}

}  // namespace lumora
