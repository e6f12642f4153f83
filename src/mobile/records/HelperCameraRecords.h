#pragma once

#include <optional>

#include "mobile/wire/HelperConnectionState.h"
#include "mobile/wire/OrvoHelperCameraLinkHealth.h"
#include "model/CameraConnectionHealth.h"
#include "model/CameraSettings.h"

// The numbers and texts of the camera records that follow from the camera's link and values
// alone.

namespace lumora {

// How many of the newest link samples a device is sent.
inline constexpr std::size_t helperLinkSampleCount = 18;

// A wired camera's link health as a device shows it: the quality (0 for a lost link, else the
// newest sample, else 0.92 tethered and 0.48 while connecting), the meter ("Disconnected",
// "Stable" from 0.82, "Watch" from 0.5, else "Unstable"), the connector ("Wired" when blank),
// the detail (left out when blank) and the newest 18 samples, each held to 0...1.
OrvoHelperCameraLinkHealth helperLinkHealth(const CameraConnectionHealth& health);

// The tether state a connection state stands for: active tethered, standby connecting, the
// others disconnected.
CameraConnectionTetherState helperTetherState(HelperConnectionState state);

// Whether a camera that is there (active or standby) holds exposure values that differ from
// the saved ones: ISO, shutter and aperture compared by their comparison keys, a field that
// either side lacks skipped. False without saved settings or without current values.
bool helperSettingsDrift(HelperConnectionState state, const CameraSettings& current,
                         const std::optional<CameraSettings>& saved);

}  // namespace lumora
