#pragma once

#include <memory>

#include "platform/TlsPskListener.h"

namespace lumora::platform {

// TLS 1.2 with the one cipher ECDHE-PSK-CHACHA20-POLY1305, no certificate, no session tickets,
// resumption or renegotiation, over non-blocking sockets served by one I/O thread that this
// object owns. A reply is written at once on the answering thread while the I/O thread sits idle
// (the common case), sparing the peer that thread's wake-up. Destroying it closes every listener
// and connection.
//
// Against a flood of connections it holds at most the options' connections (in total, and from
// one peer address), never more than a quarter of the process's descriptor limit, lets the
// handshakes of the most crowded address give way at the total, and reads a few chunks of each
// connection per turn so that one fast sender cannot fill memory between two deliveries. When the
// process runs out of descriptors it stops watching its listening sockets (instead of waking again
// and again on a connection it cannot take), says so once, and takes connections again when it
// frees one of its own or after a short wait.
class OpenSslTlsPskListener final : public TlsPskListener {
public:
    OpenSslTlsPskListener();
    ~OpenSslTlsPskListener() override;

    std::expected<Listening, std::string> listen(std::uint16_t port, PreSharedKeys keys,
                                                 Events events, ListenOptions options) override;
    void cancel(ListenerId listener) override;
    void sendAndClose(ConnectionId connection, std::string bytes) override;
    void close(ConnectionId connection) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumora::platform
