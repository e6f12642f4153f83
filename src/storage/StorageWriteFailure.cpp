/*
 * Sorts write failures into problems, from an errno or from a description; the text form finds the
 * matching errno and defers to the other.
 */
#include "storage/StorageWriteFailure.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace lumora {

StorageWriteProblem storageWriteProblem(int error) {
    switch (error) {
        case ENOSPC:
            return StorageWriteProblem::diskFull;
        case EDQUOT:
            return StorageWriteProblem::quotaExceeded;
        case EROFS:
            return StorageWriteProblem::readOnly;
        case EACCES:
        case EPERM:
            return StorageWriteProblem::notPermitted;
        default:
            return StorageWriteProblem::other;
    }
}

// A description ending in "No space left on device" matches the system's text for ENOSPC and gives
// diskFull; an ending that matches none of the texts gives other.
StorageWriteProblem storageWriteProblem(std::string_view description) {
    if (description.ends_with(heldByAnotherLumoraText)) {
        return StorageWriteProblem::heldByAnotherLumora;
    }
    // The file writers describe a failure as the item and the system's text for its errno.
    for (int error : {ENOSPC, EDQUOT, EROFS, EACCES, EPERM}) {
        if (description.ends_with(std::strerror(error))) {
            return storageWriteProblem(error);
        }
    }
    return StorageWriteProblem::other;
}

}  // namespace lumora
