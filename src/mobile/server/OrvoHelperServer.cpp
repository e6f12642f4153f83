#include "mobile/server/OrvoHelperServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <optional>
#include <set>

#include "mobile/server/HelperAdvertisement.h"
#include "mobile/server/HelperPairingKey.h"
#include "mobile/server/HelperRequestReader.h"
#include "mobile/server/SecureCompare.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/SerialQueueFactory.h"
#include "platform/ServiceAdvertiser.h"
#include "platform/TlsPskListener.h"

namespace lumora {

namespace {

using ConnectionId = platform::TlsPskListener::ConnectionId;
using mobile::HelperRequestReader;

OrvoHelperResponse bareResponse(Uuid requestID, std::string message) {
    return OrvoHelperResponse{
        .requestID = requestID, .success = false, .message = std::move(message)};
}

double secondsBetween(Date later, Date earlier) {
    return std::chrono::duration<double>(later - earlier).count();
}

}  // namespace

class OrvoHelperServer::Core : public std::enable_shared_from_this<Core> {
public:
    Core(Environment environment, Credentials credentials)
        : env_(environment), authorizedCredentials_(std::move(credentials)) {}

    ~Core() {
        cancelAll();
        // Nobody will answer what is still open; closing tells the phones at once.
        for (const auto& [id, connection] : connections_) {
            env_.listener.close(id);
        }
    }

    // The reader hands what it read to this core through the queue, so it is made once the
    // core can be referred to weakly.
    void attachReader() {
        const platform::ThreadedSerialQueueFactory threaded;
        const platform::SerialQueueFactory& queues =
            env_.readerQueues != nullptr ? *env_.readerQueues : threaded;
        const auto weak = weak_from_this();
        auto& queue = env_.queue;
        auto& transport = env_.listener;
        // What comes for a core that was released meanwhile is closed, not left open.
        auto post = [weak, &queue, &transport](ConnectionId id, std::function<void(Core&)> work) {
            queue.post([weak, &transport, id, work = std::move(work)] {
                if (const auto core = weak.lock()) {
                    work(*core);
                } else {
                    transport.close(id);
                }
            });
        };
        reader_ = std::make_shared<HelperRequestReader>(
            queues.makeSerialQueue("lumora.helper-server.requests"),
            queues.makeSerialQueue("lumora.helper-server.large-requests"),
            HelperRequestReader::Limits{.requestBytes = kRequestSizeLimit,
                                        .bufferedBytes = kBufferedBytesLimit,
                                        .smallRequestBytes = kSmallRequestSize,
                                        .largeRequestBytes = kLargeRequestSize},
            HelperRequestReader::Output{
                .accepted =
                    [post](ConnectionId id, std::string peer) {
                        post(id, [id, peer = std::move(peer)](Core& core) mutable {
                            core.connectionArrived(id, std::move(peer));
                        });
                    },
                .established =
                    [post](ConnectionId id) {
                        post(id, [id](Core& core) { core.handshakeFinished(id); });
                    },
                .lineComplete =
                    [post](ConnectionId id) {
                        post(id, [id](Core& core) { core.lineCompleted(id); });
                    },
                .read =
                    [post](ConnectionId id, HelperRequestReader::ReadResult result) {
                        post(id, [id, result = std::move(result)](Core& core) mutable {
                            core.requestRead(id, std::move(result));
                        });
                    },
                .endedEmpty =
                    [post](ConnectionId id) {
                        post(id, [id](Core& core) { core.endedWithoutRequest(id); });
                    },
            });
    }

    std::size_t bufferedRequestBytes() const { return reader_->bufferedBytes(); }

    void setCommandHandler(CommandHandler handler) { commandHandler_ = std::move(handler); }

    std::optional<std::uint16_t> listeningPort() const {
        return listener_ ? std::optional(listener_->port) : std::nullopt;
    }

    // Runs `work` on the queue while this core exists.
    void onQueue(std::function<void(Core&)> work) {
        env_.queue.post([weak = weak_from_this(), work = std::move(work)] {
            if (const auto core = weak.lock()) {
                work(*core);
            }
        });
    }

    platform::TimerHandle after(double seconds, std::function<void(Core&)> work) {
        return env_.queue.schedule(seconds, 0, false,
                                   [weak = weak_from_this(), work = std::move(work)] {
                                       if (const auto core = weak.lock()) {
                                           work(*core);
                                       }
                                   });
    }

