#pragma once

#include <string>

#include "model/JsonFwd.h"
#include "model/Uuid.h"

namespace lumora {

// A named camera preset: stored as the list of "presets/namedCameraSettings.json" and sent to
// the mobile apps in the same form.
struct OrvoHelperCameraSettingsPreset {
    Uuid id;
    // The entered name followed by its exposure summary.
    std::string name;
    std::string iso;
    std::string shutter;
    std::string aperture;
    // May be empty.
    std::string lens;

    bool operator==(const OrvoHelperCameraSettingsPreset&) const = default;
};

void to_json(Json& json, const OrvoHelperCameraSettingsPreset& preset);
// All six keys are required.
void from_json(const Json& json, OrvoHelperCameraSettingsPreset& preset);

}  // namespace lumora
