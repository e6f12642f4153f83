#include "mobile/server/HelperRequestReader.h"

#include <algorithm>
#include <utility>

namespace lumora::mobile {

namespace {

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
    closing_ = true;
    // Destroying a queue waits for its thread; the work still queued sees closing_.
    queue_.reset();
    largeQueue_.reset();
}

void HelperRequestReader::onQueue(std::function<void()> work) {
    queue_->async([this, work = std::move(work)] {
        if (!closing_) {
            work();
        }
    });
}

void HelperRequestReader::accepted(ConnectionId connection) {
    onQueue([this, connection] {
        connections_[connection];
        output_.accepted(connection);
    });
}

void HelperRequestReader::established(ConnectionId connection) {
    onQueue([this, connection] {
        if (connections_.contains(connection)) {
            output_.established(connection);
        }
    });
}

void HelperRequestReader::received(ConnectionId connection, std::string bytes) {
    const std::size_t size = bytes.size();
    // Counted before it is queued, so that bytes waiting behind a long decode count too.
    const std::size_t held = buffered_.fetch_add(size) + size;
    if (held > 2 * limits_.bufferedBytes) {
        letGo(size);
        onQueue([this, connection] {
            const auto found = connections_.find(connection);
            if (found != connections_.end() && !found->second.done) {
                refuse(connection, found->second, kBusy);
            }
        });
        return;
    }
    onQueue([this, connection, bytes = std::move(bytes)]() mutable {
        append(connection, std::move(bytes));
    });
}

void HelperRequestReader::ended(ConnectionId connection) {
    onQueue([this, connection] { finish(connection); });
}

void HelperRequestReader::forget(ConnectionId connection) {
    onQueue([this, connection] {
        const auto found = connections_.find(connection);
        if (found != connections_.end()) {
            letGo(found->second.buffer.size());
            connections_.erase(found);
        }
    });
}

void HelperRequestReader::append(ConnectionId id, std::string bytes) {
    const auto found = connections_.find(id);
    if (found == connections_.end() || found->second.done) {
        letGo(bytes.size());
        return;
    }
    Connection& connection = found->second;
    const std::size_t searchFrom = connection.buffer.size();
    connection.buffer += bytes;
    // Every byte before the line end counts toward the request's size, also when the line end
    // comes in the very read that crosses the limit.
    const auto lineEnd = connection.buffer.find('\n', searchFrom);
    if (lineEnd != std::string::npos) {
        if (lineEnd > limits_.requestBytes) {
            refuse(id, connection, kTooLarge);
        } else {
            take(id, connection, lineEnd);
        }
    } else if (connection.buffer.size() > limits_.requestBytes) {
        refuse(id, connection, kTooLarge);
    } else if (buffered_.load() > limits_.bufferedBytes) {
        refuseLargest();
    }
}

void HelperRequestReader::finish(ConnectionId id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) {
        return;
    }
    Connection& connection = found->second;
    if (connection.done) {
        connections_.erase(found);
        return;
    }
    if (connection.buffer.empty()) {
        connections_.erase(found);
        output_.endedEmpty(id);
        return;
    }
    // A request without its line end is still served.
    take(id, connection, connection.buffer.size());
}

void HelperRequestReader::take(ConnectionId id, Connection& connection, std::size_t lineLength) {
    // The buffer goes with the line: what follows the line end is never read, and the memory is
    // given back once the line is decoded.
    std::string bytes = std::exchange(connection.buffer, std::string());
    connection.done = true;
    if (lineLength < limits_.largeRequestBytes) {
        decode(id, std::move(bytes), lineLength);
        return;
    }
    largeQueue_->async([this, id, lineLength, bytes = std::move(bytes)]() mutable {
        if (!closing_) {
            decode(id, std::move(bytes), lineLength);
        }
    });
}

void HelperRequestReader::decode(ConnectionId id, std::string bytes, std::size_t lineLength) {
    auto decoded = decodeHelperRequest(std::string_view(bytes).substr(0, lineLength));
    letGo(bytes.size());
    bytes = std::string();
    if (decoded) {
        output_.read(id, std::move(*decoded));
    } else {
        output_.read(id, std::unexpected(readerRefusal(Uuid::random(), kMalformed)));
    }
}

void HelperRequestReader::refuse(ConnectionId id, Connection& connection, const char* message) {
    letGo(connection.buffer.size());
    connection.buffer = std::string();
    connection.done = true;
    output_.read(id, std::unexpected(readerRefusal(Uuid::random(), message)));
}

// The connection holding the most bytes is the one least like a phone's request, which is
// small and read whole at once.
void HelperRequestReader::refuseLargest() {
    const auto largest = std::ranges::max_element(
        connections_, {}, [](const auto& entry) { return entry.second.buffer.size(); });
    if (largest != connections_.end() && !largest->second.buffer.empty()) {
        refuse(largest->first, largest->second, kBusy);
    }
}

}  // namespace lumora::mobile