    void startListener() {
        if (listener_) {
            return;
        }
        retryTimer_.cancel();
        ++listenerGeneration_;
        auto listening =
            env_.listener.listen(env_.port, preSharedKeys(), listenerEvents(listenerGeneration_),
                                 {.loopbackOnly = env_.loopbackOnly,
                                  .connectionLimit = kTransportConnectionLimit,
                                  .connectionsPerPeer = kConnectionsPerPeer});
        if (!listening) {
            log::line("Lumora helper could not start: " + listening.error());
            scheduleRetry();
            return;
        }
        retryDelay_ = kFirstRetryDelay;
        listener_ = HeldListener{listening->listener, listening->port,
                                 env_.advertiser.advertise(mobile::helperAdvertisement(
                                     env_.interfaces, listening->port))};
    }

    void applyCredentials(Credentials credentials) {
        if (credentials == authorizedCredentials_) {
            return;
        }
        authorizedCredentials_ = std::move(credentials);
        if (!listener_) {
            return;
        }
        dropListener();
        restartTimer_.cancel();
        restartTimer_ = after(kListenerRestartDelay, [](Core& core) { core.startListener(); });
    }

    void cancelAll() {
        dropListener();
        // A restart or retry still due would listen again after the owner said stop.
        restartTimer_.cancel();
        retryTimer_.cancel();
        retryDelay_ = kFirstRetryDelay;
        pendingRequestKeys_.clear();
        completedRequestCache_.clear();
        cachedByAge_.clear();
    }

private:
    struct HeldListener {
        platform::TlsPskListener::ListenerId id = 0;
        std::uint16_t port = 0;
        platform::ServiceAdvertiser::AdvertisementId advertisement = 0;
    };

    struct Connection {
        // The peer's address: the connections of one address give way as one.
        std::string peer;
        // Its TLS handshake finished.
        bool established = false;
        // Its one request was read; nothing more is read from it.
        bool requestTaken = false;
    };

    // Deadlines of one length, which therefore come due in the order the connections came: one
    // timer serves them all, so a busy phone costs the main loop no timer of its own per
    // connection.
    struct DeadlineQueue {
        struct Due {
            double at = 0;  // uptime
            ConnectionId connection = 0;
        };
        double length = 0;
        // What happens to a connection whose deadline passed.
        void (Core::*passed)(ConnectionId) = nullptr;
        std::deque<Due> due;
        bool armed = false;
    };

    // An answer kept for resends.
    struct CachedResponse {
        Date storedAt;
        OrvoHelperResponse response;
    };

    platform::PreSharedKeys preSharedKeys() const {
        platform::PreSharedKeys keys{
            {std::string(mobile::kHelperPairingIdentity), mobile::helperPairingKey(env_.defaults)}};
        for (const auto& [deviceID, token] : authorizedCredentials_) {
            if (!deviceID.empty() && !token.empty()) {
                keys.emplace(deviceID, token);
            }
        }
        return keys;
    }

    // `generation` tells a failure of this listener from one of a listener dropped since.
    platform::TlsPskListener::Events listenerEvents(std::uint64_t generation) {
        // The events come from the transport's thread. A connection's events go to the reader,
        // which posts what the main queue needs; a connection that turns up after the server
        // was released is closed, not left open.
        const std::weak_ptr<HelperRequestReader> weakReader = reader_;
        auto& transport = env_.listener;
        auto toReader = [weakReader, &transport](ConnectionId id, auto work) {
            if (const auto reader = weakReader.lock()) {
                work(*reader);
            } else {
                transport.close(id);
            }
        };
        const auto weak = weak_from_this();
        auto& queue = env_.queue;
        return {
            .accepted =
                [toReader](ConnectionId id, std::string peer) {
                    toReader(id, [id, &peer](HelperRequestReader& reader) {
                        reader.accepted(id, std::move(peer));
                    });
                },
            .established =
                [toReader](ConnectionId id) {
                    toReader(id, [id](HelperRequestReader& reader) { reader.established(id); });
                },
            .received =
                [toReader](ConnectionId id, std::string bytes) {
                    toReader(id, [id, &bytes](HelperRequestReader& reader) {
                        reader.received(id, std::move(bytes));
                    });
                },
            .ended =
                [toReader](ConnectionId id) {
                    toReader(id, [id](HelperRequestReader& reader) { reader.ended(id); });
                },
            .failed =
                [weak, &queue, generation](std::string description) {
                    queue.post([weak, generation, description = std::move(description)] {
                        const auto core = weak.lock();
                        if (core && generation == core->listenerGeneration_ && core->listener_) {
                            core->listenerFailed(description);
                        }
                    });
                },
        };
    }

