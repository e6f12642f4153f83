#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "camera/values/CameraControlRequest.h"
#include "model/CameraSettings.h"

// When two camera texts mean the same setting, when a text is no value at all, how a live read
// fills its gaps from the previous one, what is stored, and what the Lock sends back. Blank
// means empty or "-" after trimming; a zero aperture is an aperture the body reports as "0"
// (a manual lens), which is no aperture information at all.
namespace lumora {

// The fields a request sets and the Lock holds, in the order every rule visits them.
inline constexpr std::array<CameraControlField, 3> exposureFields = {
    CameraControlField::iso, CameraControlField::shutter, CameraControlField::aperture};

// normalizedCameraValue, then the field's normaliser; "-" for no usable value. Accepted texts
// keep their trimmed form, so "ISO 100" and "100" stay different texts here.
std::string normalizedCameraFieldValue(std::string_view value, CameraControlField field);

// The key under which the Lock compares two values of a field: "ISO 1,600" and "1600" give
// "1600", "1/125 sec" gives "1/125", "F/5.6" gives "5.6"; "-" for no usable value.
std::string cameraValueComparisonKey(std::string_view value, CameraControlField field);

bool isBlankCameraValue(std::string_view value);
bool isZeroAperture(std::string_view value);
// Blank, or for the aperture also a zero aperture.
bool isUnusableCameraValue(std::string_view value, FieldKey field);

// A missing side never counts as a difference.
bool cameraValuesDiffer(std::string_view first, std::string_view second, CameraControlField field);

// The new read with its blank exposure values taken from the previous read. A zero aperture on
// either side makes the lens "-": without a readable aperture the lens is not trusted.
CameraSettings mergedLiveSettings(const CameraSettings& read,
                                  const std::optional<CameraSettings>& previous);

// What saved settings hold: each exposure value as its field accepts it, or the empty text;
// the lens as given unless it is no value.
CameraSettings storableCameraSettings(const CameraSettings& settings);

// The target's values, exactly as the target holds them, of the fields whose live value has
// drifted. Blank, rejected and zero-aperture values are never corrected.
CameraControlRequest lockCorrectionRequest(const CameraSettings& live,
                                           const CameraSettings& target);

// The field a request sets for a panel field; none for the lens, which is never written.
std::optional<CameraControlField> exposureField(FieldKey field);

// "ISO", "Shutter", "Aperture" or "Lens": how the panel and the messages name a setting.
std::string_view fieldTitle(FieldKey field);
std::string_view fieldTitle(CameraControlField field);

// The ISO, shutter or aperture text of the settings.
const std::string& settingValue(const CameraSettings& settings, CameraControlField field);
std::string& settingValue(CameraSettings& settings, CameraControlField field);
// Any of the four, the lens included.
const std::string& settingValue(const CameraSettings& settings, FieldKey field);

}  // namespace lumora
