/*
 * Words the message for a start that fails on its data folder. Both functions pass the failure
 * description to the same classifier and pick a sentence by the problem it finds. Where no
 * sentence fits, the description itself is quoted, so the reader still sees the cause.
 */
#include "app/StartRefusal.h"

#include "storage/StorageWriteFailure.h"

namespace lumora {

std::string startRefusalText(const std::filesystem::path& dataFolder,
                             const std::string& description) {
    const auto folder = dataFolder.string();
    // The named cases leave the description out, since their sentence already gives the cause. A
    // full disk under /data reads "the disk holding its data folder /data is full".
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
        // Has no sentence of its own here and shares the general text below.
        case StorageWriteProblem::heldByAnotherLumora:
        case StorageWriteProblem::other:
            break;
    }
    return "Lumora can't start: its data folder " + folder + " can't be used (" + description +
           ").";
}

std::string legacyDataRefusalText(const std::filesystem::path& dataFolder,
                                  const std::string& description) {
    // Shared by every outcome, and ends in a space because a full sentence or the bracketed
    // description follows directly.
    const auto lead =
        "Lumora can't start: it couldn't bring the data of its earlier release into " +
        dataFolder.string() + ", and nothing of it was copied. ";
    switch (storageWriteProblem(description)) {
        case StorageWriteProblem::diskFull:
            return lead + "The disk is full. Free some space on it and start Lumora again.";
        case StorageWriteProblem::quotaExceeded:
            return lead + "The disk quota is used up. Free some space and start Lumora again.";
        case StorageWriteProblem::readOnly:
            return lead + "The disk is read-only.";
        // Unlike in the function above, a permission problem gets no fixed sentence: the lead
        // already names the folder, and the description tells which item failed.
        case StorageWriteProblem::notPermitted:
        case StorageWriteProblem::heldByAnotherLumora:
        case StorageWriteProblem::other:
            break;
    }
    return lead + "(" + description + ")";
}

}  // namespace lumora
