/*
 * Talks to a TLS pre-shared-key server on the loopback address in three ways: a complete request
 * and reply through the OpenSSL library, a connection held open after its bytes are sent, and the
 * openssl command-line client. The library clients attach the caller's options to the SSL object
 * before the handshake, because the key callback receives nothing else that leads to them.
 * Connection and handshake failures show in the results, as a socket of -1, a handshake flag left
 * false or an empty reply.
 */
#include "support/TlsPskTestClient.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace lumora::testing {

namespace {

// Returns the pointer stored with SSL_set_app_data. The SSL object does not own it, so the options
// must outlive the handshake.
const TlsPskClientOptions* currentOptions(SSL* ssl) {
    return static_cast<const TlsPskClientOptions*>(SSL_get_app_data(ssl));
}

// OpenSSL calls this during the handshake to fill both buffers. The result is the key length in
// bytes, and 0 makes the handshake fail.
unsigned int clientKey(SSL* ssl, const char*, char* identity, unsigned int maxIdentity,
                       unsigned char* key, unsigned int maxKey) {
    const auto* options = currentOptions(ssl);
    // The identity needs room for its terminating zero; the key is raw bytes and has none.
    if (options->identity.size() + 1 > maxIdentity || options->key.size() > maxKey) {
        return 0;
    }
    std::memcpy(identity, options->identity.c_str(), options->identity.size() + 1);
    std::memcpy(key, options->key.data(), options->key.size());
    return static_cast<unsigned int>(options->key.size());
}

}  // namespace

int connectLoopback(std::uint16_t port, const std::string& sourceAddress) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Ten seconds for each blocking call, not for a whole exchange. Set before connecting because
    // on Linux the send timeout bounds connect as well.
    timeval timeout{10, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // Binding before connecting fixes the address the server sees; the port stays 0, so the system
    // picks one.
    if (!sourceAddress.empty()) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr);
        if (::bind(socket, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            ::close(socket);
            return -1;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

std::string hexKey(const std::string& key) {
    std::string hex;
    for (const unsigned char byte : key) {
        // Padding keeps two digits per byte: the bytes 0x0a 0xff become "0aff".
        hex += fmt::format("{:02x}", byte);
    }
    return hex;
}

bool canConnectLoopback(std::uint16_t port) {
    const int socket = connectLoopback(port);
    if (socket < 0) {
        return false;
    }
    // A port in the ephemeral range that nobody listens on can still "accept": the system may
    // give the connecting socket that very port, and the connection opens onto itself.
    sockaddr_in local{};
    socklen_t length = sizeof local;
    // For port 40000, a local port of 40000 means both ends are this one socket.
    const bool toItself =
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
        ntohs(local.sin_port) == port;
    ::close(socket);
    return !toItself;
}

TlsPskExchange exchangeOverTlsPsk(std::uint16_t port, const std::string& request,
                                  const TlsPskClientOptions& options) {
    const int socket = connectLoopback(port, options.sourceAddress);
    if (socket < 0) {
        // Reads as a failed handshake with an empty reply.
        return {};
    }
    return exchangeOverTlsPskOn(socket, request, options);
}

TlsPskExchange exchangeOverTlsPskOn(int socket, const std::string& request,
                                    const TlsPskClientOptions& options) {
    // A server that refuses a request before it is all sent closes under the write; the error
    // comes back from the write instead of a SIGPIPE that would end the test process.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    TlsPskExchange exchange;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()),
                                                              SSL_CTX_free);
    // The cipher list does not govern TLS 1.3 suites, so both limits are pinned to 1.2 for
    // options.cipher to decide the negotiation.
    SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(context.get(), TLS1_2_VERSION);
    SSL_CTX_set_cipher_list(context.get(), options.cipher.c_str());
    SSL_CTX_set_psk_client_callback(context.get(), clientKey);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context.get()), SSL_free);
    SSL_set_app_data(ssl.get(), const_cast<TlsPskClientOptions*>(&options));
    // SSL_set_fd leaves ownership of the socket here: freeing the SSL object does not close it, so
    // each path below does.
    SSL_set_fd(ssl.get(), socket);
    if (SSL_connect(ssl.get()) == 1) {
        exchange.handshakeDone = true;
        if (!request.empty()) {
            SSL_write(ssl.get(), request.data(), static_cast<int>(request.size()));
        }
        // The server sees the end of input without a TLS close message, while the reply can still
        // be read.
        if (options.closeWriteSide) {
            ::shutdown(socket, SHUT_WR);
        }
        if (options.abandonAfterSending) {
            // Lingering enabled with a time of zero makes close send a reset instead of an orderly
            // end. The early return keeps the socket from being closed twice.
            const linger reset{1, 0};
            ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::close(socket);
            return exchange;
        }
        std::array<char, 16384> buffer{};
        int count = 0;
        // An orderly close, an error and a timeout all end the loop, and what arrived before is
        // kept.
        while ((count = SSL_read(ssl.get(), buffer.data(), buffer.size())) > 0) {
            exchange.reply.append(buffer.data(), count);
        }
    }
    ::close(socket);
    return exchange;
}

