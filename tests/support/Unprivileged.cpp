/*
 * Lets a test see a write to a read-only folder refused even when the tests run as root. One type
 * takes write permission away and gives it back to the owner on destruction; the runner does the
 * work in a forked child under an unprivileged user. The child reports through its exit status: 0
 * for success, 1 for an error whose text is in the pipe, 3 when it could not change user.
 */
#include "support/Unprivileged.h"

#include <cerrno>

namespace lumora::testing {

namespace {
constexpr uid_t nobodyId = 65534;
}

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    using std::filesystem::perms;
    // Every folder on the way must be searchable by the unprivileged child.
    for (auto parent = folder_.parent_path(); parent != parent.root_path() && !parent.empty();
         parent = parent.parent_path()) {
        std::error_code ignored;
        std::filesystem::permissions(parent, perms::others_exec, std::filesystem::perm_options::add,
                                     ignored);
    }
    // Replaces the whole mode, giving 0555. Unlike the parents above, a failure here throws.
    std::filesystem::permissions(folder_, perms::owner_read | perms::owner_exec |
                                              perms::others_read | perms::others_exec |
                                              perms::group_read | perms::group_exec);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
}

std::expected<void, std::string> runUnprivileged(
    const std::function<std::expected<void, std::string>()>& work) {
    // Here the work runs in this process; in the child, changes it makes to memory are lost to the
    // caller.
    if (::geteuid() != 0) {
        return work();
    }
    int channel[2];
    if (::pipe(channel) != 0) {
        return std::unexpected(std::string("pipe failed"));
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group goes first, since after setuid the process may no longer change it.
        if (::setgid(nobodyId) != 0 || ::setuid(nobodyId) != 0) {
            ::_exit(3);
        }
        const auto result = work();
        if (!result) {
            [[maybe_unused]] auto ignored =
                ::write(channel[1], result.error().data(), result.error().size());
        }
        ::_exit(result ? 0 : 1);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    ssize_t count;
    // Ends only when every write end is closed, hence the close above. Reading before waitpid
    // keeps a long message from blocking the child on a full pipe.
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        message.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return {};
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        return std::unexpected(std::string("could not drop privileges"));
    }
    // A child killed by a signal also ends here, with whatever text it had sent.
    return std::unexpected(message);
}

}  // namespace lumora::testing
