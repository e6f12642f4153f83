#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace lumora::testing {

// `openssl s_server -WWW` serving the files of one folder over TLS 1.2 with one pre-shared key
// and the cipher ECDHE-PSK-CHACHA20-POLY1305, on a loopback port the system chooses: the
// baseline the helper server is measured against. Stopped by its own process ID.
class OpenSslWwwServer {
public:
    // Returns once the server listens, with the port it reported; none when it ended (or said
    // nothing) before listening.
    static std::unique_ptr<OpenSslWwwServer> start(const std::filesystem::path& folder,
                                                   const std::string& identity,
                                                   const std::string& key);
    ~OpenSslWwwServer();
    OpenSslWwwServer(const OpenSslWwwServer&) = delete;
    OpenSslWwwServer& operator=(const OpenSslWwwServer&) = delete;

    std::uint16_t port() const { return port_; }

private:
    OpenSslWwwServer(pid_t process, int output, std::uint16_t port)
        : process_(process), output_(output), port_(port) {}

    pid_t process_ = -1;
    // Kept open: a server that writes to a closed pipe would die of SIGPIPE.
    int output_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace lumora::testing
