#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/CameraSettings.h"

namespace lumora {

// The camera settings replies of the read scripts, and how two readings combine.
struct CameraSettingsReplies {
    // ISO, shutter speed and aperture joined by "||", each normalised; none for fewer than
    // three fields or when no value is usable. The lens is "-".
    static std::optional<CameraSettings> parseCameraSettingsReply(std::string_view reply);
    // The same with a fourth field, the lens.
    static std::optional<CameraSettings> parseCameraSettingsAndLensReply(std::string_view reply);
    // The primary's values where it has them, else the fallback's; a low ISO setting from
    // either side wins over a plain ISO 100.
    static std::optional<CameraSettings> mergedCameraSettings(
        const std::optional<CameraSettings>& primary,
        const std::optional<CameraSettings>& fallback);
    static std::string mergedISOReading(std::string_view primary, std::string_view fallback);
    // ISO 100 read from the ISO property, which may stand for a low ISO setting.
    static bool isISO100Reading(std::string_view value);
    // The camera's attribute list: name and value rows, the first row of a name and the first
    // name of a field deciding; none when no exposure value is usable. The lens is "-".
    static std::optional<CameraSettings> parseCameraAttributeReply(std::string_view reply);
    // A lens named from its focal range and largest aperture ("24-70mm f/2.8"); none when the
    // range does not read.
    static std::optional<std::string> lensTextFromFocalRange(std::string_view minimumFocal,
                                                             std::string_view maximumFocal,
                                                             std::string_view maximumAperture);
};

}  // namespace lumora
