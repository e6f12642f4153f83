/*
 * Collects each connection's bytes up to a line end, decodes that line as a request and hands on
 * either the request or a refusal. State changes happen under one mutex and are noted in an
 * Outcome, which is handed on after the lock is released. A shared byte count follows the data
 * from arrival until it is decoded or dropped, so every path must let go of exactly what it
 * counted. A connection yields at most one line or refusal; later bytes are discarded.
 */
#include "mobile/server/HelperRequestReader.h"

#include <algorithm>
#include <utility>

namespace lumora::mobile {

namespace {

// Callers pass a random identity, because a refused request was never decoded and has none to
// answer with.
OrvoHelperResponse readerRefusal(Uuid requestID, std::string message) {
    return OrvoHelperResponse{
        .requestID = requestID, .success = false, .message = std::move(message)};
}

}  // namespace

HelperRequestReader::HelperRequestReader(std::unique_ptr<platform::SerialQueue> queue,
                                         std::unique_ptr<platform::SerialQueue> largeQueue,
                                         Limits limits, Output output)
    : limits_(limits),
      output_(std::move(output)),
      queue_(std::move(queue)),
      largeQueue_(std::move(largeQueue)) {}

HelperRequestReader::~HelperRequestReader() {
    // Set before the queues stop, so that waiting work returns without decoding or calling the
    // output.
    closing_ = true;
    // Destroying a queue waits for its thread; the work still queued sees closing_.
    queue_.reset();
    largeQueue_.reset();
}

void HelperRequestReader::accepted(ConnectionId connection, std::string peer) {
    {
        const std::lock_guard lock(mutex_);
        // Creates the entry; bytes for a connection without one are dropped.
        connections_[connection];
    }
    output_.accepted(connection, std::move(peer));
}

void HelperRequestReader::established(ConnectionId connection) {
    bool known = false;
    {
        const std::lock_guard lock(mutex_);
        known = connections_.contains(connection);
    }
    if (known) {
        output_.established(connection);
    }
}

void HelperRequestReader::received(ConnectionId connection, std::string bytes) {
    const std::size_t size = bytes.size();
    // Counted before anything else, so that bytes waiting behind a long decode count too.
    const std::size_t held = buffered_.fetch_add(size) + size;
    Outcome outcome;
    {
        const std::lock_guard lock(mutex_);
        const auto found = connections_.find(connection);
        if (found == connections_.end() || found->second.done) {
            // Takes back the count made above, as these bytes are not stored.
            letGo(size);
        } else if (held > 2 * limits_.bufferedBytes) {
            // The new bytes never reached the buffer, so they are let go here, while refuse lets
            // go of those already stored.
            letGo(size);
            refuse(connection, found->second, kBusy, outcome);
        } else {
            append(connection, found->second, std::move(bytes), outcome);
        }
    }
    // Called without the lock, because an output that calls back into the reader, for instance to
    // forget the connection, would otherwise block on the mutex.
    handOn(connection, std::move(outcome));
}

void HelperRequestReader::ended(ConnectionId connection) {
    Outcome outcome;
    bool empty = false;
    {
        const std::lock_guard lock(mutex_);
        const auto found = connections_.find(connection);
        if (found == connections_.end()) {
            return;
        }
        Connection& entry = found->second;
        // A finished connection is just removed; only one that ends unfinished with an empty
        // buffer is reported as empty.
        if (entry.done || entry.buffer.empty()) {
            empty = !entry.done;
            connections_.erase(found);
        } else {
            // A request without its line end is still served.
            take(entry, entry.buffer.size(), outcome);
        }
    }
    if (empty) {
        output_.endedEmpty(connection);
    }
    handOn(connection, std::move(outcome));
}

void HelperRequestReader::forget(ConnectionId connection) {
    const std::lock_guard lock(mutex_);
    const auto found = connections_.find(connection);
    if (found != connections_.end()) {
        // A line already taken has left the buffer, so it is not let go twice; its decoding goes
        // on and still hands on a result.
        letGo(found->second.buffer.size());
        connections_.erase(found);
    }
}

void HelperRequestReader::append(ConnectionId id, Connection& connection, std::string bytes,
                                 Outcome& outcome) {
    // Earlier bytes held no line end, or the line would have been taken, so only the new ones are
    // searched. The position found still counts from the start of the buffer and is therefore the
    // line's length.
    const std::size_t searchFrom = connection.buffer.size();
    connection.buffer += bytes;
    // Every byte before the line end counts toward the request's size, also when the line end
    // comes in the very read that crosses the limit.
    const auto lineEnd = connection.buffer.find('\n', searchFrom);
    if (lineEnd != std::string::npos) {
        // A line of exactly the limit is accepted; one byte more is refused.
        if (lineEnd > limits_.requestBytes) {
            refuse(id, connection, kTooLarge, outcome);
        } else {
            take(connection, lineEnd, outcome);
        }
    } else if (connection.buffer.size() > limits_.requestBytes) {
        refuse(id, connection, kTooLarge, outcome);
    } else if (buffered_.load() > limits_.bufferedBytes) {
        // Only reached while this line is incomplete: a complete line within its limit is taken
        // even when the total is over the bound.
        refuseLargest(outcome);
    }
}

void HelperRequestReader::take(Connection& connection, std::size_t lineLength, Outcome& outcome) {
    // The buffer goes with the line: what follows the line end is never read, and the memory is
    // given back once the line is decoded.
    outcome.line = std::exchange(connection.buffer, std::string());
    // Kept apart from the line, which may hold more: "abc\nxy" has length 3 but 6 counted bytes.
    outcome.lineLength = lineLength;
    outcome.lineTaken = true;
    connection.done = true;
}

void HelperRequestReader::refuse(ConnectionId id, Connection& connection, const char* message,
                                 Outcome& outcome) {
    letGo(connection.buffer.size());
    connection.buffer = std::string();
    connection.done = true;
    // Carries its own connection, since the one refused may not be the one whose bytes just
    // arrived.
    outcome.refusal = {id, message};
}

// The connection holding the most bytes is the one least like a phone's request, which is
// small and read whole at once.
void HelperRequestReader::refuseLargest(Outcome& outcome) {
    const auto largest = std::ranges::max_element(
        connections_, {}, [](const auto& entry) { return entry.second.buffer.size(); });
    // Lines waiting to be decoded count toward the total but sit in no buffer, so there may be
    // nothing here to refuse.
    if (largest != connections_.end() && !largest->second.buffer.empty()) {
        refuse(largest->first, largest->second, kBusy, outcome);
    }
}

void HelperRequestReader::handOn(ConnectionId id, Outcome outcome) {
    if (outcome.refusal) {
        const auto [refused, message] = *outcome.refusal;
        output_.read(refused, std::unexpected(readerRefusal(Uuid::random(), message)));
    }
    if (!outcome.lineTaken) {
        return;
    }
    const std::size_t lineLength = outcome.lineLength;
    // With limits of 10 and 100, a line of 9 bytes is decoded here, 10 to 99 on the first queue,
    // and 100 or more on the second.
    if (lineLength < limits_.smallRequestBytes) {
        decode(id, std::move(outcome.line), lineLength);
        return;
    }
    // Announced before the work is queued, so that `read` cannot overtake it.
    output_.lineComplete(id);
    auto& queue = lineLength < limits_.largeRequestBytes ? *queue_ : *largeQueue_;
    queue.async([this, id, lineLength, bytes = std::move(outcome.line)]() mutable {
        if (!closing_) {
            decode(id, std::move(bytes), lineLength);
        }
    });
}

void HelperRequestReader::decode(ConnectionId id, std::string bytes, std::size_t lineLength) {
    auto decoded = decodeHelperRequest(std::string_view(bytes).substr(0, lineLength));
    // Lets go of the whole buffer, not just the line, because the bytes after the line end were
    // counted on arrival too.
    letGo(bytes.size());
    bytes = std::string();
    if (decoded) {
        output_.read(id, std::move(*decoded));
    } else {
        output_.read(id, std::unexpected(readerRefusal(Uuid::random(), kMalformed)));
    }
}

}  // namespace lumora::mobile
