/*
 * Asks an already running instance over a Unix stream socket to show itself, then collects its
 * reply. A request exists only once connected, matched to this user and fully sent; it owns the
 * descriptor from then on. Reply bytes gather across calls, so the caller can wait in short
 * slices.
 */
#include "app/ReopenRequest.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "app/InstanceSocket.h"

namespace lumora {

std::optional<ReopenRequest> ReopenRequest::send(const std::filesystem::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as the field is refused too: the last byte must stay zero to end the string.
    if (socket.native().size() >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    socket.native().copy(address.sun_path, sizeof(address.sun_path) - 1);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return std::nullopt;
    }
    // Owns the descriptor from here, so the early returns below close it.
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

// The source is left at -1, which its destructor skips, so the descriptor is closed once.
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
    // Doesn't block, so a poll that failed rather than timed out can't hang here.
    const auto count = ::recv(descriptor_, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
        return std::nullopt;
    }
    if (count > 0) {
        received_.append(buffer, static_cast<std::size_t>(count));
        // A partial reply such as "sho" is kept for the next call; 64 bytes without a line feed
        // end the wait.
        if (received_.find('\n') == std::string::npos && received_.size() < 64) {
            return std::nullopt;
        }
    }
    // Also reached when the peer closed or the read failed: "sho" followed by a close gives
    // notShown, as only the exact line counts.
    return received_ == shownReplyLine ? ReopenAnswer::shown : ReopenAnswer::notShown;
}

}  // namespace lumora
