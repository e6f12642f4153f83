#pragma once

#include <string>
#include <vector>

#include "model/CameraSettings.h"

// Status texts of the Lock's capture check and of the queued apply, built from the values as
// the camera reported them.
namespace lumora {

// "Lock warning: last shot ISO 200 vs target 100, Shutter 1/60 vs target 1/125": one part per
// differing field, values exactly as stored.
std::string lockWarningMessage(const std::vector<CameraControlField>& fields,
                               const CameraSettings& shot, const CameraSettings& target);

// "Applied queued camera settings" when the camera took the queued values, else which values it
// ended up at after snapping to what it offers: "Applied queued settings at ISO 100, shutter
// 1/60". Only the queued fields are named; a value read back as none counts as different.
std::string queuedApplyMessage(const CameraSettings& requested, const CameraSettings& applied);

}  // namespace lumora
