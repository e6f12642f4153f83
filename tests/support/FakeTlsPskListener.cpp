/*
 * Simulates a listener and its connections without sockets. listen stores the caller's callbacks,
 * a new connection takes a copy of the active listener's, and the test's calls then invoke them
 * directly. Closing only adds the id to a set, which silences later handshakes, data and stream
 * ends. Nothing is locked, so the test and the code under test must share a thread or take turns.
 */
#include "support/FakeTlsPskListener.h"

#include <gtest/gtest.h>

namespace lumora::platform {

std::expected<TlsPskListener::Listening, std::string> FakeTlsPskListener::listen(
    std::uint16_t port, PreSharedKeys keys, Events events, ListenOptions options) {
    // A planned failure is used up by one listen, which leaves no entry in listens_; the next
    // attempt succeeds.
    if (nextFailure_) {
        auto failure = std::move(*nextFailure_);
        nextFailure_.reset();
        return std::unexpected(std::move(failure));
    }
    // Listeners and connections draw from the same counter, so their ids never coincide. It starts
    // at 1, which leaves 0 to mean no connection.
    const ListenerId id = nextId_++;
    listens_.push_back({id, port, std::move(keys), options, false});
    events_[id] = std::move(events);
    // Port 0 is reported as 40000, as if the system had picked one, while the entry in listens_
    // keeps the 0 that was asked for.
    return Listening{id, port == 0 ? std::uint16_t{40000} : port};
}

void FakeTlsPskListener::cancel(ListenerId listener) {
    for (auto& entry : listens_) {
        if (entry.id == listener) {
            // Marked rather than removed, so listens() still shows it. Connections already made
            // keep working through their own copy of the callbacks.
            entry.cancelled = true;
        }
    }
}

void FakeTlsPskListener::sendAndClose(ConnectionId connection, std::string bytes) {
    if (closed_.contains(connection)) {
        // Fails the test but does not stop it; the return keeps the first reply from being
        // overwritten.
        ADD_FAILURE() << "sent on closed connection " << connection;
        return;
    }
    sent_[connection] = std::move(bytes);
    closed_.insert(connection);
}

void FakeTlsPskListener::close(ConnectionId connection) {
    closed_.insert(connection);
}

void FakeTlsPskListener::failActive(const std::string& description) {
    if (const Listen* listener = active()) {
        if (events_[listener->id].failed) {
            events_[listener->id].failed(description);
        }
    }
}

const FakeTlsPskListener::Listen* FakeTlsPskListener::active() const {
    // Searched from the newest, so the latest listener not cancelled wins. The pointer leads into
    // listens_, and a later listen may invalidate it.
    for (auto entry = listens_.rbegin(); entry != listens_.rend(); ++entry) {
        if (!entry->cancelled) {
            return &*entry;
        }
    }
    return nullptr;
}

TlsPskListener::ConnectionId FakeTlsPskListener::connect(const std::string& peer) {
    const ConnectionId id = connectWithoutHandshake(peer);
    if (id != 0) {
        finishHandshake(id);
    }
    return id;
}

void FakeTlsPskListener::finishHandshake(ConnectionId connection) {
    // The accepted callback may already have closed the connection, in which case its handshake
    // never completes.
    if (!closed_.contains(connection) && connectionEvents_[connection].established) {
        connectionEvents_[connection].established(connection);
    }
}

TlsPskListener::ConnectionId FakeTlsPskListener::connectWithoutHandshake(const std::string& peer) {
    const Listen* listener = active();
    EXPECT_NE(listener, nullptr) << "no listener accepts connections";
    // EXPECT_NE records the failure and carries on, so the null case still has to leave here.
    if (listener == nullptr) {
        return 0;
    }
    const ConnectionId id = nextId_++;
    connectionEvents_[id] = events_[listener->id];
    if (connectionEvents_[id].accepted) {
        connectionEvents_[id].accepted(id, peer);
    }
    return id;
}

void FakeTlsPskListener::deliver(ConnectionId connection, const std::string& bytes) {
    if (!closed_.contains(connection) && connectionEvents_[connection].received) {
        connectionEvents_[connection].received(connection, bytes);
    }
}

void FakeTlsPskListener::endStream(ConnectionId connection) {
    if (!closed_.contains(connection) && connectionEvents_[connection].ended) {
        connectionEvents_[connection].ended(connection);
    }
}

TlsPskListener::ConnectionId FakeTlsPskListener::request(const std::string& bytes, bool endAfter) {
    const ConnectionId id = connect();
    deliver(id, bytes);
    if (endAfter) {
        endStream(id);
    }
    return id;
}

std::optional<std::string> FakeTlsPskListener::sent(ConnectionId connection) const {
    const auto found = sent_.find(connection);
    return found == sent_.end() ? std::nullopt : std::optional(found->second);
}

bool FakeTlsPskListener::closed(ConnectionId connection) const {
    return closed_.contains(connection);
}

std::size_t FakeTlsPskListener::openConnections() const {
    // Closed connections stay in connectionEvents_, hence the subtraction: three made and one
    // closed gives two. closed_ is a set, so closing one twice counts once.
    return connectionEvents_.size() - closed_.size();
}

}  // namespace lumora::platform
