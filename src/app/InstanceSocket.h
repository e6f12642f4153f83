#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/XdgPaths.h"

namespace lumora {

// Where the system keeps a user's runtime folders and shared temporary files.
struct InstanceSocketPlaces {
    std::filesystem::path userRuntimeFolders = "/run/user";
    std::filesystem::path sharedTemporaryFolder = "/tmp";
};

// The folders where a running Lumora of this user may listen for later starts, the one it
// listens in first: the user's runtime folder ($XDG_RUNTIME_DIR), the system's runtime folder
// for the user (/run/user/<uid>), and a folder of the user's own made for it under /tmp. A
// later start asks in each, so that one started without $XDG_RUNTIME_DIR (or with another)
// still finds the running one. Neither $USER nor $TMPDIR has a say. A folder that is not the
// user's own, is open to others or is a link is never used: whatever sits there could answer
// in the running one's place. Fails, saying why, when none can be used.
std::expected<std::vector<std::filesystem::path>, std::string> instanceSocketFolders(
    const platform::EnvironmentLookup& environment, uid_t user = ::geteuid(),
    const InstanceSocketPlaces& places = {});

// The socket of the run that holds the data folder with this identity (dataFolderIdentity):
// the folder's identity alone names it.
std::filesystem::path instanceSocketPath(const std::filesystem::path& socketFolder,
                                         std::string_view dataFolderIdentity);

// Clears the name for the run that holds the data folder: what sits there (a socket left by a
// run that ended badly, a file, a folder) is no running Lumora. A folder is moved aside rather
// than removed, as it may hold something of the user's.
std::expected<void, std::string> clearInstanceSocketName(const std::filesystem::path& socket);

// Whether the other end of a connected local socket runs as this user.
bool isPeerThisUser(int descriptor, uid_t user = ::geteuid());

}  // namespace lumora
