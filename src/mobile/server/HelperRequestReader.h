#pragma once

#include <atomic>
#include <cstddef>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "mobile/wire/OrvoHelperRequest.h"
#include "mobile/wire/OrvoHelperResponse.h"
#include "platform/SerialQueue.h"
#include "platform/TlsPskListener.h"

namespace lumora::mobile {

// Reads the one request line of each connection and decodes it on a queue of its own, so that
// neither the bytes nor the decoding of a large request reach the main thread: only a decoded
// request (or a refusal to send) does. It keeps the bytes held across all connections within a
// bound, counting from the moment the transport hands them over. A large line is decoded on a
// second queue, so that a phone's small request is never kept waiting behind a peer's lines of
// mebibytes, each of which may take seconds to decode.
//
// The transport's events may come from any thread; what the reader hands on comes from its
// queue. A connection is known from `accepted` until it ends or its owner forgets it.
class HelperRequestReader {
public:
    using ConnectionId = platform::TlsPskListener::ConnectionId;
    // The decoded request, or the answer that refuses it (too large, busy, malformed).
    using ReadResult = std::expected<OrvoHelperRequest, OrvoHelperResponse>;

    struct Limits {
        // Bytes of one request line, line end not counted.
        std::size_t requestBytes = 0;
        // Bytes held across all connections; beyond it the connection holding the most is
        // refused. Bytes that arrive while twice this much is held are refused at once.
        std::size_t bufferedBytes = 0;
        // Lines at least this long are decoded on the second queue.
        std::size_t largeRequestBytes = 0;
    };

    // Called on the reader's queue.
    struct Output {
        std::function<void(ConnectionId)> accepted;
        std::function<void(ConnectionId)> established;
        std::function<void(ConnectionId, ReadResult)> read;
        // The peer ended without sending a byte.
        std::function<void(ConnectionId)> endedEmpty;
    };

    static constexpr const char* kTooLarge = "This request is too large.";
    static constexpr const char* kBusy =
        "This Mac is busy with other requests. Try again in a moment.";
    static constexpr const char* kMalformed = "Malformed helper request";

    HelperRequestReader(std::unique_ptr<platform::SerialQueue> queue,
                        std::unique_ptr<platform::SerialQueue> largeQueue, Limits limits,
                        Output output);
    // Waits for the work under way; what is still queued is dropped.
    ~HelperRequestReader();
    HelperRequestReader(const HelperRequestReader&) = delete;
    HelperRequestReader& operator=(const HelperRequestReader&) = delete;

    void accepted(ConnectionId connection);
    void established(ConnectionId connection);
    void received(ConnectionId connection, std::string bytes);
    void ended(ConnectionId connection);
    // The owner answered or closed the connection: its bytes are let go.
    void forget(ConnectionId connection);

    // Bytes handed over by the transport and not yet let go; any thread.
    std::size_t bufferedBytes() const { return buffered_.load(); }

private:
    struct Connection {
        std::string buffer;
        // Its line was taken (or refused): whatever follows is dropped.
        bool done = false;
    };

    void onQueue(std::function<void()> work);
    void append(ConnectionId id, std::string bytes);
    void finish(ConnectionId id);
    void take(ConnectionId id, Connection& connection, std::size_t lineLength);
    void decode(ConnectionId id, std::string bytes, std::size_t lineLength);
    void refuse(ConnectionId id, Connection& connection, const char* message);
    void refuseLargest();
    void letGo(std::size_t bytes) { buffered_.fetch_sub(bytes); }

    Limits limits_;
    Output output_;
    std::atomic<std::size_t> buffered_{0};
    std::atomic<bool> closing_{false};
    // Touched on the queue only.
    std::map<ConnectionId, Connection> connections_;
    // Last, so that they stop (and wait for their work) before the rest goes.
    std::unique_ptr<platform::SerialQueue> queue_;
    std::unique_ptr<platform::SerialQueue> largeQueue_;
};

}  // namespace lumora::mobile
