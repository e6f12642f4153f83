/*
 * Combines the result of a live read with the camera lists, and finds which listed camera a
 * reported one is. Pairing rules come from CameraSlotController; the functions here add
 * placeholder filtering and a fixed order of matching, from exact keys to looser name tests. The
 * two lookups fall back to the camera they were given, so a caller gets a descriptor even when
 * nothing in the list fits.
 */
#include "camera/LiveCameraResolution.h"

#include <algorithm>

#include "camera/CameraSlotController.h"
#include "camera/values/CameraIdentity.h"
#include "text/Text.h"

namespace lumora {

namespace {

using Slots = CameraSlotController;

}  // namespace

std::vector<CameraDescriptor> resolveLiveRefreshCameras(
    const std::vector<CameraDescriptor>& detected, const std::vector<CameraDescriptor>& captureOne,
    const std::optional<CameraDescriptor>& liveCamera, bool physicalCameraSeen, bool dualSession,
    const std::vector<CameraAssignment>& assignments) {
    // Placeholders go before the pairing, so that one cannot take a detected camera's place or
    // pass its name on to it.
    const auto listed = removingGenericCaptureOneCameras(captureOne);
    auto resolved = dualSession ? Slots::resolveCamerasForDualSession(
                                      detected, listed, physicalCameraSeen, assignments)
                                : Slots::resolveCameras(detected, listed, physicalCameraSeen);
    // A live camera that is itself a placeholder identifies no body, so it must not be added to
    // the list.
    if (!liveCamera || isGenericCaptureOneName(*liveCamera)) {
        return resolved;
    }
    const std::string target = liveCamera->captureOneIdentifier.value_or(liveCamera->identifier);
    // Duplicates are counted in the resolved list, since that is the list searched: with two
    // bodies of the live camera's model in it, the shared model name alone does not count as
    // already listed.
    const auto duplicates = Slots::duplicateModelKeys(resolved);
    const bool listedAlready = std::ranges::any_of(resolved, [&](const CameraDescriptor& camera) {
        return camera.identifier == liveCamera->identifier ||
               Slots::passesPairTest(camera, {target, liveCamera->displayName}, duplicates);
    });
    if (listedAlready || dualSession) {
        return resolved;
    }
    // Putting the live camera in front decides ties only, as the stable sort then places it by
    // selection and name.
    resolved.insert(resolved.begin(), *liveCamera);
    return Slots::inCameraListOrder(std::move(resolved));
}

CameraDescriptor resolveLiveCaptureOneCamera(const CameraDescriptor& liveCamera,
                                             const std::vector<CameraDescriptor>& cameras) {
    const auto listed = removingGenericCaptureOneCameras(cameras);
    // A placeholder has no usable name, so the selected camera stands for it, or the sole listed
    // one. With none selected and no camera or several listed, the choice would be a guess, and
    // the placeholder itself is returned.
    if (isGenericCaptureOneName(liveCamera)) {
        if (const auto selected = std::ranges::find_if(listed, &CameraDescriptor::isSelected);
            selected != listed.end()) {
            return *selected;
        }
        return listed.size() == 1 ? listed.front() : liveCamera;
    }
    // Blank keys are dropped because names that normalize to nothing would otherwise equal each
    // other and match an unrelated camera.
    std::vector<std::string> keys;
    for (const auto& name : {liveCamera.captureOneIdentifier.value_or(""), liveCamera.identifier,
                             liveCamera.displayName}) {
        if (auto key = normalizedCameraNameKey(name); !key.empty()) {
            keys.push_back(std::move(key));
        }
    }
    const auto isKey = [&](std::string_view name) {
        return std::ranges::find(keys, normalizedCameraNameKey(name)) != keys.end();
    };
    // Equal normalized names are looked for in the whole list before the pair test below, so an
    // exact match late in the list beats a looser one near its start.
    for (const auto& camera : listed) {
        if ((camera.captureOneIdentifier && isKey(*camera.captureOneIdentifier)) ||
            isKey(camera.displayName)) {
            return camera;
        }
    }
    const auto duplicates = Slots::duplicateModelKeys(listed);
    for (const auto& camera : listed) {
        if (Slots::passesPairTest(camera, {liveCamera.identifier, liveCamera.displayName},
                                  duplicates)) {
            return camera;
        }
    }
    return liveCamera;
}

CameraDescriptor matchCaptureOneCamera(const CameraDescriptor& reported,
                                       const std::vector<CameraDescriptor>& cameras) {
    std::string target = text::trimmedWhiteSpace(reported.captureOneIdentifier.value_or(""));
    if (target.empty()) {
        target = reported.identifier;
    }
    // Three passes over the whole list, strictest first: identifiers, then normalized names, then
    // the pair test. Merging them into one loop would let an early camera with a similar name win
    // over a later one with the right identifier.
    for (const auto& camera : cameras) {
        if (cameraIdentifiersMatch(camera.identifier, target) ||
            cameraIdentifiersMatch(camera.hiddenID, target)) {
            return camera;
        }
    }
    const auto targetKey = normalizedCameraNameKey(target);
    for (const auto& camera : cameras) {
        std::string captureOneKey =
            text::trimmedWhiteSpace(camera.captureOneIdentifier.value_or(""));
        if (captureOneKey.empty()) {
            captureOneKey = camera.identifier;
        }
        // Two bodies of one model can share a name key, so a camera whose hardware identifier
        // contradicts the target is passed over despite equal names.
        if (!hasConflictingHardwareIdentifier(camera, target) &&
            normalizedCameraNameKey(captureOneKey) == targetKey) {
            return camera;
        }
    }
    // For a duplicated model this last pass accepts identifiers alone, so an ambiguous model name
    // falls through to the reported camera.
    const auto duplicates = Slots::duplicateModelKeys(cameras);
    for (const auto& camera : cameras) {
        if (Slots::passesPairTest(camera, {target}, duplicates)) {
            return camera;
        }
    }
    return reported;
}

bool assignmentMatchesSelectedCamera(const std::optional<CameraAssignment>& assignment,
                                     const std::vector<CameraDescriptor>& cameras) {
    if (!assignment) {
        return false;
    }
    // Either kind of match is enough, but it must be met by a selected camera; with nothing
    // selected, or an empty list, the answer is false.
    return std::ranges::any_of(cameras, [&](const CameraDescriptor& camera) {
        return camera.isSelected &&
               (matchesIdentity(*assignment, camera) || matches(*assignment, camera, true));
    });
}

}  // namespace lumora
