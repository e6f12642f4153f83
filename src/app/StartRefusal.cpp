#include "app/StartRefusal.h"

#include "storage/StorageWriteFailure.h"

namespace lumora {

std::string startRefusalText(const std::filesystem::path& dataFolder,
                             const std::string& description) {
    const auto folder = dataFolder.string();
    switch (storageWriteProblem(description)) {
        case StorageWriteProblem::diskFull:
            return "Lumora can't start: the disk holding its data folder " + folder +
                   " is full. Free some space on it and start Lumora again.";
        case StorageWriteProblem::quotaExceeded:
            return "Lumora can't start: the disk quota for its data folder " + folder +
                   " is used up. Free some space and start Lumora again.";
        case StorageWriteProblem::readOnly:
            return "Lumora can't start: the disk holding its data folder " + folder +
                   " is read-only.";
        case StorageWriteProblem::notPermitted:
            return "Lumora can't start: its data folder " + folder + " can't be written.";
        case StorageWriteProblem::heldByAnotherLumora:
        case StorageWriteProblem::other:
            break;
    }
    return "Lumora can't start: its data folder " + folder + " can't be used (" + description +
           ").";
}

}  // namespace lumora
