/*
 * Encodes and decodes a camera preset with the header's recordFields list, selected by a
 * type_identity tag, so both directions share the same keys.
 */
#include "model/OrvoHelperCameraSettingsPreset.h"

#include "model/StoredJson.h"

namespace lumora {

void to_json(Json& json, const OrvoHelperCameraSettingsPreset& preset) {
    writeFields(json, preset, recordFields(std::type_identity<OrvoHelperCameraSettingsPreset>{}));
}

void from_json(const Json& json, OrvoHelperCameraSettingsPreset& preset) {
    preset =
        decodedFields(json, recordFields(std::type_identity<OrvoHelperCameraSettingsPreset>{}));
}

}  // namespace lumora
