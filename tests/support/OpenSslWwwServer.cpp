/*
 * Starts an openssl s_server child process, learns its port by reading its standard output through
 * a pipe, and hands process and pipe to an object that ends both on destruction. A start that
 * yields no port cleans up after itself and returns null.
 */
#include "support/OpenSslWwwServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <string_view>

#include "support/TlsPskTestClient.h"

namespace lumora::testing {

namespace {

// Long enough for a start on a loaded machine; it only bounds a server that hangs silently.
constexpr int kStartTimeoutMilliseconds = 20'000;

// The port of the "ACCEPT 127.0.0.1:<port>" line that s_server prints once it listens.
std::uint16_t acceptedPort(std::string_view output) {
    const auto line = output.find("ACCEPT ");
    if (line == std::string_view::npos) {
        return 0;
    }
    // Output can arrive in pieces, so a line without its newline counts as not yet printed;
    // otherwise a port cut off after two digits would be taken as the whole number.
    const auto lineEnd = output.find('\n', line);
    if (lineEnd == std::string_view::npos) {
        return 0;
    }
    const auto colon = output.rfind(':', lineEnd);
    std::uint16_t port = 0;
    // The search runs backwards from the line's end, so a colon found before the line belongs to
    // earlier output.
    if (colon == std::string_view::npos || colon < line) {
        return 0;
    }
    std::from_chars(output.data() + colon + 1, output.data() + lineEnd, port);
    return port;
}

void stop(pid_t process) {
    // Waiting after the signal reaps the child, which would otherwise remain as a zombie; the call
    // blocks until the process has ended.
    kill(process, SIGTERM);
    waitpid(process, nullptr, 0);
}

}  // namespace

std::unique_ptr<OpenSslWwwServer> OpenSslWwwServer::start(const std::filesystem::path& folder,
                                                          const std::string& identity,
                                                          const std::string& key) {
    int output[2];
    // Both ends close on exec, but the copy dup2 makes as standard output does not inherit that
    // flag, so the server keeps just that one.
    if (pipe2(output, O_CLOEXEC) != 0) {
        return nullptr;
    }
    const auto keyText = hexKey(key);
    const pid_t process = fork();
    if (process < 0) {
        ::close(output[0]);
        ::close(output[1]);
        return nullptr;
    }
    if (process == 0) {
        // Standard output carries only the ACCEPT line; each request's line goes to stderr.
        if (chdir(folder.c_str()) != 0 || dup2(output[1], STDOUT_FILENO) < 0) {
            // _exit skips the exit handlers and stream buffers the child copied from the test
            // process.
            _exit(127);
        }
        if (!freopen("/dev/null", "w", stderr)) {
            _exit(127);
        }
        execlp("openssl", "openssl", "s_server", "-accept", "127.0.0.1:0", "-nocert",
               "-psk_identity", identity.c_str(), "-psk", keyText.c_str(), "-tls1_2", "-cipher",
               "ECDHE-PSK-CHACHA20-POLY1305", "-no_ticket", "-WWW", static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(output[1]);
    std::string printed;
    std::uint16_t port = 0;
    pollfd readable{output[0], POLLIN, 0};
    // The parent's write end is closed by now, so a child that dies gives end of file and ends the
    // loop at once. The timeout applies to each wait, not to the whole start.
    while (port == 0 && ::poll(&readable, 1, kStartTimeoutMilliseconds) > 0) {
        char buffer[256];
        const auto count = ::read(output[0], buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        printed.append(buffer, static_cast<std::size_t>(count));
        port = acceptedPort(printed);
    }
    if (port == 0) {
        stop(process);
        ::close(output[0]);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<OpenSslWwwServer>(new OpenSslWwwServer(process, output[0], port));
}

OpenSslWwwServer::~OpenSslWwwServer() {
    stop(process_);
    ::close(output_);
}

}  // namespace lumora::testing
