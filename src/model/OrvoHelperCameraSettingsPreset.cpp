#include "model/OrvoHelperCameraSettingsPreset.h"

namespace lumora {

void to_json(Json& json, const OrvoHelperCameraSettingsPreset& preset) {
    json = Json::object();
    writeField(json, "id", preset.id);
    writeField(json, "name", preset.name);
    writeField(json, "iso", preset.iso);
    writeField(json, "shutter", preset.shutter);
    writeField(json, "aperture", preset.aperture);
    writeField(json, "lens", preset.lens);
}

void from_json(const Json& json, OrvoHelperCameraSettingsPreset& preset) {
    OrvoHelperCameraSettingsPreset decoded;
    requireField(json, "id", decoded.id);
    requireField(json, "name", decoded.name);
    requireField(json, "iso", decoded.iso);
    requireField(json, "shutter", decoded.shutter);
    requireField(json, "aperture", decoded.aperture);
    requireField(json, "lens", decoded.lens);
    preset = std::move(decoded);
}

}  // namespace lumora
