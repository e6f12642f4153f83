#pragma once

#include <string>
#include <tuple>
#include <type_traits>

#include "model/JsonFwd.h"
#include "model/StoredFields.h"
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

// The one field list of the stored file and of the mobile wire, whose forms are the same.
inline auto recordFields(std::type_identity<OrvoHelperCameraSettingsPreset>) {
    using Preset = OrvoHelperCameraSettingsPreset;
    return std::tuple{
        requiredField("id", &Preset::id),
        requiredField("name", &Preset::name),
        requiredField("iso", &Preset::iso),
        requiredField("shutter", &Preset::shutter),
        requiredField("aperture", &Preset::aperture),
        requiredField("lens", &Preset::lens),
    };
}

void to_json(Json& json, const OrvoHelperCameraSettingsPreset& preset);
// All six keys are required.
void from_json(const Json& json, OrvoHelperCameraSettingsPreset& preset);

}  // namespace lumora
