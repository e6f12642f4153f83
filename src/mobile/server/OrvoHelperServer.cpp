#include "mobile/server/OrvoHelperServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <optional>
#include <set>

#include "mobile/server/HelperAdvertisement.h"
#include "mobile/server/HelperPairingKey.h"
#include "mobile/server/SecureCompare.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/ServiceAdvertiser.h"
#include "platform/TlsPskListener.h"

namespace lumora {

namespace {

using ConnectionId = platform::TlsPskListener::ConnectionId;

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
        auto listening = env_.listener.listen(
            env_.port, preSharedKeys(), listenerEvents(listenerGeneration_), env_.loopbackOnly);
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
        std::string buffer;
        // Its one request was read; nothing more is read from it.
        bool requestTaken = false;
    };

    // When a connection's request must have been read, in the order the connections came.
    struct ReadDeadline {
        double due = 0;  // uptime
        ConnectionId connection = 0;
    };

    // An answer kept for resends, with the device that it answered.
    struct CachedResponse {
        Date storedAt;
        OrvoHelperResponse response;
        std::optional<OrvoHelperClientDevice> device;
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
        // The events come from the transport's thread; everything they touch is on the queue.
        const auto weak = weak_from_this();
        auto& queue = env_.queue;
        auto& transport = env_.listener;
        // A connection that turns up after the server was released is closed, not left open.
        auto post = [weak, &queue, &transport](std::function<void(Core&)> work,
                                               std::optional<ConnectionId> orphan) {
            queue.post([weak, &transport, orphan, work = std::move(work)] {
                if (const auto core = weak.lock()) {
                    work(*core);
                } else if (orphan) {
                    transport.close(*orphan);
                }
            });
        };
        return {
            .accepted =
                [post](ConnectionId id) { post([id](Core& core) { core.accepted(id); }, id); },
            .received =
                [post](ConnectionId id, std::string bytes) {
                    post([id, bytes = std::move(bytes)](Core& core) { core.received(id, bytes); },
                         id);
                },
            .ended = [post](ConnectionId id) { post([id](Core& core) { core.ended(id); }, id); },
            .failed =
                [post, generation](std::string description) {
                    post(
                        [generation, description = std::move(description)](Core& core) {
                            if (generation == core.listenerGeneration_ && core.listener_) {
                                core.listenerFailed(description);
                            }
                        },
                        std::nullopt);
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

    // One timer serves every read deadline, since they come due in the order of arrival: a busy
    // phone costs the main loop no timer of its own per connection.
    void accepted(ConnectionId id) {
        connections_[id];
        readDeadlines_.push_back({env_.clock.uptime() + kReadDeadline, id});
        if (!readDeadlineArmed_) {
            armReadDeadline();
        }
    }

    void armReadDeadline() {
        readDeadlineArmed_ = true;
        const double wait = std::max(readDeadlines_.front().due - env_.clock.uptime(), 0.0);
        after(wait, [](Core& core) { core.readDeadlinesPassed(); });
    }

    void readDeadlinesPassed() {
        readDeadlineArmed_ = false;
        // A timer may fire a hair before the due time it was computed from.
        constexpr double kSlack = 0.001;
        const double now = env_.clock.uptime() + kSlack;
        while (!readDeadlines_.empty() && readDeadlines_.front().due <= now) {
            const auto id = readDeadlines_.front().connection;
            readDeadlines_.pop_front();
            readTimedOut(id);
        }
        if (!readDeadlines_.empty()) {
            armReadDeadline();
        }
    }

    void readTimedOut(ConnectionId id) {
        const auto found = connections_.find(id);
        if (found != connections_.end() && !found->second.requestTaken) {
            closeConnection(id);
        }
    }

    // The connection while its request is still being read.
    Connection* reading(ConnectionId id) {
        const auto found = connections_.find(id);
        return found == connections_.end() || found->second.requestTaken ? nullptr : &found->second;
    }

    void received(ConnectionId id, const std::string& bytes) {
        Connection* connection = reading(id);
        if (connection == nullptr) {
            return;  // one request per connection: whatever follows it is never read
        }
        auto& buffer = connection->buffer;
        const auto searchFrom = buffer.size();
        buffer += bytes;
        const auto lineEnd = buffer.find('\n', searchFrom);
        if (lineEnd != std::string::npos) {
            takeRequest(id, *connection, buffer.substr(0, lineEnd));
        } else if (buffer.size() > kRequestSizeLimit) {
            sendResponse(id, bareResponse(Uuid::random(), "This request is too large."));
        }
    }

    void ended(ConnectionId id) {
        Connection* connection = reading(id);
        if (connection == nullptr) {
            return;
        }
        if (connection->buffer.empty()) {
            closeConnection(id);
            return;
        }
        takeRequest(id, *connection, std::move(connection->buffer));
    }

    void takeRequest(ConnectionId id, Connection& connection, std::string line) {
        connection.requestTaken = true;
        connection.buffer.clear();
        handleRequestLine(id, line);
    }

    void closeConnection(ConnectionId id) {
        connections_.erase(id);
        env_.listener.close(id);
    }

    void handleRequestLine(ConnectionId id, const std::string& line) {
        auto decoded = decodeHelperRequest(line);
        if (!decoded) {
            sendResponse(id, bareResponse(Uuid::random(), "Malformed helper request"));
            return;
        }
        const OrvoHelperRequest& request = *decoded;
        if (!request.issuedAt ||
            std::abs(secondsBetween(env_.clock.now(), *request.issuedAt)) > kRequestAgeLimit) {
            sendResponse(id, bareResponse(request.requestID,
                                          "This device request expired. Check the device clock "
                                          "and try again."));
            return;
        }
        pruneResponseCache(env_.clock.now());
        const std::string key =
            (request.clientDevice ? request.clientDevice->id : std::string("unidentified")) + "|" +
            request.requestID.string();
        if (const auto stored = completedRequestCache_.find(key);
            stored != completedRequestCache_.end() && mayResend(stored->second, request)) {
            sendResponse(id, stored->second.response);
            return;
        }
        if (pendingRequestKeys_.contains(key)) {
            sendResponse(
                id, bareResponse(request.requestID, "This request is already being processed."));
            return;
        }
        pendingRequestKeys_.insert(key);
        runCommand(id, key, std::move(*decoded));
    }

    // A stored answer goes only to the device and token it answered, and (but for an access
    // request, which unapproved devices make) only while that device is still approved: a
    // forgotten device or a guessed request ID must not read an old snapshot.
    bool mayResend(const CachedResponse& stored, const OrvoHelperRequest& request) const {
        if (stored.device.has_value() != request.clientDevice.has_value()) {
            return false;
        }
        if (!request.clientDevice) {
            return request.command == OrvoHelperCommand::requestAccess;
        }
        const auto& device = *request.clientDevice;
        if (!mobile::secretsEqual(stored.device->authorizationToken, device.authorizationToken)) {
            return false;
        }
        if (request.command == OrvoHelperCommand::requestAccess) {
            return true;
        }
        const auto approved = authorizedCredentials_.find(device.id);
        return approved != authorizedCredentials_.end() && !device.authorizationToken.empty() &&
               mobile::secretsEqual(approved->second, device.authorizationToken);
    }

    void runCommand(ConnectionId id, const std::string& key, OrvoHelperRequest request) {
        auto device = request.clientDevice;
        if (!commandHandler_) {
            finishRequest(id, key, std::move(device),
                          bareResponse(request.requestID, "Helper is not ready"));
            return;
        }
        auto reply = [weak = weak_from_this(), &queue = env_.queue, id, key,
                      device = std::move(device)](OrvoHelperResponse response) mutable {
            auto finish = [weak, id, key, device = std::move(device),
                           response = std::move(response)]() mutable {
                if (const auto core = weak.lock()) {
                    core->finishRequest(id, key, std::move(device), std::move(response));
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

    void finishRequest(ConnectionId id, const std::string& key,
                       std::optional<OrvoHelperClientDevice> device, OrvoHelperResponse response) {
        pendingRequestKeys_.erase(key);
        const Date now = env_.clock.now();
        if (const auto stored = completedRequestCache_.find(key);
            stored != completedRequestCache_.end()) {
            cachedByAge_.erase({stored->second.storedAt, key});
        }
        completedRequestCache_[key] = CachedResponse{now, response, std::move(device)};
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
        connections_.erase(id);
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
    // Connections not yet answered: reading their request or waiting for its command.
    std::map<ConnectionId, Connection> connections_;
    std::deque<ReadDeadline> readDeadlines_;
    bool readDeadlineArmed_ = false;
    platform::TimerHandle restartTimer_;
    platform::TimerHandle retryTimer_;
    double retryDelay_ = kFirstRetryDelay;
    std::uint64_t listenerGeneration_ = 0;
};

OrvoHelperServer::OrvoHelperServer(Environment environment, Credentials authorizedCredentials)
    : core_(std::make_shared<Core>(environment, std::move(authorizedCredentials))) {}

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

}  // namespace lumora
