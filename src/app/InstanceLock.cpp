/*
 * Makes a data folder and locks it for one run, handing failures back as text. InstanceLock::take
 * makes the folder and passes on to takeExisting, which locks it and then compares identities to
 * see that the path still leads to what was locked. An identity is the folder's device and inode
 * joined as text, so two spellings of one folder compare equal.
 */
#include "app/InstanceLock.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/XdgPaths.h"
#include "storage/detail/FileErrors.h"

namespace lumora {

namespace {

// Links to links that point round in a circle end the walk here.
constexpr int maxInstanceLinkHops = 40;

// Walks the path from its root and makes one missing level at a time; a link that leads nowhere
// sends it into a call for the link's target, and hops counts those calls. For "/data/lumora" with
// "/data" pointing to a missing "/mnt/disk", the inner call makes "/mnt/disk", then the walk goes
// on and makes "lumora" through the link.
std::expected<void, std::string> makeFolderThroughLinks(const std::filesystem::path& folder,
                                                        int hops) {
    if (hops > maxInstanceLinkHops) {
        return std::unexpected(
            detail::describeFileError(folder, std::make_error_code(std::errc::too_many_links)));
    }
    std::filesystem::path made;
    for (const auto& part : folder.lexically_normal()) {
        // A trailing "/" comes up as an empty last part, which names no further level.
        if (part.empty()) {
            continue;
        }
        made /= part;
        std::error_code error;
        const auto status = std::filesystem::symlink_status(made, error);
        if (status.type() == std::filesystem::file_type::symlink &&
            !std::filesystem::exists(made, error)) {
            const auto target = std::filesystem::read_symlink(made, error);
            if (error) {
                return std::unexpected(detail::describeFileError(made, error));
            }
            // A relative target counts from the folder that holds the link; an absolute one
            // replaces the left side of "/" altogether.
            if (auto linked = makeFolderThroughLinks(made.parent_path() / target, hops + 1);
                !linked) {
                return linked;
            }
            continue;
        }
        if (status.type() == std::filesystem::file_type::not_found) {
            // Replaces the error that looking up a missing name may have left. A folder that
            // another process made in between counts as success.
            std::filesystem::create_directory(made, error);
        }
        // is_directory follows links, so a link to a folder passes. A plain file sets no error and
        // is reported as not_a_directory.
        if (error || !std::filesystem::is_directory(made, error)) {
            return std::unexpected(detail::describeFileError(
                made, error ? error : std::make_error_code(std::errc::not_a_directory)));
        }
    }
    return {};
}

}  // namespace

std::expected<void, std::string> makeDataFolder(const std::filesystem::path& dataFolder) {
    return makeFolderThroughLinks(platform::normalFolder(dataFolder), 0);
}

std::expected<InstanceLock, InstanceLockFailure> InstanceLock::take(
    const std::filesystem::path& dataFolder) {
    const auto folder = platform::normalFolder(dataFolder);
    if (auto made = makeDataFolder(folder); !made) {
        return std::unexpected(InstanceLockFailure{.description = made.error()});
    }
    return takeExisting(folder);
}

std::expected<InstanceLock, InstanceLockFailure> InstanceLock::takeExisting(
    const std::filesystem::path& dataFolder) {
    const auto folder = platform::normalFolder(dataFolder);
    // A lock taken on a folder that another moved away meanwhile guards nothing: take the
    // one the path now leads to instead.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto lock = platform::HeldFileLock::tryTakeOnFolder(folder);
        if (!lock) {
            // Copied at once, as the text built below may change errno.
            const auto why = std::error_code(errno, std::generic_category());
            const bool held = lock.error() == platform::FileLockRefusal::heldByAnother;
            return std::unexpected(InstanceLockFailure{
                .heldByAnother = held,
                .description = held ? "\"" + folder.string() + "\" is held by another run"
                                    : detail::describeFileError(folder, why)});
        }
        InstanceLock taken(std::move(*lock));
        // Checked after locking, since the folder could be swapped between an earlier check and
        // the lock.
        if (taken.isAt(folder)) {
            return taken;
        }
    }
    return std::unexpected(
        InstanceLockFailure{.description = "\"" + folder.string() + "\" keeps being replaced"});
}

bool InstanceLock::isAt(const std::filesystem::path& dataFolder) const {
    const auto found = dataFolderIdentity(dataFolder);
    // A path that cannot be looked at counts as not the locked folder.
    return found && *found == identity();
}

std::optional<std::string> dataFolderIdentity(const std::filesystem::path& dataFolder) {
    struct stat status {};
    // stat follows links, so a link gives its folder's numbers. Both are needed, as inodes repeat
    // across file systems: device 2049 and inode 131 give "2049-131".
    if (::stat(platform::normalFolder(dataFolder).c_str(), &status) != 0) {
        return std::nullopt;
    }
    return std::to_string(status.st_dev) + "-" + std::to_string(status.st_ino);
}

}  // namespace lumora
