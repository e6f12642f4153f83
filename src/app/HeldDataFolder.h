#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/InstanceLock.h"

namespace lumora {

// The data folder this run writes into, which is always the one it holds the lock on. A folder
// replaced while the run goes on (moved aside and a copy put in its place, as restoring a copy
// does) is followed: the lock is taken on the folder now at the path before anything more is
// written. When another run holds that folder, this run writes nothing more, so that two runs
// never write one folder's files.
class HeldDataFolder {
public:
    HeldDataFolder(std::filesystem::path dataFolder, InstanceLock lock);

    // Whether this run may write into the folder at the path now, following a replaced folder
    // first; a failure's description ends as the system's or heldByAnotherLumoraText does. A
    // folder that is missing is made when `makeMissing` (a write would make it), and is
    // otherwise left for later: nothing is to be written yet.
    std::expected<void, std::string> confirm(bool makeMissing = true);

    // The held folder as the file system knows it (dataFolderIdentity).
    std::string identity() const { return lock_.identity(); }
    // Once another run holds the folder at the path: for good.
    bool isLost() const { return lost_.has_value(); }
    // Told once the lock has moved to the folder now at the path.
    void setOnFollowed(std::function<void()> onFollowed) { onFollowed_ = std::move(onFollowed); }

private:
    std::filesystem::path dataFolder_;
    InstanceLock lock_;
    std::optional<std::string> lost_;
    std::function<void()> onFollowed_;
};

}  // namespace lumora
