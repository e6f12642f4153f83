#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <string>

namespace lumora::platform {

// Identity -> key of the pre-shared keys a listener accepts; both are used as raw bytes.
using PreSharedKeys = std::map<std::string, std::string>;

// TCP listeners that speak TLS 1.2 with pre-shared keys only (no certificates), and the
// connections they accept. A listener only accepts; the connections it accepted belong to the
// transport and live on after the listener is cancelled, so a restart with new keys never cuts
// a request that is being answered.
class TlsPskListener {
public:
    using ListenerId = std::uint64_t;
    using ConnectionId = std::uint64_t;

    // Called on the transport's own thread, which serves every connection: receivers do little
    // there and hand the rest to their queue.
    struct Events {
        // A TCP connection arrived from the peer address (numeric text, "192.0.2.7"); its
        // handshake may still be running.
        std::function<void(ConnectionId, std::string peer)> accepted;
        // Its handshake finished: the peer holds one of the keys.
        std::function<void(ConnectionId)> established;
        // Decrypted bytes, in order.
        std::function<void(ConnectionId, std::string bytes)> received;
        // The peer closed, the connection failed (handshake included) or, still in its handshake,
        // gave way to a newcomer; no more events come.
        std::function<void(ConnectionId)> ended;
        // The listening socket failed after it was set up.
        std::function<void(std::string description)> failed;
    };

    struct ListenOptions {
        // Listen on the loopback address only (tests).
        bool loopbackOnly = false;
        // Connections held at once in total and from one peer address, beyond which a new
        // connection is closed as soon as it is accepted; 0: no limit. The total is also held
        // to a share of the process's descriptor limit (read when listening starts), so that a
        // flood of connections never takes the descriptors the rest of the application needs.
        // At the total, a connection still in its handshake gives way to a newcomer from an
        // address holding fewer handshakes than the address holding the most, whose oldest
        // handshake goes: peers without a key cannot keep out a peer at another address.
        std::size_t connectionLimit = 0;
        std::size_t connectionsPerPeer = 0;
    };

    struct Listening {
        ListenerId listener = 0;
        // The bound port (the asked one, or the one the system chose for port 0).
        std::uint16_t port = 0;
    };

    virtual ~TlsPskListener() = default;

    // Listens on every IPv4 address (loopback only when asked) with exactly these keys; the
    // error is a description for the log.
    virtual std::expected<Listening, std::string> listen(std::uint16_t port, PreSharedKeys keys,
                                                         Events events, ListenOptions options) = 0;
    // Stops accepting; connections already accepted carry on.
    virtual void cancel(ListenerId listener) = 0;
    // Sends the bytes, then closes the connection once they are written (or writing failed).
    virtual void sendAndClose(ConnectionId connection, std::string bytes) = 0;
    // Closes at once without sending anything more. No events follow.
    virtual void close(ConnectionId connection) = 0;
};

}  // namespace lumora::platform
