#include "platform/linux/OpenSslTlsPskListener.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Log.h"

namespace lumora::platform {

namespace {

constexpr const char* kCipher = "ECDHE-PSK-CHACHA20-POLY1305";
constexpr std::size_t kReadChunk = 16 * 1024;
// Chunks read from one connection per turn of the I/O thread: what it hands on between two
// deliveries stays a few chunks per connection however fast the peers send.
constexpr int kReadsPerTurn = 4;
// Out of descriptors, the listening sockets rest this long unless a connection is freed first.
constexpr auto kDescriptorRetry = std::chrono::milliseconds(500);
// The smallest connection cap, whatever the descriptor limit says.
constexpr std::size_t kFewestConnections = 4;

// The connections this process may hold: a quarter of its descriptor limit, so that the rest
// of the application keeps the other three quarters.
std::size_t descriptorShare() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return SIZE_MAX;
    }
    return std::max<std::size_t>(kFewestConnections, limit.rlim_cur / 4);
}

// The most connections a listener with these options holds, read once when it starts.
std::size_t connectionCap(const TlsPskListener::ListenOptions& options) {
    const std::size_t share = descriptorShare();
    return options.connectionLimit == 0 ? share : std::min(share, options.connectionLimit);
}

std::string lastSslError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return "unknown TLS error";
    }
    std::array<char, 256> text{};
    ERR_error_string_n(code, text.data(), text.size());
    return text.data();
}

std::string addressText(in_addr address) {
    std::array<char, INET_ADDRSTRLEN> text{};
    ::inet_ntop(AF_INET, &address, text.data(), text.size());
    return text.data();
}

// The PSK callback finds the keys of the listener that accepted the connection through the
// connection's application data, so a listener cancelled meanwhile changes nothing for it.
unsigned int findPreSharedKey(SSL* ssl, const char* identity, unsigned char* key,
                              unsigned int maxKeyLength) {
    const auto* keys = static_cast<const PreSharedKeys*>(SSL_get_app_data(ssl));
    if (keys == nullptr || identity == nullptr) {
        return 0;
    }
    const auto found = keys->find(identity);
    if (found == keys->end() || found->second.empty() || found->second.size() > maxKeyLength) {
        return 0;
    }
    std::memcpy(key, found->second.data(), found->second.size());
    return static_cast<unsigned int>(found->second.size());
}

SSL_CTX* makeContext(std::string& error) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context == nullptr) {
        error = lastSslError();
        return nullptr;
    }
    const bool configured = SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) == 1 &&
                            SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION) == 1 &&
                            SSL_CTX_set_cipher_list(context, kCipher) == 1;
    if (!configured) {
        error = lastSslError();
        SSL_CTX_free(context);
        return nullptr;
    }
    // A client that closes its side without a TLS close still gets its reply: an unexpected
    // end of stream must not make the session unusable for writing.
    SSL_CTX_set_options(context, SSL_OP_NO_TICKET | SSL_OP_NO_RENEGOTIATION |
                                     SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION |
                                     SSL_OP_IGNORE_UNEXPECTED_EOF);
    SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_OFF);
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_CTX_set_psk_server_callback(context, findPreSharedKey);
    return context;
}

// Pairs that OpenSSL cannot carry are left out with a log line naming the identity only.
PreSharedKeys usableKeys(PreSharedKeys keys) {
    for (auto pair = keys.begin(); pair != keys.end();) {
        if (pair->first.empty() || pair->second.empty()) {
            pair = keys.erase(pair);
        } else if (pair->first.size() > PSK_MAX_IDENTITY_LEN ||
                   pair->second.size() > PSK_MAX_PSK_LEN) {
            log::line(fmt::format(
                "Lumora helper left out the key of \"{}\": longer than TLS allows", pair->first));
            pair = keys.erase(pair);
        } else {
            ++pair;
        }
    }
    return keys;
}