UnfinishedTlsPskRequest::UnfinishedTlsPskRequest(std::uint16_t port, const std::string& bytes,
                                                 const TlsPskClientOptions& options)
    : socket_(connectLoopback(port, options.sourceAddress)),
      context_(SSL_CTX_new(TLS_client_method()), SSL_CTX_free),
      ssl_(nullptr, SSL_free) {
    // Marking it closed lets closedByServer() answer without touching the invalid socket.
    if (socket_ < 0) {
        closed_ = true;
        return;
    }
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    SSL_CTX_set_min_proto_version(context_.get(), TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(context_.get(), TLS1_2_VERSION);
    SSL_CTX_set_cipher_list(context_.get(), options.cipher.c_str());
    SSL_CTX_set_psk_client_callback(context_.get(), clientKey);
    ssl_.reset(SSL_new(context_.get()));
    // The callback reads the options during the handshake only, while they are still alive.
    SSL_set_app_data(ssl_.get(), const_cast<TlsPskClientOptions*>(&options));
    SSL_set_fd(ssl_.get(), socket_);
    handshakeDone_ = SSL_connect(ssl_.get()) == 1;
    // The caller's options may be gone once the constructor returns, so no pointer to them is
    // kept.
    SSL_set_app_data(ssl_.get(), nullptr);
    if (handshakeDone_ && !bytes.empty()) {
        SSL_write(ssl_.get(), bytes.data(), static_cast<int>(bytes.size()));
    }
}

UnfinishedTlsPskRequest::~UnfinishedTlsPskRequest() {
    // Freeing the SSL object sends no TLS close message; the server sees only the TCP connection
    // end.
    ssl_.reset();
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

// Reads the raw socket beneath TLS, so the bytes dropped are still encrypted and ssl_ cannot be
// used for reading afterwards. Once true, the answer stays true.
bool UnfinishedTlsPskRequest::closedByServer() {
    std::array<char, 4096> buffer{};
    while (!closed_) {
        const auto count = ::recv(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        // Nothing is waiting and the connection is still open.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        // 0 is an orderly close and a remaining negative count an error such as a reset; a
        // positive count loops to drain more.
        closed_ = count <= 0;
    }
    return closed_;
}

// Non-empty extraArguments replace the default protocol and cipher options rather than adding to
// them.
std::string exchangeWithOpenSslClient(std::uint16_t port, const std::string& request,
                                      const std::string& identity, const std::string& key,
                                      const std::string& extraArguments) {
    // popen gives a one-way pipe, used here for the output, so the request goes in through a file.
    // mkstemp fills in the X characters and creates it.
    char requestFile[] = "/tmp/lumora-s-client-XXXXXX";
    const int descriptor = ::mkstemp(requestFile);
    [[maybe_unused]] const auto written = ::write(descriptor, request.data(), request.size());
    ::close(descriptor);
    // -ign_eof keeps the connection open after the request so the reply can arrive; the server
    // closes it once it has answered.
    const std::string command = fmt::format(
        "timeout 20 openssl s_client -connect 127.0.0.1:{} -quiet -ign_eof -no_ticket "
        "-psk_identity '{}' -psk {} {} < {} 2>/dev/null",
        port, identity, hexKey(key),
        extraArguments.empty() ? "-tls1_2 -cipher ECDHE-PSK-CHACHA20-POLY1305" : extraArguments,
        requestFile);
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t count = 0;
        // Reads until the client closes its output; the request file is removed only after pclose
        // has waited for the command to end.
        while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            output.append(buffer.data(), count);
        }
        ::pclose(pipe);
    }
    ::unlink(requestFile);
    return output;
}

}  // namespace lumora::testing
