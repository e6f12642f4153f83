#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/HeldFileLock.h"

namespace lumora {

// Why a run could not take its data folder's lock.
struct InstanceLockFailure {
    // Another run holds the folder: it is the one running.
    bool heldByAnother = false;
    std::string description;
};

// One running Lumora per data folder: an exclusive lock on the folder itself, so that every way
// to reach the folder (a link, another spelling, a bind mount) meets the same lock, a run that is
// killed lets go of it, and no file inside it (which could be removed, replaced by a link or a
// folder, or barred to the user) decides whether two runs share it.
class InstanceLock {
public:
    // Makes the data folder first (through a link to a folder not made yet as well), so that
    // a first start already locks the folder that later starts find; both go by the folder's
    // normal spelling.
    static std::expected<InstanceLock, InstanceLockFailure> take(
        const std::filesystem::path& dataFolder);
    // The same for a folder that is there already; a missing one is not made.
    static std::expected<InstanceLock, InstanceLockFailure> takeExisting(
        const std::filesystem::path& dataFolder);

    // The locked folder as the file system knows it: what dataFolderIdentity gives for it.
    std::string identity() const { return lock_.identity(); }
    // Whether the folder at the path is still the locked one: not moved away or replaced.
    bool isAt(const std::filesystem::path& dataFolder) const;

private:
    explicit InstanceLock(platform::HeldFileLock lock) : lock_(std::move(lock)) {}

    platform::HeldFileLock lock_;
};

// The data folder as the file system knows it, whatever path reached it: the same text for a
// folder reached through a link or a bind mount; none when it cannot be looked at. Names the
// running one's socket, so that a later start can reach it.
std::optional<std::string> dataFolderIdentity(const std::filesystem::path& dataFolder);

// Makes the folder and those above it. A link on the way to a folder not made yet has that
// folder made where it points, as the one who set up the link meant the data to go there.
std::expected<void, std::string> makeDataFolder(const std::filesystem::path& dataFolder);

}  // namespace lumora