// Writing to a socket whose peer is gone raises SIGPIPE in the writing thread. A reply written
// at once runs on the caller's thread, whose signal mask is not ours to change for good: the
// signal is held back for the write and one that it raised is taken off again; one already
// pending before belongs to someone else and stays.
class BrokenPipeSignalHeld {
public:
    BrokenPipeSignalHeld() {
        sigemptyset(&brokenPipe_);
        sigaddset(&brokenPipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &brokenPipe_, &previousMask_);
        alreadyPending_ = pending();
    }
    ~BrokenPipeSignalHeld() {
        if (!alreadyPending_ && pending()) {
            const timespec noWait{};
            while (sigtimedwait(&brokenPipe_, nullptr, &noWait) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    }
    BrokenPipeSignalHeld(const BrokenPipeSignalHeld&) = delete;
    BrokenPipeSignalHeld& operator=(const BrokenPipeSignalHeld&) = delete;

private:
    static bool pending() {
        sigset_t signals;
        sigpending(&signals);
        return sigismember(&signals, SIGPIPE) == 1;
    }

    sigset_t brokenPipe_{};
    sigset_t previousMask_{};
    bool alreadyPending_ = false;
};

}  // namespace

struct OpenSslTlsPskListener::Impl {
    struct Listener {
        int socket = -1;
        SSL_CTX* context = nullptr;
        std::shared_ptr<const PreSharedKeys> keys;
        std::shared_ptr<Events> events;
        ListenOptions options;
        std::size_t connectionCap = 0;
    };

    struct Connection {
        int socket = -1;
        // The peer's IPv4 address, in network order.
        std::uint32_t peer = 0;
        SSL* ssl = nullptr;
        std::shared_ptr<const PreSharedKeys> keys;
        std::shared_ptr<Events> events;
        bool handshakeDone = false;
        bool wantsWrite = false;
        bool ended = false;
        bool replying = false;
        // The reply and the TLS close went out; only closing the socket is left.
        bool shutDown = false;
        std::string outgoing;
    };

    Impl() : wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        thread = std::thread([this] { run(); });
    }

    ~Impl() {
        post([this] { stopping = true; });
        thread.join();
        std::lock_guard lock(stateMutex);
        for (auto& [id, connection] : connections) {
            release(connection);
        }
        for (auto& [id, listener] : listeners) {
            ::close(listener.socket);
            SSL_CTX_free(listener.context);
        }
        ::close(wake);
    }

    void post(std::function<void()> work) {
        {
            std::lock_guard lock(commandsMutex);
            commands.push_back(std::move(work));
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake, &one, sizeof one);
    }

