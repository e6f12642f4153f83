#include "app/InstanceSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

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
    if (::lstat(folder.c_str(), &status) != 0) {
        return std::unexpected(describeErrno(folder, errno));
    }
    if (!S_ISDIR(status.st_mode)) {
        return std::unexpected("\"" + folder.string() + "\" is no folder");
    }
    if (status.st_uid != user) {
        return std::unexpected("\"" + folder.string() + "\" belongs to another user");
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return std::unexpected("\"" + folder.string() + "\" is open to other users");
    }
    if (folder.native().size() + socketNameRoom >= sizeof(sockaddr_un::sun_path)) {
        return std::unexpected("\"" + folder.string() + "\" is too long a path for a socket");
    }
    return {};
}

}  // namespace

std::expected<std::filesystem::path, std::string> instanceSocketFolder(
    const platform::EnvironmentLookup& environment, uid_t user,
    const std::filesystem::path& sharedTemporaryFolder) {
    std::string runtimeProblem = "XDG_RUNTIME_DIR is not set";
    if (const auto runtime = environment("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
        const std::filesystem::path folder(*runtime);
        if (!folder.is_absolute()) {
            runtimeProblem = "XDG_RUNTIME_DIR is no absolute path";
        } else if (auto checked = checkPrivateFolder(folder, user); !checked) {
            runtimeProblem = checked.error();
        } else {
            return folder;
        }
    }
    const auto own = sharedTemporaryFolder / ("lumora-" + std::to_string(user));
    // Made closed from the start: a folder someone else made at the name fails the check.
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::unexpected(runtimeProblem + ", and " + describeErrno(own, errno));
    }
    if (auto checked = checkPrivateFolder(own, user); !checked) {
        return std::unexpected(runtimeProblem + ", and " + checked.error());
    }
    return own;
}

std::filesystem::path instanceSocketPath(const std::filesystem::path& socketFolder,
                                         std::string_view dataFolderIdentity) {
    return socketFolder / ("lumora-" + std::string(dataFolderIdentity));
}

std::expected<void, std::string> clearInstanceSocketName(const std::filesystem::path& socket) {
    struct stat status {};
    if (::lstat(socket.c_str(), &status) != 0) {
        return errno == ENOENT ? std::expected<void, std::string>()
                               : std::unexpected(describeErrno(socket, errno));
    }
    if (!S_ISDIR(status.st_mode)) {
        if (::unlink(socket.c_str()) != 0) {
            return std::unexpected(describeErrno(socket, errno));
        }
        return {};
    }
    if (::rmdir(socket.c_str()) == 0) {
        return {};
    }
    auto aside = socket;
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
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof(peer) && peer.uid == user;
}

std::optional<ReopenRequest> ReopenRequest::send(const std::filesystem::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket.native().size() >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    socket.native().copy(address.sun_path, sizeof(address.sun_path) - 1);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return std::nullopt;
    }
    ReopenRequest request(descriptor);
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        !isPeerThisUser(descriptor)) {
        return std::nullopt;
    }
    // A running one that went away meanwhile must not end this start with a signal.
    if (::send(descriptor, reopenRequestLine.data(), reopenRequestLine.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(reopenRequestLine.size())) {
        return std::nullopt;
    }
    return request;
}

ReopenRequest::ReopenRequest(ReopenRequest&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), received_(std::move(other.received_)) {}

ReopenRequest& ReopenRequest::operator=(ReopenRequest&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
        received_ = std::move(other.received_);
    }
    return *this;
}

ReopenRequest::~ReopenRequest() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::optional<ReopenAnswer> ReopenRequest::awaitAnswer(std::chrono::milliseconds wait) {
    pollfd watched{.fd = descriptor_, .events = POLLIN, .revents = 0};
    if (::poll(&watched, 1, static_cast<int>(wait.count())) == 0) {
        return std::nullopt;
    }
    char buffer[64];
    const auto count = ::recv(descriptor_, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
        return std::nullopt;
    }
    if (count > 0) {
        received_.append(buffer, static_cast<std::size_t>(count));
        if (received_.find('\n') == std::string::npos && received_.size() < 64) {
            return std::nullopt;
        }
    }
    return received_ == shownReplyLine ? ReopenAnswer::shown : ReopenAnswer::notShown;
}

}  // namespace lumora
