#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "mobile/wire/OrvoHelperRequest.h"
#include "mobile/wire/OrvoHelperResponse.h"

namespace lumora::platform {
class Clock;
class Defaults;
class NetworkInterfaces;
class RunLoop;
class SerialQueueFactory;
class ServiceAdvertiser;
class TlsPskListener;
}  // namespace lumora::platform

namespace lumora {

// The mobile apps' service: TLS 1.2 with pre-shared keys, one newline-ended JSON request and
// one newline-ended JSON response per connection, announced by DNS-SD. It refuses malformed,
// stale and duplicate requests, answers a resend from its store of recent answers and hands
// every other request to the command handler.
//
// All of its state lives on its queue (the main run loop in the application): the listener's
// events are posted there, and start, stop and credential changes only post work there. A
// request's bytes never go there: a reader collects each connection's line on the transport's
// thread and decodes it there (a phone's small request) or on a queue of its own, and only the
// decoded request (or a refusal) is posted to the main queue. The server is made and released
// on the queue's thread; releasing it closes what it still holds.
class OrvoHelperServer {
public:
    // Device ID -> authorization token of every approved device.
    using Credentials = std::map<std::string, std::string>;
    using Reply = std::function<void(OrvoHelperResponse)>;
    // Called on the queue; answers through `reply` at once or later, exactly once.
    using CommandHandler = std::function<void(const OrvoHelperRequest&, Reply reply)>;

    struct Environment {
        // Posts the server's work and runs its timers (restart, retries, deadlines).
        platform::RunLoop& queue;
        platform::Clock& clock;
        platform::TlsPskListener& listener;
        platform::ServiceAdvertiser& advertiser;
        const platform::NetworkInterfaces& interfaces;
        // Holds the pairing key, read at every listener start.
        const platform::Defaults& defaults;
        std::uint16_t port = 49173;
        // Tests listen on loopback only.
        bool loopbackOnly = false;
        // Where the request reader's queues come from; none: threads of their own.
        const platform::SerialQueueFactory* readerQueues = nullptr;
    };

    static constexpr std::uint16_t kPort = 49173;
    static constexpr double kRequestAgeLimit = 300;
    static constexpr double kAnswerStoreAgeLimit = 600;
    static constexpr std::size_t kAnswerStoreSizeLimit = 1024;
    static constexpr double kListenerRestartDelay = 0.08;
    // Requests carry no media, so a few MiB is far more than any honest request needs.
    static constexpr std::size_t kRequestSizeLimit = 4 * 1024 * 1024;
    // A connection that has not delivered its whole request line by then is closed unanswered.
    static constexpr double kReadDeadline = 20;
    // A connection whose TLS handshake has not finished by then is closed: without a key it
    // holds a descriptor and nothing more.
    static constexpr double kHandshakeDeadline = 5;
    // Connections past their handshake being read or answered at once. At the limit, one whose
    // request line is still unfinished gives way to a newcomer from an address that holds fewer
    // of them than the address holding the most; otherwise the newcomer is refused as busy.
    static constexpr std::size_t kConnectionLimit = 64;
    // What the transport holds at most, handshakes included, in total and from one address. At
    // the total, a connection still in its handshake gives way to a newcomer from an address
    // that holds fewer handshakes.
    static constexpr std::size_t kTransportConnectionLimit = 128;
    static constexpr std::size_t kConnectionsPerPeer = 16;
    // Requests shorter than this (a phone's) are decoded on the transport's thread as they
    // arrive, which holds up its other connections for under a millisecond at worst; longer
    // ones are decoded on a queue, and those at least kLargeRequestSize long apart from the
    // rest.
    static constexpr std::size_t kSmallRequestSize = 8 * 1024;
    static constexpr std::size_t kLargeRequestSize = 256 * 1024;
    // Request bytes held across all connections before the largest sender is refused as busy.
    static constexpr std::size_t kBufferedBytesLimit = 16 * 1024 * 1024;
    // A listener that failed is tried again after these waits, doubling up to the last.
    static constexpr double kFirstRetryDelay = 1;
    static constexpr double kLongestRetryDelay = 60;

    OrvoHelperServer(Environment environment, Credentials authorizedCredentials);
    ~OrvoHelperServer();
    OrvoHelperServer(const OrvoHelperServer&) = delete;
    OrvoHelperServer& operator=(const OrvoHelperServer&) = delete;

    // Set before start; never changed afterwards.
    void setCommandHandler(CommandHandler handler);

    void start();
    void stop();
    void updateAuthorizedCredentials(Credentials credentials);

    // The port the running listener is bound to; none while nothing listens.
    std::optional<std::uint16_t> listeningPort() const;
    // Request bytes received and not yet let go, across all connections; any thread.
    std::size_t bufferedRequestBytes() const;

private:
    class Core;
    std::shared_ptr<Core> core_;
};

}  // namespace lumora