    void dropListener() {
        if (!listener_) {
            return;
        }
        env_.listener.cancel(listener_->id);
        env_.advertiser.withdraw(listener_->advertisement);
        listener_.reset();
    }

    void listenerFailed(const std::string& description) {
        log::line("Lumora helper failed: " + description);
        dropListener();
        scheduleRetry();
    }

    void scheduleRetry() {
        retryTimer_.cancel();
        retryTimer_ = after(retryDelay_, [](Core& core) { core.startListener(); });
        retryDelay_ = std::min(retryDelay_ * 2, kLongestRetryDelay);
    }

    // A connection still in its handshake counts only toward the transport's caps, within which
    // it gives way to newcomers: refusing it here as busy would hold its place for as long as
    // its peer cares to stall, without a deadline.
    void connectionArrived(ConnectionId id, std::string peer) {
        connections_[id].peer = std::move(peer);
        addDeadline(handshakeDeadlines_, id);
        addDeadline(readDeadlines_, id);
    }

    void addDeadline(DeadlineQueue& deadlines, ConnectionId id) {
        deadlines.due.push_back({env_.clock.uptime() + deadlines.length, id});
        if (!deadlines.armed) {
            armDeadline(deadlines);
        }
    }

    void armDeadline(DeadlineQueue& deadlines) {
        deadlines.armed = true;
        const double wait = std::max(deadlines.due.front().at - env_.clock.uptime(), 0.0);
        // The queue is a member of the core, which the timer reaches only while it exists.
        after(wait, [&deadlines](Core& core) { core.deadlinesPassed(deadlines); });
    }

    void deadlinesPassed(DeadlineQueue& deadlines) {
        deadlines.armed = false;
        // A timer may fire a hair before the due time it was computed from.
        constexpr double kSlack = 0.001;
        const double now = env_.clock.uptime() + kSlack;
        while (!deadlines.due.empty() && deadlines.due.front().at <= now) {
            const auto id = deadlines.due.front().connection;
            deadlines.due.pop_front();
            (this->*deadlines.passed)(id);
        }
        if (!deadlines.due.empty()) {
            armDeadline(deadlines);
        }
    }

    void handshakeTimedOut(ConnectionId id) {
        const auto found = connections_.find(id);
        if (found != connections_.end() && !found->second.established) {
            closeConnection(id);
        }
    }

    void readTimedOut(ConnectionId id) {
        const auto found = connections_.find(id);
        if (found != connections_.end() && !found->second.requestTaken) {
            closeConnection(id);
        }
    }

    void handshakeFinished(ConnectionId id) {
        const auto found = connections_.find(id);
        if (found == connections_.end()) {
            return;
        }
        if (establishedCount_ >= kConnectionLimit && !makeRoomFor(found->second.peer)) {
            sendResponse(id, bareResponse(Uuid::random(), HelperRequestReader::kBusy));
            return;
        }
        found->second.established = true;
        ++establishedCount_;
        unfinishedByPeer_[found->second.peer].insert(id);
    }

    // At the limit, the oldest connection of the address holding the most unfinished request
    // lines (of tied addresses, the oldest of all) gives way, told the Mac is busy, to a newcomer
    // from an address holding fewer. Every copy of the apps carries the pairing key, so its
    // holders at a few addresses must not keep out a phone at another, which sends its request
    // at once; nor can they cut off the phone's own line, the only one of its address, or a
    // request that came whole.
    bool makeRoomFor(const std::string& newcomer) {
        const std::set<ConnectionId>* most = nullptr;
        for (const auto& [peer, unfinished] : unfinishedByPeer_) {
            if (most == nullptr || unfinished.size() > most->size() ||
                (unfinished.size() == most->size() && *unfinished.begin() < *most->begin())) {
                most = &unfinished;
            }
        }
        const auto newcomers = unfinishedByPeer_.find(newcomer);
        const std::size_t held =
            newcomers == unfinishedByPeer_.end() ? 0 : newcomers->second.size();
        if (most == nullptr || held >= most->size()) {
            return false;
        }
        const ConnectionId oldest = *most->begin();
        sendResponse(oldest, bareResponse(Uuid::random(), HelperRequestReader::kBusy));
        return true;
    }

