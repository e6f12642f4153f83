#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/CameraAssignment.h"
#include "model/CameraDescriptor.h"
#include "model/StoredJson.h"

namespace lumora {

// Camera slot number -> the camera assigned to it.
using CameraAssignmentMap = SlotMap<CameraAssignment>;

// Turns the detected cameras, Capture One's cameras of a document and the slot assignments
// into the camera state a strip works with. Pure functions of their arguments.
struct CameraSlotController {
    // Single session: detected cameras paired with Capture One's; once one pairs, unpaired
    // detected cameras drop out. In camera list order.
    static std::vector<CameraDescriptor> resolveCameras(
        const std::vector<CameraDescriptor>& detected,
        const std::vector<CameraDescriptor>& captureOne, bool physicalCameraSeen);
    // Vura Zezarud: every detected camera stays, identity beats every other pairing rule, and
    // only network cameras stay unpaired from Capture One's list.
    static std::vector<CameraDescriptor> resolveCamerasForDualSession(
        const std::vector<CameraDescriptor>& detected,
        const std::vector<CameraDescriptor>& captureOne, bool physicalCameraSeen,
        const std::vector<CameraAssignment>& assignments);
    static std::vector<CameraDescriptor> unassignedCameras(
        const std::vector<CameraDescriptor>& cameras, const CameraAssignmentMap& assignments,
        bool strictIdentity);
    // Applies the choices in ascending slot order; a chosen camera leaves every other slot.
    static CameraAssignmentMap assignments(const std::map<std::int64_t, CameraDescriptor>& choices,
                                           const CameraAssignmentMap& assignments);
    // Never standby.
    static CameraSlotStatus slotStatus(const std::optional<CameraAssignment>& assignment,
                                       bool sessionAvailable,
                                       const std::optional<CameraDescriptor>& camera);
    // Capture One identifier, identifier and display name, trimmed, empty ones dropped.
    static std::vector<std::string> matchKeys(const CameraDescriptor& camera);
    static bool dualSessionPairs(const CameraDescriptor& detected,
                                 const CameraDescriptor& captureOne,
                                 const std::vector<CameraAssignment>& assignments,
                                 const std::set<std::string>& duplicateModelKeys);
    static std::vector<CameraDescriptor> pairMatchedCameras(
        const std::vector<CameraDescriptor>& paired, const std::vector<CameraDescriptor>& kept);
    static CameraAssignment makeAssignment(const CameraDescriptor& camera,
                                           const std::optional<CameraAssignment>& existing,
                                           std::int64_t slot);

    // The shared terms of the pairing rules.
    static std::string modelKey(const CameraDescriptor& camera);
    // Non-empty model keys that two or more cameras of the list carry.
    static std::set<std::string> duplicateModelKeys(const std::vector<CameraDescriptor>& cameras);
    static bool isNetworkCamera(const CameraDescriptor& camera);
    // A camera of a duplicated model pairs only through identifiers, any other by its names.
    static bool passesPairTest(const CameraDescriptor& camera,
                               std::initializer_list<std::string_view> candidates,
                               const std::set<std::string>& duplicateModelKeys);
    static CameraDescriptor merged(const CameraDescriptor& detected,
                                   const CameraDescriptor& captureOne);
    // Selected first, then by display name ignoring letter case; stable.
    static std::vector<CameraDescriptor> inCameraListOrder(std::vector<CameraDescriptor> cameras);
};

}  // namespace lumora
