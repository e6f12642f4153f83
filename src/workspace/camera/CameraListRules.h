#pragma once

#include <optional>
#include <vector>

#include "model/CameraAssignment.h"
#include "model/CameraDescriptor.h"

namespace lumora {

// Camera slots taken from a caller: 1 for the primary strip's workspace, 2 for the second.
int clampedCameraSlot(int slot);

// The assignment for a camera put into a slot that held `previous`. A hardware key survives
// the re-assignment of the same body; in Vura Zezarud a camera Capture One does not list keeps
// the duplicate number of the slot's name.
CameraAssignment makeCameraAssignment(const CameraDescriptor& camera,
                                      const std::optional<CameraAssignment>& previous, int slot,
                                      bool dualSession);

// The camera Capture One has selected in its list, as the resolved list knows it; none when
// nothing real is selected.
std::optional<CameraDescriptor> selectedCaptureOneCamera(
    const std::vector<CameraDescriptor>& captureOneCameras,
    const std::vector<CameraDescriptor>& resolved);

// How a live read treats the strip's camera list.
struct LiveReadCameraListUse {
    bool reuseCachedCameras = false;
    bool resolveCameraList = true;

    bool operator==(const LiveReadCameraListUse&) const = default;
};
// Seconds.
inline constexpr double liveRefreshCameraMergeInterval = 8;
// With a correction target the cached list is reused; a single session resolves it again only
// once it is `liveRefreshCameraMergeInterval` old.
LiveReadCameraListUse liveReadCameraListUse(bool hasCorrectionTarget, bool hasCachedCameras,
                                            bool dualSession, double secondsSinceMerge);

}  // namespace lumora
