/*
 * Pairs detected cameras with the cameras Capture One lists, and updates the map from slots to
 * cameras. When both lists have entries, the two resolve methods choose partners, let merged join
 * a pair into one descriptor, and sort the outcome with inCameraListOrder. They compute
 * duplicateModelKeys before pairing, because passesPairTest accepts names only for a model that is
 * not duplicated. Chosen cameras enter slots through assignments, which hands makeAssignment the
 * camera's earlier record so that known identifiers and names survive. No state is kept between
 * calls, so the results depend on the lists passed in.
 */
#include "camera/CameraSlotController.h"

#include <algorithm>

#include "camera/values/CameraDisplayNames.h"
#include "camera/values/CameraIdentity.h"
#include "text/Text.h"

namespace lumora {

namespace {

std::string trimmed(std::string_view text) {
    return text::trimmedWhiteSpace(text);
}

std::vector<CameraDescriptor> networkCameras(const std::vector<CameraDescriptor>& cameras) {
    std::vector<CameraDescriptor> network;
    std::ranges::copy_if(cameras, std::back_inserter(network),
                         &CameraSlotController::isNetworkCamera);
    return network;
}

}  // namespace

std::string CameraSlotController::modelKey(const CameraDescriptor& camera) {
    return normalizedCameraNameKey(camera.modelName);
}

std::set<std::string> CameraSlotController::duplicateModelKeys(
    const std::vector<CameraDescriptor>& cameras) {
    std::set<std::string> keys;
    for (const auto& [key, group] : camerasByModelKey(cameras)) {
        if (isDuplicateModelGroup(key, group.size())) {
            keys.insert(key);
        }
    }
    return keys;
}

bool CameraSlotController::isNetworkCamera(const CameraDescriptor& camera) {
    return networkAddress(camera).has_value();
}

bool CameraSlotController::passesPairTest(const CameraDescriptor& camera,
                                          std::initializer_list<std::string_view> candidates,
                                          const std::set<std::string>& duplicateModelKeys) {
    // With two bodies of one model in the list, a model name would fit both, so the candidate has
    // to match an identifier. The set must come from the list that the camera is being paired
    // within.
    const bool duplicated = duplicateModelKeys.contains(modelKey(camera));
    return std::ranges::any_of(candidates, [&](std::string_view candidate) {
        return duplicated ? matchesIdentifier(camera, candidate)
                          : cameraNamesMatch(camera.identifier, camera.displayName,
                                             camera.modelName, candidate);
    });
}

// The detected camera keeps its own identifier and model, while Capture One supplies the display
// name and the selection. Falling back to the Capture One entry's identifier means a merged camera
// has a captureOneIdentifier even when that entry carried none.
CameraDescriptor CameraSlotController::merged(const CameraDescriptor& detected,
                                              const CameraDescriptor& captureOne) {
    CameraDescriptor camera = detected;
    camera.displayName = captureOne.displayName;
    camera.captureOneIdentifier = captureOne.captureOneIdentifier.value_or(captureOne.identifier);
    camera.isSelected = captureOne.isSelected;
    return camera;
}

std::vector<CameraDescriptor> CameraSlotController::inCameraListOrder(
    std::vector<CameraDescriptor> cameras) {
    std::ranges::stable_sort(cameras, [](const CameraDescriptor& a, const CameraDescriptor& b) {
        if (a.isSelected != b.isSelected) {
            return a.isSelected;
        }
        // Equal names compare as neither less, so the stable sort leaves them in the order in
        // which the caller built the list.
        return text::compareLocalized(text::lowercased(a.displayName),
                                      text::lowercased(b.displayName)) < 0;
    });
    return cameras;
}

// The keys go from the most specific to the least. Dropping blank ones keeps an unset field from
// being compared as if it were a name.
std::vector<std::string> CameraSlotController::matchKeys(const CameraDescriptor& camera) {
    std::vector<std::string> keys;
    for (const auto& text :
         {camera.captureOneIdentifier.value_or(""), camera.identifier, camera.displayName}) {
        if (auto key = trimmed(text); !key.empty()) {
            keys.push_back(std::move(key));
        }
    }
    return keys;
}

std::vector<CameraDescriptor> CameraSlotController::resolveCameras(
    const std::vector<CameraDescriptor>& detected, const std::vector<CameraDescriptor>& captureOne,
    bool physicalCameraSeen) {
    // Capture One's list stands in for detection only while no physical camera has been seen.
    // After that, an empty detection gives an empty list, network cameras included, whereas the
    // dual session keeps those.
    if (detected.empty()) {
        return physicalCameraSeen ? std::vector<CameraDescriptor>{} : inCameraListOrder(captureOne);
    }
    if (captureOne.empty()) {
        return inCameraListOrder(detected);
    }
    const auto duplicates = duplicateModelKeys(detected);
    const auto pairs = [&](const CameraDescriptor& camera, const CameraDescriptor& candidate) {
        return passesPairTest(camera, {candidate.identifier, candidate.displayName}, duplicates);
    };
    // First find the detected cameras that have some partner. This pass does not reserve partners,
    // so two cameras may count on the same entry; pairMatchedCameras settles who gets it.
    std::vector<CameraDescriptor> paired;
    for (const auto& camera : detected) {
        if (std::ranges::any_of(captureOne, [&](const auto& b) { return pairs(camera, b); })) {
            paired.push_back(camera);
        }
    }
    // Without a single pair the detected cameras win outright, and Capture One's entries are left
    // out, network cameras too.
    if (paired.empty()) {
        return inCameraListOrder(detected);
    }
    // Entries that fit no paired camera are dropped here, except network cameras, which are kept
    // without needing a detected partner.
    std::vector<CameraDescriptor> kept;
    for (const auto& candidate : captureOne) {
        if (isNetworkCamera(candidate) ||
            std::ranges::any_of(paired, [&](const auto& m) { return pairs(m, candidate); })) {
            kept.push_back(candidate);
        }
    }
    return pairMatchedCameras(paired, kept);
}

std::vector<CameraDescriptor> CameraSlotController::pairMatchedCameras(
    const std::vector<CameraDescriptor>& paired, const std::vector<CameraDescriptor>& kept) {
    // Duplicates are counted again among the paired cameras alone. If two bodies of a model were
    // detected and one paired, that model is no longer duplicated here and its names are compared
    // instead of its identifiers.
    const auto duplicates = duplicateModelKeys(paired);
    // Partners are tracked by identifier, so taking one entry also uses up any other entry with
    // the same identifier: it can neither pair again nor be appended at the end.
    std::set<std::string> used;
    std::vector<CameraDescriptor> output;
    for (const auto& camera : paired) {
        const auto partner = std::ranges::find_if(kept, [&](const CameraDescriptor& candidate) {
            return !used.contains(candidate.identifier) &&
                   passesPairTest(camera, {candidate.identifier, candidate.displayName},
                                  duplicates);
        });
        // Another camera has taken the partner, or the recounted duplicates changed the test; the
        // camera stays in the list under its detected name.
        if (partner == kept.end()) {
            output.push_back(camera);
            continue;
        }
        used.insert(partner->identifier);
        output.push_back(merged(camera, *partner));
    }
    // What is left are network cameras and entries that fitted a paired camera but were not
    // chosen. With one paired camera and two fitting entries, the first is merged and the second
    // is listed on its own.
    for (const auto& candidate : kept) {
        if (!used.contains(candidate.identifier)) {
            output.push_back(candidate);
        }
    }
    return inCameraListOrder(std::move(output));
}

std::vector<CameraDescriptor> CameraSlotController::resolveCamerasForDualSession(
    const std::vector<CameraDescriptor>& detected, const std::vector<CameraDescriptor>& captureOne,
    bool physicalCameraSeen, const std::vector<CameraAssignment>& assignments) {
    if (detected.empty()) {
        return inCameraListOrder(physicalCameraSeen ? networkCameras(captureOne) : captureOne);
    }
    const auto duplicates = duplicateModelKeys(detected);
    // Use is tracked by position rather than by identifier, so two entries that share an
    // identifier can still go to two different detected cameras.
    std::vector<bool> used(captureOne.size(), false);
    const auto firstUnused = [&](const auto& accepts) -> std::optional<std::size_t> {
        for (std::size_t position = 0; position < captureOne.size(); ++position) {
            if (!used[position] && accepts(captureOne[position])) {
                return position;
            }
        }
        return std::nullopt;
    };
    std::vector<CameraDescriptor> output;
    for (const auto& camera : detected) {
        // Identifiers are tried against the whole Capture One list before any looser rule, so a
        // name match early in the list cannot beat an identifier match further down for this
        // camera. Detected cameras choose in their given order, and a taken entry is gone for the
        // later ones.
        auto partner = firstUnused([&](const CameraDescriptor& candidate) {
            return std::ranges::any_of(matchKeys(candidate), [&](const std::string& key) {
                return cameraIdentifiersMatch(camera.identifier, key) ||
                       cameraIdentifiersMatch(camera.hiddenID, key);
            });
        });
        if (!partner) {
            partner = firstUnused([&](const CameraDescriptor& candidate) {
                return dualSessionPairs(camera, candidate, assignments, duplicates);
            });
        }
        // Unlike in resolveCameras, a detected camera without a partner stays even when others
        // have paired.
        if (!partner) {
            output.push_back(camera);
            continue;
        }
        used[*partner] = true;
        output.push_back(merged(camera, captureOne[*partner]));
    }
    // Unpaired entries that are not network cameras are dropped, since here the detected list
    // decides which physical cameras exist.
    for (std::size_t position = 0; position < captureOne.size(); ++position) {
        if (!used[position] && isNetworkCamera(captureOne[position])) {
            output.push_back(captureOne[position]);
        }
    }
    return inCameraListOrder(std::move(output));
}

// Tries the rules from strict to loose and stops at the first that accepts. The order matters: a
// conflicting hardware identifier has to refuse the pair before names are looked at, or two bodies
// of one model could pair through their shared name.
bool CameraSlotController::dualSessionPairs(const CameraDescriptor& detected,
                                            const CameraDescriptor& captureOne,
                                            const std::vector<CameraAssignment>& assignments,
                                            const std::set<std::string>& duplicateModelKeys) {
    const auto keys = matchKeys(captureOne);
    for (const auto& key : keys) {
        if (hasConflictingHardwareIdentifier(detected, key)) {
            return false;
        }
    }
    for (const auto& key : keys) {
        if (passesPairTest(detected, {key}, duplicateModelKeys)) {
            return true;
        }
    }
    const auto displayKey = normalizedCameraNameKey(detected.displayName);
    for (const auto& key : keys) {
        if (normalizedCameraNameKey(key) == displayKey) {
            return true;
        }
    }
    // The model name is preferred on the detected side because its display name may carry a
    // number; Capture One's side starts from its display name. Each falls back when the preferred
    // text is blank.
    std::string detectedName = trimmed(detected.modelName);
    if (detectedName.empty()) {
        detectedName = detected.displayName;
    }
    std::string listedName = trimmed(captureOne.displayName);
    if (listedName.empty()) {
        listedName = captureOne.identifier;
    }
    // Compares the names without their duplicate suffix, then the suffix numbers, where no suffix
    // counts as 1. So a camera without a suffix pairs with an entry that has none, while one
    // numbered 2 needs an entry numbered 2. The empty check stops two names that normalize to
    // nothing from pairing.
    const auto detectedBase = normalizedCameraNameKey(strippingDuplicateSuffix(detectedName));
    if (!detectedBase.empty() &&
        detectedBase == normalizedCameraNameKey(strippingDuplicateSuffix(listedName)) &&
        duplicateSuffixNumber(detected.displayName).value_or(1) ==
            duplicateSuffixNumber(captureOne.displayName).value_or(1)) {
        return true;
    }
    // As a last resort a stored assignment can act as the bridge: it must first identify the
    // detected camera, and only then are its stored identifiers and names held against Capture
    // One's entry.
    for (const auto& assignment : assignments) {
        if (!matchesIdentity(assignment, detected)) {
            continue;
        }
        if (assignment.cameraID == captureOne.identifier ||
            assignment.cameraID == captureOne.hiddenID ||
            assignment.captureOneIdentifier == captureOne.captureOneIdentifier ||
            (assignment.captureOneIdentifier &&
             *assignment.captureOneIdentifier == captureOne.identifier) ||
            cameraNamesMatch(assignment.cameraID, assignment.displayName, assignment.modelName,
                             captureOne.captureOneIdentifier.value_or(captureOne.identifier)) ||
            cameraNamesMatch(captureOne.identifier, captureOne.displayName, captureOne.modelName,
                             assignment.captureOneIdentifier.value_or(assignment.cameraID))) {
            return true;
        }
    }
    return false;
}

std::vector<CameraDescriptor> CameraSlotController::unassignedCameras(
    const std::vector<CameraDescriptor>& cameras, const CameraAssignmentMap& assignments,
    bool strictIdentity) {
    std::vector<CameraDescriptor> unassigned;
    for (const auto& camera : cameras) {
        // A camera held by several slots is left out just as one held by a single slot is; the
        // order of the input is kept.
        if (std::ranges::none_of(assignments, [&](const auto& entry) {
                return matches(entry.second, camera, strictIdentity);
            })) {
            unassigned.push_back(camera);
        }
    }
    return unassigned;
}

CameraAssignmentMap CameraSlotController::assignments(
    const std::map<std::int64_t, CameraDescriptor>& choices,
    const CameraAssignmentMap& assignments) {
    // Earlier records are read from the untouched argument while changes go to the copy, which
    // makes a swap work. With A in slot 1 and B in slot 2, choosing B for 1 and A for 2 overwrites
    // A's record in the copy first, yet A's old record is still found for slot 2.
    CameraAssignmentMap result = assignments;
    for (const auto& [slot, camera] : choices) {
        std::optional<CameraAssignment> previous;
        // The slot's own record comes first, so choosing the same camera again keeps the names
        // stored for that slot.
        if (const auto own = assignments.find(slot);
            own != assignments.end() && matches(own->second, camera, true)) {
            previous = own->second;
        } else {
            // The lowest slot serves when several hold the camera; all of them are cleared.
            for (const auto& [heldSlot, held] : assignments) {
                if (matches(held, camera, true)) {
                    previous = held;
                    break;
                }
            }
        }
        // Clears the camera from the other slots, including one filled earlier in this loop: if
        // slots 1 and 2 both choose A, slot 2 ends up with it and slot 1 is empty.
        std::erase_if(result, [&](const auto& entry) {
            return entry.first != slot && matches(entry.second, camera, true);
        });
        result[slot] = makeAssignment(camera, previous, slot);
    }
    return result;
}

CameraAssignment CameraSlotController::makeAssignment(
    const CameraDescriptor& camera, const std::optional<CameraAssignment>& existing,
    std::int64_t slot) {
    CameraAssignment assignment{.slot = static_cast<int>(slot)};
    // A stored hardware key outlasts the camera's current identifier as long as both strictly
    // match, so a camera that now reports another kind of identifier does not lose its hardware
    // key.
    assignment.cameraID =
        existing && isHardwareCameraKey(existing->cameraID) && matches(*existing, camera, true)
            ? existing->cameraID
            : camera.identifier;
    assignment.modelName = trimmed(camera.modelName);
    if (assignment.modelName.empty()) {
        assignment.modelName = existing ? existing->modelName : camera.displayName;
    }
    const std::string captureOneIdentifier = trimmed(camera.captureOneIdentifier.value_or(""));
    // A name that comes with a Capture One identifier is taken as it is. Otherwise the earlier
    // display name goes into the choice, so that a name already given to this camera can be taken
    // into account.
    assignment.displayName =
        !captureOneIdentifier.empty()
            ? camera.displayName
            : indexedCameraDisplayName(
                  existing ? std::optional<std::string_view>(existing->displayName) : std::nullopt,
                  camera.displayName, camera.modelName);
    // A camera seen without a Capture One identifier keeps the one stored before, so a read that
    // lacks it does not break the link.
    assignment.captureOneIdentifier =
        !captureOneIdentifier.empty() ? std::optional(captureOneIdentifier)
                                      : (existing ? existing->captureOneIdentifier : std::nullopt);
    return assignment;
}

// An empty slot is none whatever the session does. A filled slot whose session is missing, whose
// camera is missing, or whose camera is a different one is disconnected in all three cases.
CameraSlotStatus CameraSlotController::slotStatus(const std::optional<CameraAssignment>& assignment,
                                                  bool sessionAvailable,
                                                  const std::optional<CameraDescriptor>& camera) {
    if (!assignment) {
        return CameraSlotStatus::none;
    }
    if (!sessionAvailable || !camera) {
        return CameraSlotStatus::disconnected;
    }
    return matches(*assignment, *camera, true) ? CameraSlotStatus::active
                                               : CameraSlotStatus::disconnected;
}

}  // namespace lumora