    // Its line came whole (from then on it is being answered and never gives way), or it goes.
    void leaveUnfinished(ConnectionId id, const Connection& connection) {
        const auto unfinished = unfinishedByPeer_.find(connection.peer);
        if (unfinished != unfinishedByPeer_.end() && unfinished->second.erase(id) == 1 &&
            unfinished->second.empty()) {
            unfinishedByPeer_.erase(unfinished);
        }
    }

    void lineCompleted(ConnectionId id) {
        if (const Connection* connection = reading(id)) {
            leaveUnfinished(id, *connection);
        }
    }

    // The connection while its request is still being read.
    Connection* reading(ConnectionId id) {
        const auto found = connections_.find(id);
        return found == connections_.end() || found->second.requestTaken ? nullptr : &found->second;
    }

    void requestRead(ConnectionId id, HelperRequestReader::ReadResult result) {
        Connection* connection = reading(id);
        if (connection == nullptr) {
            return;  // cut off meanwhile
        }
        connection->requestTaken = true;
        leaveUnfinished(id, *connection);
        if (!result) {
            sendResponse(id, result.error());
            return;
        }
        handleRequest(id, std::move(*result));
    }

    void endedWithoutRequest(ConnectionId id) {
        if (reading(id) != nullptr) {
            closeConnection(id);
        }
    }

    void closeConnection(ConnectionId id) {
        forget(id);
        env_.listener.close(id);
    }

    void forget(ConnectionId id) {
        if (const auto found = connections_.find(id); found != connections_.end()) {
            establishedCount_ -= found->second.established ? 1 : 0;
            leaveUnfinished(id, found->second);
            connections_.erase(found);
        }
        reader_->forget(id);
    }

    void handleRequest(ConnectionId id, OrvoHelperRequest request) {
        if (!isIssuedWithin(request, env_.clock.now(), kRequestAgeLimit)) {
            sendResponse(id, bareResponse(request.requestID,
                                          "This device request expired. Check the device clock "
                                          "and try again."));
            return;
        }
        pruneResponseCache(env_.clock.now());
        const std::string key = requestKey(request);
        if (const auto stored = completedRequestCache_.find(key);
            stored != completedRequestCache_.end() && mayResend(request)) {
            sendResponse(id, stored->second.response);
            return;
        }
        if (pendingRequestKeys_.contains(key)) {
            sendResponse(
                id, bareResponse(request.requestID, "This request is already being processed."));
            return;
        }
        pendingRequestKeys_.insert(key);
        runCommand(id, key, std::move(request));
    }

    // The device ID (or "unidentified"), "|", the request ID, and for a device "|" and the
    // digest of its token: a request with a wrong token has a key of its own, so it can neither
    // read nor replace what the real device was answered, nor hold up the real device's request.
    static std::string requestKey(const OrvoHelperRequest& request) {
        if (!request.clientDevice) {
            return "unidentified|" + request.requestID.string();
        }
        return request.clientDevice->id + "|" + request.requestID.string() + "|" +
               mobile::secretDigest(request.clientDevice->authorizationToken);
    }

    // A stored answer goes (but for an access request, which unapproved devices make) only to a
    // device that is still approved: a forgotten device must not read an old snapshot.
    bool mayResend(const OrvoHelperRequest& request) const {
        if (request.command == OrvoHelperCommand::requestAccess) {
            return true;
        }
        if (!request.clientDevice) {
            return false;
        }
        const auto& device = *request.clientDevice;
        const auto approved = authorizedCredentials_.find(device.id);
        return approved != authorizedCredentials_.end() && !device.authorizationToken.empty() &&
               mobile::secretsEqual(approved->second, device.authorizationToken);
    }

