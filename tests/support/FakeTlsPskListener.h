#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/TlsPskListener.h"

namespace lumora::platform {

// In-memory connections: the test plays the phones. Events run at once on the calling thread.
class FakeTlsPskListener final : public TlsPskListener {
public:
    struct Listen {
        ListenerId id = 0;
        std::uint16_t port = 0;
        PreSharedKeys keys;
        ListenOptions options;
        bool cancelled = false;
    };

    std::expected<Listening, std::string> listen(std::uint16_t port, PreSharedKeys keys,
                                                 Events events, ListenOptions options) override;
    void cancel(ListenerId listener) override;
    void sendAndClose(ConnectionId connection, std::string bytes) override;
    void close(ConnectionId connection) override;

    // The next listen fails with this description.
    void failNextListen(std::string description) { nextFailure_ = std::move(description); }
    // The active listener reports a failure.
    void failActive(const std::string& description);

    const std::vector<Listen>& listens() const { return listens_; }
    // The listener that accepts new connections, if any.
    const Listen* active() const;

    // Where connections come from unless a test says otherwise.
    static constexpr const char* kPeer = "192.0.2.1";

    // A phone at `peer` connects to the active listener and completes its handshake (fails the
    // test when none listens).
    ConnectionId connect(const std::string& peer = kPeer);
    // A TCP connection whose handshake has not finished; finishHandshake completes it.
    ConnectionId connectWithoutHandshake(const std::string& peer = kPeer);
    void finishHandshake(ConnectionId connection);
    void deliver(ConnectionId connection, const std::string& bytes);
    void endStream(ConnectionId connection);
    // Connect, send the bytes, optionally end the stream.
    ConnectionId request(const std::string& bytes, bool endAfter = false);

    // What the server sent on the connection (empty when nothing), and whether it closed it.
    std::optional<std::string> sent(ConnectionId connection) const;
    bool closed(ConnectionId connection) const;
    std::size_t openConnections() const;

private:
    std::vector<Listen> listens_;
    std::map<ListenerId, Events> events_;
    std::map<ConnectionId, Events> connectionEvents_;
    std::map<ConnectionId, std::string> sent_;
    std::set<ConnectionId> closed_;
    std::optional<std::string> nextFailure_;
    std::uint64_t nextId_ = 1;
};

}  // namespace lumora::platform
