/*
 * Judges from a snapshot of facts how the strip's assigned camera is to be reported and which
 * identifier addresses it in Capture One. The helpers split cameras into keyed ones, whose
 * identifier opens with a discovery prefix, and unkeyed ones, and compare an assignment with a
 * list under strict or loose matching. The status lookup tests reasons for disconnection before it
 * looks for signs of presence, so the order of its returns is part of the result. No state is kept
 * between calls: each answer depends on the arguments alone.
 */
#include "workspace/camera/CurrentCameraLookups.h"

#include <algorithm>

#include "camera/values/CameraDisplayNames.h"
#include "camera/values/CameraIdentity.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {
namespace {

// A missing identifier and a blank one both come out as nullopt, so callers can fall back after a
// single test.
std::optional<std::string> trimmedCaptureOneIdentifier(const CameraDescriptor& camera) {
    return trimmedNonEmpty(camera.captureOneIdentifier.value_or(""));
}

// Trimming and lowercasing come first, so " UUID:7f" counts as keyed, while "Camera serial:7f"
// does not because the prefix must open the text. Blank text is unkeyed.
bool hasIdentityKeyPrefix(const std::string& text) {
    const auto key = text::lowercased(trimmedNonEmpty(text).value_or(""));
    return key.starts_with("serial:") || key.starts_with("uuid:") || key.starts_with("name:");
}

bool matchesAny(const CameraAssignment& assignment, const std::vector<CameraDescriptor>& cameras,
                bool strictIdentity) {
    return std::any_of(cameras.begin(), cameras.end(), [&](const CameraDescriptor& camera) {
        return matches(assignment, camera, strictIdentity);
    });
}

bool sharesKey(const std::set<std::string>& keys, const std::set<std::string>& others) {
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::string& key) { return others.contains(key); });
}

// Present in the strip's list or the device browser's list: Vura Zezarud shows it active, a
// single session only once its values are read.
CameraSlotStatus presentStatus(bool strictIdentity) {
    return strictIdentity ? CameraSlotStatus::active : CameraSlotStatus::standby;
}

}  // namespace

// The hidden ID is consulted only when the identifier is blank. An identifier such as "Model X"
// leaves the camera unkeyed even if its hidden ID starts with "serial:".
bool isKeyedCamera(const CameraDescriptor& camera) {
    const auto identifier = trimmedNonEmpty(camera.identifier);
    return hasIdentityKeyPrefix(identifier ? *identifier : camera.hiddenID);
}

// Either test is enough for a keyed camera: the identity comparison can accept one that the
// ordinary match refuses.
bool assignmentMatchesKeyedCamera(const CameraAssignment& assignment,
                                  const std::vector<CameraDescriptor>& cameras,
                                  bool strictIdentity) {
    return std::any_of(cameras.begin(), cameras.end(), [&](const CameraDescriptor& camera) {
        return isKeyedCamera(camera) &&
               (matchesIdentity(assignment, camera) || matches(assignment, camera, strictIdentity));
    });
}

// Live exposure values, or no physical camera seen since launch, rule this out before the list is
// searched. With no match at all the result is also false, so a caller cannot read false as "a
// keyed camera was found".
bool assignmentMatchesOnlyUnkeyedCamera(const CameraAssignment& assignment,
                                        const std::vector<CameraDescriptor>& cameras,
                                        const CameraLookupFacts& facts) {
    if (facts.hasLiveExposureValues || !facts.hasSeenPhysicalCameraThisLaunch) {
        return false;
    }
    if (!matchesAny(assignment, cameras, facts.strictIdentity)) {
        return false;
    }
    return !assignmentMatchesKeyedCamera(assignment, cameras, facts.strictIdentity);
}

