#pragma once

#include <cstdint>

#include "camera/CameraSlotController.h"

namespace lumora {

class OrvoStorage;

// Turns a camera into the assignment of a camera slot. It reads and writes nothing itself:
// callers save the map through storage().
class CameraAssignmentStore {
public:
    explicit CameraAssignmentStore(OrvoStorage& storage) : storage_(storage) {}

    // The map with the slot's entry replaced by the camera; other slots stay.
    static CameraAssignmentMap assign(const CameraDescriptor& camera, std::int64_t slot,
                                      CameraAssignmentMap assignments);
    OrvoStorage& storage() { return storage_; }

private:
    OrvoStorage& storage_;
};

}  // namespace lumora
