#pragma once

#include <optional>
#include <vector>

#include "model/CameraSettings.h"
#include "model/FieldVisualState.h"

// How the camera's values stand against saved settings, field by field. The comparisons differ
// on purpose in what a blank or zero-aperture value means: the panel cannot tell, the saved
// match refuses, the Lock leaves the field alone, and a captured shot is held to every field.
namespace lumora {

// The colour of a field cell. live is what the panel shows (empty when the camera is not
// connected); saved are the current Set's saved settings, none when there are none. A
// different lens is never a failure, only unknown.
FieldVisualState lockFieldState(FieldKey field, const CameraSettings& live,
                                const std::optional<CameraSettings>& saved);

// Whether the camera's verified values ("-" where none) hold the saved ISO, shutter and
// aperture; a blank value on either side fails, a zero aperture on either side is skipped.
bool liveSettingsMatchSaved(const CameraSettings& verifiedLive, const CameraSettings& saved);

// Whether the camera's verified values have left the Lock target; blank and zero-aperture
// values on either side are skipped, and the lens is never compared.
bool lockTargetMismatch(const CameraSettings& verifiedLive, const CameraSettings& target);

// The fields, in ISO, shutter, aperture order, in which a captured shot differs from the
// target. A field that cannot be read on either side is left out; a zero aperture is not.
std::vector<CameraControlField> mismatchedCameraFields(const CameraSettings& shot,
                                                       const CameraSettings& target);

}  // namespace lumora
