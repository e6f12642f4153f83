/*
 * Builds the assignment map that results from giving one slot a camera.
 */
#include "camera/CameraAssignmentStore.h"

namespace lumora {

CameraAssignmentMap CameraAssignmentStore::assign(const CameraDescriptor& camera, std::int64_t slot,
                                                  CameraAssignmentMap assignments) {
    // Adds the slot when it has no entry yet; two slots may hold the same camera, since other
    // entries are not searched.
    assignments[slot] = CameraAssignment{
        .slot = static_cast<int>(slot),
        .cameraID = camera.identifier,
        .modelName = camera.modelName,
        .displayName = camera.displayName,
        .captureOneIdentifier = camera.captureOneIdentifier,
    };
    return assignments;
}

}  // namespace lumora
