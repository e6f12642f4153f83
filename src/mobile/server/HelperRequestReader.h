#pragma once

#include <atomic>
#include <cstddef>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "mobile/wire/OrvoHelperRequest.h"
#include "mobile/wire/OrvoHelperResponse.h"
#include "platform/SerialQueue.h"
#include "platform/TlsPskListener.h"

namespace lumora::mobile {

// Reads the one request line of each connection and decodes it off the main thread: only a
// decoded request (or a refusal to send) reaches it. It keeps the bytes held across all
// connections within a bound, counting from the moment the transport hands them over.
//
// The lines are collected on the thread that hands the bytes over (the transport's), and a
// small line, as a phone sends, is decoded there too: the phone's request reaches the main
// thread in one hop. Longer lines are decoded on queues of their own, so that the transport
// never stalls on them, and a large line on a second queue, so that a request of ordinary size
// is never kept waiting behind a peer's lines of mebibytes, each of which may take seconds.
//
// Its calls may come from any thread. What it hands on is called on the calling thread, or on
// the queue that decoded the line. A connection is known from `accepted` until it ends or its
// owner forgets it.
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
        // Lines shorter than this are decoded on the calling thread.
        std::size_t smallRequestBytes = 0;
        // Lines at least this long are decoded on the second queue.
        std::size_t largeRequestBytes = 0;
    };

    struct Output {
        std::function<void(ConnectionId, std::string peer)> accepted;
        std::function<void(ConnectionId)> established;
        // The line is whole and waits for a queue to decode it; `read` follows.
        std::function<void(ConnectionId)> lineComplete;
        std::function<void(ConnectionId, ReadResult)> read;
        // The peer ended without sending a byte.
        std::function<void(ConnectionId)> endedEmpty;
    };

    static constexpr const char* kTooLarge = "This request is too large.";
    static constexpr const char* kBusy =
        "This computer is busy with other requests. Try again in a moment.";
    static constexpr const char* kMalformed = "Malformed helper request";

    HelperRequestReader(std::unique_ptr<platform::SerialQueue> queue,
                        std::unique_ptr<platform::SerialQueue> largeQueue, Limits limits,
                        Output output);
    // Waits for the decoding under way; what is still queued is dropped.
    ~HelperRequestReader();
    HelperRequestReader(const HelperRequestReader&) = delete;
    HelperRequestReader& operator=(const HelperRequestReader&) = delete;

    void accepted(ConnectionId connection, std::string peer);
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

    // What a call found under the lock, handed on once the lock is let go.
    struct Outcome {
        std::optional<std::pair<ConnectionId, const char*>> refusal;
        std::string line;
        std::size_t lineLength = 0;
        bool lineTaken = false;
    };

    void append(ConnectionId id, Connection& connection, std::string bytes, Outcome& outcome);
    void take(Connection& connection, std::size_t lineLength, Outcome& outcome);
    void refuse(ConnectionId id, Connection& connection, const char* message, Outcome& outcome);
    void refuseLargest(Outcome& outcome);
    void handOn(ConnectionId id, Outcome outcome);
    void decode(ConnectionId id, std::string bytes, std::size_t lineLength);
    void letGo(std::size_t bytes) { buffered_.fetch_sub(bytes); }

    Limits limits_;
    Output output_;
    std::atomic<std::size_t> buffered_{0};
    std::atomic<bool> closing_{false};
    std::mutex mutex_;
    // Guarded by mutex_.
    std::map<ConnectionId, Connection> connections_;
    // Last, so that they stop (and wait for their work) before the rest goes.
    std::unique_ptr<platform::SerialQueue> queue_;
    std::unique_ptr<platform::SerialQueue> largeQueue_;
};

}  // namespace lumora::mobile