CameraSlotStatus currentCameraStatus(const CameraLookupFacts& facts) {
    if (!facts.assignment) {
        return CameraSlotStatus::none;
    }
    const auto& assignment = *facts.assignment;
    const bool strict = facts.strictIdentity;
    const auto& detected = facts.detectedCameras;
    if (strict) {
        // A key recorded as disconnected does not settle the matter alone. A keyed camera in the
        // detected list that matches the assignment outweighs the record, so a body that has come
        // back is not held as gone.
        if (sharesKey(identityKeys(assignment), facts.disconnectedAfterSeenCameraIDs) &&
            !assignmentMatchesKeyedCamera(assignment, detected, strict)) {
            return CameraSlotStatus::disconnected;
        }
        if (assignmentMatchesOnlyUnkeyedCamera(assignment, detected, facts)) {
            return CameraSlotStatus::disconnected;
        }
    }
    // The comparison is with an explicit false, because an unset optional means unknown and must
    // let the checks go on. A plain negation would test for presence instead of the value.
    if (facts.dualSessionCameraSelectionPresent == false) {
        return CameraSlotStatus::disconnected;
    }
    // This comes ahead of the list checks, so a matching live camera with values is active in both
    // modes even when the detected list is empty.
    if (facts.hasLiveExposureValues && facts.liveCamera &&
        matches(assignment, *facts.liveCamera, strict)) {
        return CameraSlotStatus::active;
    }
    std::vector<CameraDescriptor> matched;
    std::copy_if(
        detected.begin(), detected.end(), std::back_inserter(matched),
        [&](const CameraDescriptor& camera) { return matches(assignment, camera, strict); });
    if (matched.empty()) {
        return CameraSlotStatus::disconnected;
    }
    // One matched camera with a network address is enough to skip the two checks below. Otherwise
    // the assignment must be found both among the session's Capture One cameras and in the device
    // browser's list.
    const bool networkCamera =
        std::any_of(matched.begin(), matched.end(),
                    [](const CameraDescriptor& camera) { return networkAddress(camera); });
    if (networkCamera) {
        return presentStatus(strict);
    }
    if (!matchesAny(assignment, facts.sessionCaptureOneCameras, strict)) {
        return CameraSlotStatus::disconnected;
    }
    return matchesAny(assignment, facts.connectedCameras, strict) ? presentStatus(strict)
                                                                  : CameraSlotStatus::disconnected;
}

std::optional<std::string> captureOneIdentifierForCurrentCamera(const CameraLookupFacts& facts) {
    const bool strict = facts.strictIdentity;
    const auto& detected = facts.detectedCameras;
    const auto& live = facts.liveCamera;
    if (const auto& assignment = facts.assignment) {
        // The first detected camera of the assignment decides, even without an identifier.
        const auto first = std::find_if(
            detected.begin(), detected.end(),
            [&](const CameraDescriptor& camera) { return matches(*assignment, camera, strict); });
        if (first != detected.end()) {
            if (auto identifier = trimmedCaptureOneIdentifier(*first)) {
                return identifier;
            }
        }
        // Reached when no detected camera matches or the first match has no usable identifier. The
        // live camera answers here only if it matches the assignment too.
        if (live && matches(*assignment, *live, strict)) {
            if (auto identifier = trimmedCaptureOneIdentifier(*live)) {
                return identifier;
            }
        }
    }
    if (!live) {
        return std::nullopt;
    }
    // From here on the assignment no longer counts: the live camera is looked up among the
    // detected ones by its own key.
    const auto key = live->captureOneIdentifier.value_or(live->identifier);
    std::set<std::string> ambiguousModels;
    for (const auto& [model, cameras] : camerasByModelKey(detected)) {
        if (isDuplicateModelGroup(model, cameras.size())) {
            ambiguousModels.insert(model);
        }
    }
    const bool found =
        std::any_of(detected.begin(), detected.end(), [&](const CameraDescriptor& camera) {
            // Two bodies of one model are told apart by identity alone.
            return ambiguousModels.contains(normalizedCameraNameKey(camera.modelName))
                       ? matchesIdentifier(camera, key)
                       : cameraNamesMatch(camera.identifier, camera.displayName, camera.modelName,
                                          key);
        });
    if (!found) {
        return std::nullopt;
    }
    // The detected list only proves that the camera is there. The returned text comes from the
    // live descriptor, with its plain identifier as the last resort.
    if (auto identifier = trimmedCaptureOneIdentifier(*live)) {
        return identifier;
    }
    return trimmedNonEmpty(live->identifier);
}

CameraDescriptor cameraDescriptor(const CameraAssignment& assignment,
                                  const std::vector<CameraDescriptor>& detectedCameras,
                                  bool matchStrictIdentity, bool strictIdentity) {
    if (auto camera = cameraMatchingAssignment(assignment, detectedCameras, matchStrictIdentity)) {
        // The new name goes onto the copy that is returned; the detected list is const and keeps
        // its own.
        if (strictIdentity && !trimmedCaptureOneIdentifier(*camera)) {
            camera->displayName = indexedCameraDisplayName(assignment.displayName,
                                                           camera->displayName, camera->modelName);
        }
        return *camera;
    }
    const auto captureOneIdentifier = trimmedNonEmpty(assignment.captureOneIdentifier.value_or(""));
    CameraDescriptor built;
    // Blank fields borrow from one another. With cameraID "serial:1", no Capture One identifier
    // and no names, all of identifier, displayName and modelName become "serial:1"; with only
    // modelName "X" set, both names become "X".
    built.identifier = captureOneIdentifier.value_or(assignment.cameraID);
    built.hiddenID = assignment.cameraID;
    built.displayName =
        trimmedNonEmpty(assignment.displayName)
            .value_or(trimmedNonEmpty(assignment.modelName).value_or(built.identifier));
    built.modelName = trimmedNonEmpty(assignment.modelName).value_or(built.displayName);
    built.captureOneIdentifier = captureOneIdentifier;
    return built;
}

}  // namespace lumora