    void run() {
        // Writing to a socket the peer closed raises SIGPIPE on the writing thread; this thread
        // takes the error from the write instead.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

        std::unique_lock state(stateMutex);
        std::vector<pollfd> watched;
        std::vector<std::pair<bool, std::uint64_t>> owners;
        while (!stopping) {
            watched.assign({{wake, POLLIN, 0}});
            owners.assign({{false, 0}});
            const bool accepting = acceptingAgain();
            for (const auto& [id, listener] : accepting ? listeners : noListeners) {
                watched.push_back({listener.socket, POLLIN, 0});
                owners.emplace_back(true, id);
            }
            for (const auto& [id, connection] : connections) {
                // An ended connection waits for its reply without watching the socket, whose
                // hang-up would otherwise wake the loop again and again.
                if (connection.ended && !connection.wantsWrite) {
                    continue;
                }
                const short wanted = connection.wantsWrite ? POLLOUT : POLLIN;
                watched.push_back({connection.socket, wanted, 0});
                owners.emplace_back(false, id);
            }
            // Asleep in poll, the thread leaves the connections to a reply written at once; the
            // events go out first, so a receiver that answers at once finds them free.
            state.unlock();
            deliverEvents();
            const int polled = ::poll(watched.data(), watched.size(), accepting ? -1 : retryWait());
            state.lock();
            if (polled < 0 && errno != EINTR) {
                return;
            }
            if (watched[0].revents != 0) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto read = ::read(wake, &count, sizeof count);
                runCommands();
            }
            for (std::size_t index = 1; index < watched.size(); ++index) {
                if (watched[index].revents == 0) {
                    continue;
                }
                const auto [isListener, id] = owners[index];
                if (isListener) {
                    acceptAll(id);
                } else {
                    drive(id);
                }
            }
        }
    }

    void notify(std::function<void()> event) { undelivered.push_back(std::move(event)); }

    void deliverEvents() {
        delivering.swap(undelivered);
        for (auto& event : delivering) {
            event();
        }
        delivering.clear();
    }

    void runCommands() {
        std::vector<std::function<void()>> pending;
        {
            std::lock_guard lock(commandsMutex);
            pending.swap(commands);
        }
        for (auto& command : pending) {
            command();
        }
    }

    // Whether the listening sockets are watched: not while descriptors are short, until one of
    // ours is freed or the retry wait has passed.
    bool acceptingAgain() {
        if (descriptorsShort && std::chrono::steady_clock::now() >= retryAt) {
            descriptorsShort = false;
        }
        return !descriptorsShort;
    }

    int retryWait() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            retryAt - std::chrono::steady_clock::now());
        return static_cast<int>(
            std::clamp<std::int64_t>(left.count(), 0, kDescriptorRetry.count()));
    }

    void descriptorsRanOut() {
        descriptorsShort = true;
        retryAt = std::chrono::steady_clock::now() + kDescriptorRetry;
        if (!descriptorShortageLogged) {
            descriptorShortageLogged = true;
            log::line(
                "Lumora helper ran out of file descriptors; it takes new connections again once "
                "descriptors are free");
        }
    }

    static std::size_t countOf(const std::map<std::uint32_t, std::size_t>& counts,
                               std::uint32_t peer) {
        const auto found = counts.find(peer);
        return found == counts.end() ? 0 : found->second;
    }

    // Whether one more connection from this peer stays within the listener's caps, once the
    // connection that must give way for it (if any) is gone.
    bool makeRoom(const Listener& listener, std::uint32_t peer) {
        const std::size_t perPeer = listener.options.connectionsPerPeer;
        if (perPeer != 0 && countOf(peerCounts, peer) >= perPeer) {
            return false;
        }
        if (connections.size() < listener.connectionCap) {
            return true;
        }
        const auto victim = handshakeToGiveWay(peer);
        if (!victim) {
            return false;
        }
        const auto events = connections.at(*victim).events;
        drop(*victim);
        if (events->ended) {
            notify([events, id = *victim] { events->ended(id); });
        }
        return connections.size() < listener.connectionCap;
    }

    // At the cap, a connection still in its handshake (whose peer has shown no key) gives way
    // to a newcomer whose address holds fewer handshakes than the address holding the most:
    // the oldest handshake of that address goes. So connections without a key from a few
    // addresses cannot keep a phone at another address out, nor close the phone's own
    // handshake, the only one of its address. A connection past its handshake never gives way.
    std::optional<ConnectionId> handshakeToGiveWay(std::uint32_t newcomer) const {
        std::size_t most = 0;
        for (const auto& [peer, count] : handshakesByPeer) {
            most = std::max(most, count);
        }
        if (countOf(handshakesByPeer, newcomer) >= most) {
            return std::nullopt;
        }
        for (const auto& [id, connection] : connections) {
            if (!connection.handshakeDone && countOf(handshakesByPeer, connection.peer) == most) {
                return id;
            }
        }
        return std::nullopt;
    }

    void acceptAll(ListenerId listenerId) {
        const auto found = listeners.find(listenerId);
        if (found == listeners.end()) {
            return;
        }
        Listener& listener = found->second;
        while (true) {
            sockaddr_in peerAddress{};
            socklen_t peerLength = sizeof peerAddress;
            const int socket = ::accept4(listener.socket, reinterpret_cast<sockaddr*>(&peerAddress),
                                         &peerLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (socket < 0) {
                if (errno == EMFILE || errno == ENFILE) {
                    descriptorsRanOut();
                    return;
                }
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ||
                    errno == ECONNABORTED) {
                    return;
                }
                const std::string description = std::strerror(errno);
                const auto events = listener.events;
                dropListener(listenerId);
                if (events->failed) {
                    notify([events, description] { events->failed(description); });
                }
                return;
            }
            descriptorShortageLogged = false;
            const std::uint32_t peer = peerAddress.sin_addr.s_addr;
            if (!makeRoom(listener, peer)) {
                ::close(socket);
                continue;
            }
            // One small request and one reply per connection: Nagle's wait for an ACK would only
            // hold back the reply's last segment and the close alert.
            const int noDelay = 1;
            ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
            Connection connection;
            connection.socket = socket;
            connection.peer = peer;
            connection.ssl = SSL_new(listener.context);
            connection.keys = listener.keys;
            connection.events = listener.events;
            if (connection.ssl == nullptr) {
                ::close(socket);
                continue;
            }
            SSL_set_fd(connection.ssl, socket);
            SSL_set_app_data(connection.ssl, const_cast<PreSharedKeys*>(connection.keys.get()));
            SSL_set_accept_state(connection.ssl);
            const ConnectionId id = nextId++;
            connections.emplace(id, std::move(connection));
            ++peerCounts[peer];
            ++handshakesByPeer[peer];
            if (listener.events->accepted) {
                notify([events = listener.events, id, peer = addressText(peerAddress.sin_addr)] {
                    events->accepted(id, peer);
                });
            }
            drive(id);
        }
    }

    void drive(ConnectionId id) {
        const auto found = connections.find(id);
        if (found == connections.end()) {
            return;
        }
        Connection& connection = found->second;
        ERR_clear_error();
        if (!connection.handshakeDone) {
            const int result = SSL_do_handshake(connection.ssl);
            if (result != 1) {
                waitOrEnd(id, connection, SSL_get_error(connection.ssl, result));
                return;
            }
            connection.handshakeDone = true;
            connection.wantsWrite = false;
            forgetHandshake(connection.peer);
            if (connection.events->established) {
                notify([events = connection.events, id] { events->established(id); });
            }
        }
        if (connection.replying) {
            writePending(id, connection);
            return;
        }
        readAvailable(id, connection);
    }

    void readAvailable(ConnectionId id, Connection& connection) {
        for (int reads = 0; !connection.ended; ++reads) {
            // The rest waits for the next turn; the socket stays readable, so poll comes back.
            if (reads == kReadsPerTurn && SSL_pending(connection.ssl) == 0) {
                return;
            }
            const int count = SSL_read(connection.ssl, readBuffer.data(), readBuffer.size());
            if (count > 0) {
                if (connection.events->received) {
                    notify([events = connection.events, id,
                            bytes = std::string(readBuffer.data(), count)]() mutable {
                        events->received(id, std::move(bytes));
                    });
                }
                continue;
            }
            const int error = SSL_get_error(connection.ssl, count);
            if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
                connection.wantsWrite = error == SSL_ERROR_WANT_WRITE;
                return;
            }
            // The peer closed its side (cleanly or not): the connection stays open for a reply.
            connection.ended = true;
            connection.wantsWrite = false;
            ERR_clear_error();
            if (connection.events->ended) {
                notify([events = connection.events, id] { events->ended(id); });
            }
        }
    }

    void writePending(ConnectionId id, Connection& connection) {
        if (flush(connection)) {
            drop(id);
        }
    }

    // Writes what is left of the reply, then the TLS close; false while the socket takes no
    // more. A write that fails gives up on the rest: the peer is gone.
    bool flush(Connection& connection) {
        while (!connection.shutDown && !connection.outgoing.empty()) {
            const int count = SSL_write(connection.ssl, connection.outgoing.data(),
                                        static_cast<int>(connection.outgoing.size()));
            if (count > 0) {
                connection.outgoing.erase(0, static_cast<std::size_t>(count));
                continue;
            }
            const int error = SSL_get_error(connection.ssl, count);
            if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
                connection.wantsWrite = error == SSL_ERROR_WANT_WRITE;
                return false;
            }
            ERR_clear_error();
            break;
        }
        if (!connection.shutDown) {
            SSL_shutdown(connection.ssl);
            ERR_clear_error();
            connection.shutDown = true;
        }
        return true;
    }

    // Called on the replying thread: when the I/O thread is asleep in poll and the socket
    // takes the whole reply, the peer has it without waiting for that thread to wake. The
    // socket itself is still closed on the I/O thread, which may be polling it.
    void replyAtOnce(ConnectionId id, std::string& bytes) {
        std::unique_lock state(stateMutex, std::try_to_lock);
        if (!state.owns_lock()) {
            return;
        }
        const auto found = connections.find(id);
        if (found == connections.end()) {
            return;
        }
        Connection& connection = found->second;
        if (!connection.handshakeDone || connection.replying || connection.wantsWrite) {
            return;
        }
        connection.replying = true;
        connection.outgoing = std::move(bytes);
        const BrokenPipeSignalHeld held;
        ERR_clear_error();
        flush(connection);
    }

    // A handshake that needs the socket waits for it; any other outcome fails the connection,
    // which ends it for its owner and closes it here.
    void waitOrEnd(ConnectionId id, Connection& connection, int error) {
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
            connection.wantsWrite = error == SSL_ERROR_WANT_WRITE;
            return;
        }
        ERR_clear_error();
        const auto events = connection.events;
        drop(id);
        if (events->ended) {
            notify([events, id] { events->ended(id); });
        }
    }

    void release(Connection& connection) {
        SSL_free(connection.ssl);
        ::close(connection.socket);
    }

    static void decrement(std::map<std::uint32_t, std::size_t>& counts, std::uint32_t peer) {
        if (const auto count = counts.find(peer); count != counts.end() && --count->second == 0) {
            counts.erase(count);
        }
    }

    void forgetHandshake(std::uint32_t peer) { decrement(handshakesByPeer, peer); }

    void drop(ConnectionId id) {
        const auto found = connections.find(id);
        if (found != connections.end()) {
            const auto peer = found->second.peer;
            if (!found->second.handshakeDone) {
                forgetHandshake(peer);
            }
            release(found->second);
            connections.erase(found);
            decrement(peerCounts, peer);
            // A descriptor of ours is free again: a connection waiting in the backlog may have it.
            descriptorsShort = false;
        }
    }

    void dropListener(ListenerId id) {
        const auto found = listeners.find(id);
        if (found != listeners.end()) {
            ::close(found->second.socket);
            SSL_CTX_free(found->second.context);
            listeners.erase(found);
        }
    }

    std::mutex commandsMutex;
    std::vector<std::function<void()>> commands;
    int wake = -1;
    std::thread thread;
    bool stopping = false;
    std::atomic<std::uint64_t> nextId{1};
    // Held by the I/O thread whenever it is not polling.
    std::mutex stateMutex;
    std::map<ListenerId, Listener> listeners;
    // What is watched of the listeners while descriptors are short.
    const std::map<ListenerId, Listener> noListeners;
    std::map<ConnectionId, Connection> connections;
    // Open connections by peer address, and those of them still in their handshake.
    std::map<std::uint32_t, std::size_t> peerCounts;
    std::map<std::uint32_t, std::size_t> handshakesByPeer;
    // The last accept ran out of descriptors: the listening sockets rest until retryAt.
    bool descriptorsShort = false;
    std::chrono::steady_clock::time_point retryAt;
    // Said once until a connection is accepted again.
    bool descriptorShortageLogged = false;
    std::array<char, kReadChunk> readBuffer;
    // Events of the last round, delivered by the I/O thread once it let go of the state.
    std::vector<std::function<void()>> undelivered;
    std::vector<std::function<void()>> delivering;
};

