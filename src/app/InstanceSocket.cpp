/*
 * Finds private folders for a local socket, names the socket, clears that name and checks who is
 * at the other end of a connection. The candidate folders are tried in order of preference, and
 * the search fails only when none passes. Two runs on one data folder compute the same socket name
 * from its identity. Clearing does not test whether a socket is in use, so the data folder's lock
 * has to be held first.
 */
#include "app/InstanceSocket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "storage/detail/FileErrors.h"

namespace lumora {

namespace {

// Room for "/lumora-<device>-<inode>" after the folder in a socket address.
constexpr std::size_t socketNameRoom = 48;

std::string describeErrno(const std::filesystem::path& item, int error) {
    return detail::describeFileError(item, std::error_code(error, std::generic_category()));
}

// Whether the folder is one only this user can reach: a real folder (no link), the user's own,
// with no access for the group or others.
std::expected<void, std::string> checkPrivateFolder(const std::filesystem::path& folder,
                                                    uid_t user) {
    struct stat status {};
    // lstat looks at the link itself, so a link to a folder fails the next check.
    if (::lstat(folder.c_str(), &status) != 0) {
        return std::unexpected(describeErrno(folder, errno));
    }
    if (!S_ISDIR(status.st_mode)) {
        return std::unexpected("\"" + folder.string() + "\" is no folder");
    }
    if (status.st_uid != user) {
        return std::unexpected("\"" + folder.string() + "\" belongs to another user");
    }
    // Any single bit is enough to refuse: 0700 leaves 0, while 0750 leaves 050.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return std::unexpected("\"" + folder.string() + "\" is open to other users");
    }
    // On Linux sun_path has 108 bytes: a folder path of 59 passes (59 + 48 = 107), one of 60 does
    // not.
    if (folder.native().size() + socketNameRoom >= sizeof(sockaddr_un::sun_path)) {
        return std::unexpected("\"" + folder.string() + "\" is too long a path for a socket");
    }
    return {};
}

}  // namespace

std::expected<std::vector<std::filesystem::path>, std::string> instanceSocketFolders(
    const platform::EnvironmentLookup& environment, uid_t user,
    const InstanceSocketPlaces& places) {
    std::vector<std::filesystem::path> folders;
    std::vector<std::string> problems;
    // Puts a candidate in folders or its refusal in problems. A repeated path is added once, as
    // when XDG_RUNTIME_DIR is "/run/user/1000" for user 1000.
    const auto consider = [&](const std::filesystem::path& folder) {
        if (auto checked = checkPrivateFolder(folder, user); !checked) {
            problems.push_back(checked.error());
        } else if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    };
    const auto runtime = environment("XDG_RUNTIME_DIR");
    if (!runtime || runtime->empty()) {
        problems.emplace_back("XDG_RUNTIME_DIR is not set");
    } else if (!std::filesystem::path(*runtime).is_absolute()) {
        problems.emplace_back("XDG_RUNTIME_DIR is no absolute path");
    } else {
        consider(*runtime);
    }
    consider(places.userRuntimeFolders / std::to_string(user));
    const auto own = places.sharedTemporaryFolder / ("lumora-" + std::to_string(user));
    // Made closed from the start: a folder someone else made at the name fails the check.
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
        problems.push_back(describeErrno(own, errno));
    } else {
        // A folder left by an earlier run (EEXIST) has to pass the same check as a new one.
        consider(own);
    }
    // Refusals are reported only when no folder is left; otherwise they are dropped.
    if (folders.empty()) {
        std::string why;
        for (const auto& problem : problems) {
            why += (why.empty() ? "" : ", ") + problem;
        }
        return std::unexpected(why);
    }
    return folders;
}

std::filesystem::path instanceSocketPath(const std::filesystem::path& socketFolder,
                                         std::string_view dataFolderIdentity) {
    // "/run/user/1000" and "2049-131" give "/run/user/1000/lumora-2049-131".
    return socketFolder / ("lumora-" + std::string(dataFolderIdentity));
}

std::expected<void, std::string> clearInstanceSocketName(const std::filesystem::path& socket) {
    struct stat status {};
    if (::lstat(socket.c_str(), &status) != 0) {
        // A missing name is already clear.
        return errno == ENOENT ? std::expected<void, std::string>()
                               : std::unexpected(describeErrno(socket, errno));
    }
    if (!S_ISDIR(status.st_mode)) {
        // Removes a link itself, not what it points to.
        if (::unlink(socket.c_str()) != 0) {
            return std::unexpected(describeErrno(socket, errno));
        }
        return {};
    }
    // Succeeds only for an empty folder, so no content is lost here.
    if (::rmdir(socket.c_str()) == 0) {
        return {};
    }
    auto aside = socket;
    // Appended to the name without a "/", so the folder stays beside the socket. Taken names lead
    // on to ".in-the-way-1", then "-2"; a link that leads nowhere counts as taken too.
    aside += ".in-the-way";
    for (int attempt = 1; std::filesystem::exists(std::filesystem::symlink_status(aside));
         ++attempt) {
        aside = socket;
        aside += ".in-the-way-" + std::to_string(attempt);
    }
    if (::rename(socket.c_str(), aside.c_str()) != 0) {
        return std::unexpected(describeErrno(socket, errno));
    }
    return {};
}

bool isPeerThisUser(int descriptor, uid_t user) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    // The kernel recorded these credentials when the connection was made, so the peer cannot
    // choose them in a message. A failed query counts as another user.
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof(peer) && peer.uid == user;
}

}  // namespace lumora
