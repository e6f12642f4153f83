#pragma once

#include "camerabridge/LiveRefresh.h"

namespace lumora {

class CaptureOneCameraBridge;

// The seconds the fast document snapshot may be old for Vura Zezarud's pairing of workspaces.
inline constexpr double liveDocumentStatesMaximumAge = 1.25;

// One Capture One exchange of a live refresh: the camera list (or the cached one), the
// camera's values and, with a Lock target, the correction of drifted values inside the same
// script. Blocks its thread; never on the main thread.
LiveRefreshResult readLiveCameraState(const LiveRefreshSnapshot& snapshot,
                                      CaptureOneCameraBridge& bridge);

}  // namespace lumora
