#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/CameraAssignment.h"
#include "model/CameraDescriptor.h"

// One physical camera reaches the strip under several names: the device browser's identity key
// ("serial:", "uuid:", "name:"), Capture One's identifier and display name, and whatever an
// assignment kept. Every comparison of camera names and identifiers goes through here. All
// functions are pure; the matchers run on every live refresh and keep no state.
namespace lumora {

// Trimmed, lower-cased, "α" spelled "alpha", every run of other characters one blank:
// "Sony α7 III" gives "sony alpha7 iii".
std::string normalizedCameraNameKey(std::string_view name);

// Begins "serial:", "uuid:" or "name:" (trimmed, any letter case).
bool isCameraIdentityKey(std::optional<std::string_view> identifier);
// An identity key with the prefix "serial:" or "uuid:"; "name:" keys name no body.
bool isHardwareCameraKey(std::string_view identifier);

// Whether the identifier holds the serial, without its leading zeros, as a whole: neither
// preceded (past any zeros) nor followed by another digit. Letters are compared ignoring case.
bool identifierContainsSerial(std::string_view identifier, std::string_view serial);

// Whether the candidate denotes the camera the known identifier names. Only the known side's
// "serial:" or "uuid:" prefix is looked at, so callers pass the stored or assigned key first.
bool cameraIdentifiersMatch(std::optional<std::string_view> known,
                            std::optional<std::string_view> candidate);

// Trimmed, lower-cased, non-empty texts. Two records share an identity when their sets meet.
std::set<std::string> identityKeySet(const std::vector<std::string>& identifiers);
std::set<std::string> identityKeys(const CameraDescriptor& camera);
// A hardware-keyed assignment is known by that key alone.
std::set<std::string> identityKeys(const CameraAssignment& assignment);

bool matchesIdentifier(const CameraDescriptor& camera, std::string_view identifier);
// Whether another camera's identifier positively names a different body than this
// hardware-keyed camera: several "__" parts, a long digit run or a UUID.
bool hasConflictingHardwareIdentifier(const CameraDescriptor& camera,
                                      std::string_view otherIdentifier);

// The assignment's camera by identity; a hardware key decides alone.
bool matchesIdentity(const CameraAssignment& assignment, const CameraDescriptor& camera);

// Whether the candidate name or identifier denotes the camera the three stored texts
// describe: by name key, serial, known aliases, containment, or same brand and a shared
// model number.
bool cameraNamesMatch(std::string_view identifier, std::string_view displayName,
                      std::string_view modelName, std::string_view candidate);
// The maximal runs of decimal digits of the text.
std::set<std::string> cameraNameDigitGroups(std::string_view text);

// Identity first, then names, unless strict identity is asked of a hardware-keyed assignment.
bool matches(const CameraAssignment& assignment, const CameraDescriptor& camera,
             bool strictIdentity);
// An identity match anywhere in the list wins over an earlier name match.
std::optional<CameraDescriptor> cameraMatchingAssignment(
    const CameraAssignment& assignment, const std::vector<CameraDescriptor>& cameras,
    bool strictIdentity);

// Cameras by the name key of their model name, each list in input order.
std::map<std::string, std::vector<CameraDescriptor>> camerasByModelKey(
    const std::vector<CameraDescriptor>& cameras);
bool isDuplicateModelGroup(std::string_view modelKey, std::size_t cameraCount);

// Capture One lists "Capture One Camera" when it has no real camera.
bool isGenericCaptureOneName(const CameraDescriptor& camera);
std::vector<CameraDescriptor> removingGenericCaptureOneCameras(
    const std::vector<CameraDescriptor>& cameras);

}  // namespace lumora
