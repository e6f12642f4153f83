#pragma once

#include <string>
#include <vector>

#include "model/JsonFwd.h"

namespace lumora {

// The fields a settings request can set.
enum class CameraControlField { iso, shutter, aperture };
LUMORA_RAW_VALUE_ENUM(CameraControlField, {{CameraControlField::iso, "iso"},
                                           {CameraControlField::shutter, "shutter"},
                                           {CameraControlField::aperture, "aperture"}})

// A camera setting as the views, the pickers and the mobile commands name it.
enum class FieldKey { iso, shutter, aperture, lens };
LUMORA_RAW_VALUE_ENUM(FieldKey, {{FieldKey::iso, "iso"},
                                 {FieldKey::shutter, "shutter"},
                                 {FieldKey::aperture, "aperture"},
                                 {FieldKey::lens, "lens"}})

// How the bridge reads live settings; never stored.
enum class CameraSettingsReadMode { standard, fastPolling };

// Exposure values as Capture One writes them; "-" is the no-value text.
struct CameraSettings {
    std::string iso;
    std::string shutter;
    std::string aperture;
    // Shown only; never written to the camera.
    std::string lens;

    // True when ISO, shutter or aperture holds anything but blank or "-".
    bool hasExposureValues() const;

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const CameraSettings& other) const;
};

void to_json(Json& json, const CameraSettings& settings);
// Every key may be missing and then reads as the empty text (not "-").
void from_json(const Json& json, CameraSettings& settings);

// The values the current camera offers, in Capture One's order.
struct CameraSettingCapabilities {
    std::vector<std::string> iso;
    std::vector<std::string> shutter;
    std::vector<std::string> aperture;

    // Stands for lists that could not be read.
    static const CameraSettingCapabilities& empty();

    bool operator==(const CameraSettingCapabilities& other) const;
};

}  // namespace lumora