    void runCommand(ConnectionId id, const std::string& key, OrvoHelperRequest request) {
        if (!commandHandler_) {
            finishRequest(id, key, bareResponse(request.requestID, "Helper is not ready"));
            return;
        }
        auto reply = [weak = weak_from_this(), &queue = env_.queue, id,
                      key](OrvoHelperResponse response) mutable {
            auto finish = [weak, id, key, response = std::move(response)]() mutable {
                if (const auto core = weak.lock()) {
                    core->finishRequest(id, key, std::move(response));
                }
            };
            // An answer given on the queue's own thread is sent at once: one thread wake-up
            // fewer per request on a busy machine.
            if (queue.isMainThread()) {
                finish();
            } else {
                queue.post(std::move(finish));
            }
        };
        commandHandler_(request, std::move(reply));
    }

    void finishRequest(ConnectionId id, const std::string& key, OrvoHelperResponse response) {
        pendingRequestKeys_.erase(key);
        const Date now = env_.clock.now();
        if (const auto stored = completedRequestCache_.find(key);
            stored != completedRequestCache_.end()) {
            cachedByAge_.erase({stored->second.storedAt, key});
        }
        completedRequestCache_[key] = CachedResponse{now, response};
        cachedByAge_.emplace(now, key);
        sendResponse(id, response);
    }

    // Drops the oldest answers first, so a full store costs each request a few steps, not a
    // walk over every stored answer.
    void pruneResponseCache(Date now) {
        while (!cachedByAge_.empty() &&
               (secondsBetween(now, cachedByAge_.begin()->first) > kAnswerStoreAgeLimit ||
                cachedByAge_.size() > kAnswerStoreSizeLimit)) {
            completedRequestCache_.erase(cachedByAge_.begin()->second);
            cachedByAge_.erase(cachedByAge_.begin());
        }
    }

    void sendResponse(ConnectionId id, const OrvoHelperResponse& response) {
        auto encoded = encodeHelperResponse(response);
        if (!encoded) {
            closeConnection(id);
            return;
        }
        encoded->push_back('\n');
        forget(id);
        env_.listener.sendAndClose(id, std::move(*encoded));
    }

    Environment env_;
    CommandHandler commandHandler_;
    std::optional<HeldListener> listener_;
    Credentials authorizedCredentials_;
    std::set<std::string> pendingRequestKeys_;
    std::map<std::string, CachedResponse> completedRequestCache_;
    // The keys of the stored answers, oldest first.
    std::set<std::pair<Date, std::string>> cachedByAge_;
    // Connections not yet answered: in their handshake, reading their request or waiting for
    // its command.
    std::map<ConnectionId, Connection> connections_;
    // Those of them past their handshake.
    std::size_t establishedCount_ = 0;
    // Of those, the ones whose request line has not come whole, by peer address, oldest first.
    std::map<std::string, std::set<ConnectionId>> unfinishedByPeer_;
    DeadlineQueue handshakeDeadlines_{.length = kHandshakeDeadline,
                                      .passed = &Core::handshakeTimedOut};
    DeadlineQueue readDeadlines_{.length = kReadDeadline, .passed = &Core::readTimedOut};
    std::shared_ptr<HelperRequestReader> reader_;
    platform::TimerHandle restartTimer_;
    platform::TimerHandle retryTimer_;
    double retryDelay_ = kFirstRetryDelay;
    std::uint64_t listenerGeneration_ = 0;
};

OrvoHelperServer::OrvoHelperServer(Environment environment, Credentials authorizedCredentials)
    : core_(std::make_shared<Core>(environment, std::move(authorizedCredentials))) {
    core_->attachReader();
}

OrvoHelperServer::~OrvoHelperServer() = default;

void OrvoHelperServer::setCommandHandler(CommandHandler handler) {
    core_->setCommandHandler(std::move(handler));
}

void OrvoHelperServer::start() {
    core_->onQueue([](Core& core) { core.startListener(); });
}

void OrvoHelperServer::stop() {
    core_->onQueue([](Core& core) { core.cancelAll(); });
}

void OrvoHelperServer::updateAuthorizedCredentials(Credentials credentials) {
    core_->onQueue([credentials = std::move(credentials)](Core& core) mutable {
        core.applyCredentials(std::move(credentials));
    });
}

std::optional<std::uint16_t> OrvoHelperServer::listeningPort() const {
    return core_->listeningPort();
}

std::size_t OrvoHelperServer::bufferedRequestBytes() const {
    return core_->bufferedRequestBytes();
}

}  // namespace lumora
