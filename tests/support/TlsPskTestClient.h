#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct ssl_ctx_st;
struct ssl_st;

namespace lumora::testing {

// A blocking TLS 1.2 PSK client for loopback tests: connects, sends, optionally closes its
// write side, and reads until the server closes. Every step is bounded by a socket timeout so a
// broken server fails the test instead of hanging it. The calling thread keeps SIGPIPE blocked.
struct TlsPskClientOptions {
    std::string identity;
    std::string key;
    std::string cipher = "ECDHE-PSK-CHACHA20-POLY1305";
    // Closes the TCP write side after sending, without a TLS close.
    bool closeWriteSide = false;
    // Resets the connection right after sending, without waiting for the reply.
    bool abandonAfterSending = false;
    // The loopback address the client connects from ("127.0.0.2"); empty: the system's choice
    // (127.0.0.1). Peers at different addresses count apart against the per-address cap.
    std::string sourceAddress;
};

struct TlsPskExchange {
    bool handshakeDone = false;
    std::string reply;
};

// True when a plain TCP connection to the loopback port is accepted.
bool canConnectLoopback(std::uint16_t port);

// A plain TCP connection to the loopback port, from `sourceAddress` when one is given; the
// socket, or -1. Bounded by the same socket timeouts as the exchanges.
int connectLoopback(std::uint16_t port, const std::string& sourceAddress = {});

TlsPskExchange exchangeOverTlsPsk(std::uint16_t port, const std::string& request,
                                  const TlsPskClientOptions& options);
// The same exchange over a TCP connection made earlier (connectLoopback), which it closes: the
// server may have accepted it long before the handshake begins.
TlsPskExchange exchangeOverTlsPskOn(int socket, const std::string& request,
                                    const TlsPskClientOptions& options);

// A connection that finishes its handshake and sends the bytes, then holds on without reading,
// as a peer that never ends its request line does; closed when it goes.
class UnfinishedTlsPskRequest {
public:
    UnfinishedTlsPskRequest(std::uint16_t port, const std::string& bytes,
                            const TlsPskClientOptions& options);
    ~UnfinishedTlsPskRequest();
    UnfinishedTlsPskRequest(const UnfinishedTlsPskRequest&) = delete;
    UnfinishedTlsPskRequest& operator=(const UnfinishedTlsPskRequest&) = delete;

    bool handshakeDone() const { return handshakeDone_; }
    // Whether the server has closed the connection (or it never opened); what the server sent
    // before closing is read and dropped. Does not wait.
    bool closedByServer();

private:
    int socket_ = -1;
    std::unique_ptr<ssl_ctx_st, void (*)(ssl_ctx_st*)> context_;
    std::unique_ptr<ssl_st, void (*)(ssl_st*)> ssl_;
    bool handshakeDone_ = false;
    bool closed_ = false;
};

// The key as openssl's -psk option takes it: hexadecimal digits.
std::string hexKey(const std::string& key);

// Runs `openssl s_client` with a hexadecimal key, feeding it the request; returns what it
// printed on standard output (the server's reply, nothing on a failed handshake).
std::string exchangeWithOpenSslClient(std::uint16_t port, const std::string& request,
                                      const std::string& identity, const std::string& key,
                                      const std::string& extraArguments = {});

}  // namespace lumora::testing
