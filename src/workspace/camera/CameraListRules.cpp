/*
 * Works out camera list decisions from the arguments alone and keeps no state of its own. A slot's
 * assignment is rebuilt from the camera found, with the previous assignment filling the gaps. The
 * camera selected in Capture One is traced to its entry in the resolved list, and a live read
 * learns whether to reuse the cached list or resolve it again.
 */
#include "workspace/camera/CameraListRules.h"

#include <algorithm>

#include "camera/CameraSlotController.h"
#include "camera/values/CameraDisplayNames.h"
#include "camera/values/CameraIdentity.h"
#include "model/TrimmedText.h"

namespace lumora {

// Out-of-range input lands on the nearer slot: 0 or -3 gives 1, and 5 gives 2.
int clampedCameraSlot(int slot) {
    return slot < 2 ? 1 : 2;
}

CameraAssignment makeCameraAssignment(const CameraDescriptor& camera,
                                      const std::optional<CameraAssignment>& previous, int slot,
                                      bool dualSession) {
    const auto captureOneIdentifier = trimmedNonEmpty(camera.captureOneIdentifier.value_or(""));
    CameraAssignment made{.slot = slot, .cameraID = camera.identifier};
    // The old key is carried over only if it is a hardware key and the camera matches it;
    // otherwise the new identifier stands.
    if (previous && isHardwareCameraKey(previous->cameraID) && matchesIdentity(*previous, camera)) {
        made.cameraID = previous->cameraID;
    }
    made.displayName = camera.displayName;
    if (dualSession && !captureOneIdentifier) {
        made.displayName = indexedCameraDisplayName(
            previous ? std::optional<std::string_view>(previous->displayName) : std::nullopt,
            camera.displayName, camera.modelName);
    }
    if (auto model = trimmedNonEmpty(camera.modelName)) {
        made.modelName = *model;
    } else {
        made.modelName = previous ? previous->modelName : camera.displayName;
    }
    if (captureOneIdentifier) {
        made.captureOneIdentifier = captureOneIdentifier;
    } else if (previous) {
        made.captureOneIdentifier = previous->captureOneIdentifier;
    }
    return made;
}

std::optional<CameraDescriptor> selectedCaptureOneCamera(
    const std::vector<CameraDescriptor>& captureOneCameras,
    const std::vector<CameraDescriptor>& resolved) {
    const auto selected =
        std::find_if(captureOneCameras.begin(), captureOneCameras.end(),
                     [](const CameraDescriptor& camera) { return camera.isSelected; });
    if (selected == captureOneCameras.end() || isGenericCaptureOneName(*selected)) {
        return std::nullopt;
    }
    const auto duplicates = CameraSlotController::duplicateModelKeys(resolved);
    const auto target = selected->captureOneIdentifier.value_or(selected->identifier);
    for (const auto& camera : resolved) {
        if (!camera.isSelected) {
            continue;
        }
        // With two bodies of one model a name match could pick the wrong one, so those are
        // compared by identifier.
        const bool same = camera.captureOneIdentifier == target || camera.identifier == target ||
                          (duplicates.contains(CameraSlotController::modelKey(camera))
                               ? matchesIdentifier(camera, target)
                               : cameraNamesMatch(camera.identifier, camera.displayName,
                                                  camera.modelName, target));
        if (same) {
            return camera;
        }
    }
    // No selected entry of the resolved list matched, so Capture One's own descriptor is returned.
    return *selected;
}

LiveReadCameraListUse liveReadCameraListUse(bool hasCorrectionTarget, bool hasCachedCameras,
                                            bool dualSession, double secondsSinceMerge) {
    if (hasCorrectionTarget && hasCachedCameras) {
        return {.reuseCachedCameras = true, .resolveCameraList = false};
    }
    // A list merged 7.9 seconds ago is left as it is, while one of exactly 8 seconds is resolved
    // again.
    if (!dualSession && hasCachedCameras) {
        return {.reuseCachedCameras = false,
                .resolveCameraList = secondsSinceMerge >= liveRefreshCameraMergeInterval};
    }
    return {.reuseCachedCameras = false, .resolveCameraList = true};
}

}  // namespace lumora
