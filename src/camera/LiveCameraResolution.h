#pragma once

#include <optional>
#include <vector>

#include "model/CameraAssignment.h"
#include "model/CameraDescriptor.h"

// What a live read gives back to the strip: the camera list of the read, the listed camera that
// is the camera just read or the one Capture One reports for a document, and whether Capture
// One's selected camera is the assigned one. Capture One's placeholder entries ("capture one
// camera") never reach the results. Pure functions of their arguments.
namespace lumora {

// In single session the live camera is always offered, even when the device browser does not
// see it; Vura Zezarud keeps the slot controller's list.
std::vector<CameraDescriptor> resolveLiveRefreshCameras(
    const std::vector<CameraDescriptor>& detected, const std::vector<CameraDescriptor>& captureOne,
    const std::optional<CameraDescriptor>& liveCamera, bool physicalCameraSeen, bool dualSession,
    const std::vector<CameraAssignment>& assignments);
// The listed camera that is the live camera; the live camera itself when none is.
CameraDescriptor resolveLiveCaptureOneCamera(const CameraDescriptor& liveCamera,
                                             const std::vector<CameraDescriptor>& cameras);
// The listed camera that is the camera Capture One reports; that camera when none is.
CameraDescriptor matchCaptureOneCamera(const CameraDescriptor& reported,
                                       const std::vector<CameraDescriptor>& cameras);
bool assignmentMatchesSelectedCamera(const std::optional<CameraAssignment>& assignment,
                                     const std::vector<CameraDescriptor>& cameras);

}  // namespace lumora
