/*
 * Keeps the lock and the folder at the data path matched before each write. confirm returns at
 * once while the held lock is still at the path; otherwise it takes the lock there and swaps it
 * in. Losing the folder to another run is remembered, and every later call fails.
 */
#include "app/HeldDataFolder.h"

#include <utility>

#include "platform/Log.h"
#include "storage/StorageWriteFailure.h"

namespace lumora {

HeldDataFolder::HeldDataFolder(std::filesystem::path dataFolder, InstanceLock lock)
    : dataFolder_(std::move(dataFolder)), lock_(std::move(lock)) {}

std::expected<void, std::string> HeldDataFolder::confirm(bool makeMissing) {
    if (lost_) {
        return std::unexpected(*lost_);
    }
    if (lock_.isAt(dataFolder_)) {
        return {};
    }
    // Nothing is there to lock yet, so the old lock stays and a later call decides.
    if (!makeMissing && !dataFolderIdentity(dataFolder_)) {
        return {};
    }
    auto taken =
        makeMissing ? InstanceLock::take(dataFolder_) : InstanceLock::takeExisting(dataFolder_);
    if (!taken) {
        // Other failures are not remembered, so the next call tries again.
        if (!taken.error().heldByAnother) {
            return std::unexpected(taken.error().description);
        }
        lost_ = "\"" + dataFolder_.string() + "\" was replaced, and " +
                std::string(heldByAnotherLumoraText);
        log::line("Lumora's data folder " + *lost_ + ": this Lumora saves nothing more");
        return std::unexpected(*lost_);
    }
    // The folder moved aside is no longer this run's: a run started on it may have it.
    lock_ = std::move(*taken);
    log::line("Lumora's data folder \"" + dataFolder_.string() +
              "\" was replaced; Lumora now keeps its data in the folder at that path");
    if (onFollowed_) {
        onFollowed_();
    }
    return {};
}

}  // namespace lumora
