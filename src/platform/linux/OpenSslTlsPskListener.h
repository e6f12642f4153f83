#pragma once

#include <memory>

#include "platform/TlsPskListener.h"

namespace lumora::platform {

// TLS 1.2 with the one cipher ECDHE-PSK-CHACHA20-POLY1305, no certificate, no session tickets,
// resumption or renegotiation, over non-blocking sockets served by one I/O thread that this
// object owns. A reply is written at once on the answering thread while the I/O thread sits idle
// (the common case), sparing the peer that thread's wake-up. Destroying it closes every listener
// and connection.
class OpenSslTlsPskListener final : public TlsPskListener {
public:
    OpenSslTlsPskListener();
    ~OpenSslTlsPskListener() override;

    std::expected<Listening, std::string> listen(std::uint16_t port, PreSharedKeys keys,
                                                 Events events, bool loopbackOnly) override;
    void cancel(ListenerId listener) override;
    void sendAndClose(ConnectionId connection, std::string bytes) override;
    void close(ConnectionId connection) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumora::platform