OpenSslTlsPskListener::OpenSslTlsPskListener() : impl_(std::make_unique<Impl>()) {}

OpenSslTlsPskListener::~OpenSslTlsPskListener() = default;

std::expected<TlsPskListener::Listening, std::string> OpenSslTlsPskListener::listen(
    std::uint16_t port, PreSharedKeys keys, Events events, ListenOptions options) {
    std::string error;
    SSL_CTX* context = makeContext(error);
    if (context == nullptr) {
        return std::unexpected(error);
    }
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        SSL_CTX_free(context);
        return std::unexpected(std::string(std::strerror(errno)));
    }
    const int reuse = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(options.loopbackOnly ? INADDR_LOOPBACK : INADDR_ANY);
    socklen_t length = sizeof address;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket, SOMAXCONN) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const std::string description = std::strerror(errno);
        ::close(socket);
        SSL_CTX_free(context);
        return std::unexpected(description);
    }
    const ListenerId id = impl_->nextId++;
    Impl::Listener listener{socket,
                            context,
                            std::make_shared<const PreSharedKeys>(usableKeys(std::move(keys))),
                            std::make_shared<Events>(std::move(events)),
                            options,
                            connectionCap(options)};
    impl_->post([impl = impl_.get(), id, listener = std::move(listener)]() mutable {
        impl->listeners.emplace(id, std::move(listener));
    });
    return Listening{id, ntohs(address.sin_port)};
}

void OpenSslTlsPskListener::cancel(ListenerId listener) {
    impl_->post([impl = impl_.get(), listener] { impl->dropListener(listener); });
}

void OpenSslTlsPskListener::sendAndClose(ConnectionId connection, std::string bytes) {
    impl_->replyAtOnce(connection, bytes);
    // What was not written at once (or the socket's close) is left to the I/O thread.
    impl_->post([impl = impl_.get(), connection, bytes = std::move(bytes)]() mutable {
        const auto found = impl->connections.find(connection);
        if (found == impl->connections.end()) {
            return;
        }
        if (!found->second.replying) {
            found->second.replying = true;
            found->second.outgoing = std::move(bytes);
        }
        impl->drive(connection);
    });
}

void OpenSslTlsPskListener::close(ConnectionId connection) {
    impl_->post([impl = impl_.get(), connection] { impl->drop(connection); });
}

}  // namespace lumora::platform
