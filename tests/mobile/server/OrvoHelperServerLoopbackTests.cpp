#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "mobile/server/OrvoHelperServer.h"
#include "platform/Log.h"
#include "support/LoopbackHelperServer.h"
#include "support/ManualRunLoop.h"
#include "support/TestClock.h"
#include "support/TlsPskTestClient.h"

namespace lumora {
namespace {

using testing::exchangeOverTlsPsk;
using testing::exchangeWithOpenSslClient;
using Clock = std::chrono::steady_clock;

using testing::kLoopbackPairingKey;
constexpr const char* kBusy = "This computer is busy with other requests. Try again in a moment.";

std::string messageOf(const std::string& reply) {
    if (reply.empty()) {
        return {};
    }
    const auto decoded = decodeHelperResponse(reply.substr(0, reply.find('\n')));
    return decoded ? decoded->message : "undecodable: " + reply;
}

// The server over real TLS on a loopback port, its queue pumped by the test thread while a
// client runs on another.
class OrvoHelperServerLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<OrvoHelperServer>(
            transport_.environment(loop_, clock_),
            OrvoHelperServer::Credentials{{"PHONE-1", "phone token"}});
        server_->setCommandHandler([this](const OrvoHelperRequest& request, auto reply) {
            ++handled_;
            reply(answer_(request));
        });
        server_->start();
        loop_.runUntilIdle();
        ASSERT_TRUE(server_->listeningPort().has_value());
    }

    std::string requestLine(const std::string& deviceID, const std::string& token) {
        return *encodeHelperRequest(OrvoHelperRequest{
                   .requestID = Uuid::random(),
                   .issuedAt = clock_.now(),
                   .command = OrvoHelperCommand::snapshot,
                   .clientDevice = OrvoHelperClientDevice{deviceID, "Phone", "iPhone", token}}) +
               "\n";
    }

    // One turn of the strip's run loop.
    void turn() {
        loop_.runUntilIdle();
        mostBuffered_ = std::max(mostBuffered_, server_->bufferedRequestBytes());
    }

    // Turns the loop until every client has finished.
    void pumpUntilReady(std::vector<std::future<std::string>>& clients) {
        for (auto& client : clients) {
            while (client.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
                turn();
            }
        }
        turn();
    }

    // Runs the client while pumping the server's queue; returns the reply's message or "".
    template <typename Client>
    std::string pumped(Client client) {
        std::vector<std::future<std::string>> clients;
        clients.push_back(std::async(std::launch::async, client));
        pumpUntilReady(clients);
        return messageOf(clients[0].get());
    }

    // A line sent as it is over the device's key; returns the reply's message or "".
    std::string sentRaw(std::string line, const std::string& source = {}) {
        const auto port = *server_->listeningPort();
        return pumped([=] {
            return exchangeOverTlsPsk(
                       port, line,
                       {.identity = "PHONE-1", .key = "phone token", .sourceAddress = source})
                .reply;
        });
    }

    std::string viaOpenSsl(const std::string& identity, const std::string& key) {
        const auto port = *server_->listeningPort();
        const auto line = requestLine(identity, key);
        return pumped([=] { return exchangeWithOpenSslClient(port, line, identity, key); });
    }

    std::string viaTestClient(const std::string& identity, const std::string& key) {
        const auto port = *server_->listeningPort();
        const auto line = requestLine(identity, key);
        return pumped([=] {
            return exchangeOverTlsPsk(port, line, {.identity = identity, .key = key}).reply;
        });
    }

    void changeCredentials(OrvoHelperServer::Credentials credentials) {
        server_->updateAuthorizedCredentials(std::move(credentials));
        loop_.runUntilIdle();
        loop_.advance(OrvoHelperServer::kListenerRestartDelay);
        ASSERT_TRUE(server_->listeningPort().has_value());
    }

    static constexpr const char* kPairingKey = kLoopbackPairingKey;
    std::function<OrvoHelperResponse(const OrvoHelperRequest&)> answer_ =
        [](const OrvoHelperRequest& request) {
            return OrvoHelperResponse{.requestID = request.requestID,
                                      .success = true,
                                      .message = "hello " + request.clientDevice->name};
        };
    int handled_ = 0;
    std::size_t mostBuffered_ = 0;
    platform::TestClock clock_;
    platform::ManualRunLoop loop_{clock_};
    testing::LoopbackHelperServer transport_;
    std::unique_ptr<OrvoHelperServer> server_;
};

TEST_F(OrvoHelperServerLoopbackTest, PairingAndDeviceKeysWorkAndANewKeyReplacesTheOld) {
    EXPECT_EQ(viaOpenSsl("ihallk-dxygtiz-a9", kPairingKey), "hello Phone");
    EXPECT_EQ(viaTestClient("PHONE-1", "phone token"), "hello Phone");
    EXPECT_EQ(viaOpenSsl("PHONE-1", "wrong token"), "");
    EXPECT_EQ(viaOpenSsl("TABLET-1", "tablet token"), "");

    // Approved with a new token: after the restart the new key works and the old one fails.
    changeCredentials({{"PHONE-1", "new phone token"}, {"TABLET-1", "tablet token"}});
    EXPECT_EQ(viaOpenSsl("PHONE-1", "new phone token"), "hello Phone");
    EXPECT_EQ(viaTestClient("TABLET-1", "tablet token"), "hello Phone");
    EXPECT_EQ(viaOpenSsl("PHONE-1", "phone token"), "");

    // Forgotten: its key fails, the pairing key still works.
    changeCredentials({{"PHONE-1", "new phone token"}});
    EXPECT_EQ(viaOpenSsl("TABLET-1", "tablet token"), "");
    EXPECT_EQ(viaTestClient("ihallk-dxygtiz-a9", kPairingKey), "hello Phone");
}

TEST_F(OrvoHelperServerLoopbackTest, OtherCiphersAndVersionsAreRefused) {
    for (const auto* arguments : {"-tls1_2 -cipher PSK-AES256-GCM-SHA384", "-tls1_3",
                                  "-tls1_2 -cipher DHE-PSK-CHACHA20-POLY1305"}) {
        const auto port = *server_->listeningPort();
        const auto line = requestLine("PHONE-1", "phone token");
        EXPECT_EQ(pumped([=] {
                      return exchangeWithOpenSslClient(port, line, "PHONE-1", "phone token",
                                                       arguments);
                  }),
                  "")
            << arguments;
    }
}

TEST_F(OrvoHelperServerLoopbackTest, AWrongTokenNeverReplacesTheAnswerStoredForTheRealDevice) {
    // As the dispatch does: a device whose token is not the approved one is refused.
    answer_ = [](const OrvoHelperRequest& request) {
        const bool approved = request.clientDevice->authorizationToken == "phone token";
        return OrvoHelperResponse{.requestID = request.requestID,
                                  .success = approved,
                                  .message = approved ? "ran" : "not approved"};
    };
    const auto port = *server_->listeningPort();
    const OrvoHelperRequest request{
        .requestID = Uuid::random(),
        .issuedAt = clock_.now(),
        .command = OrvoHelperCommand::snapshot,
        .clientDevice = OrvoHelperClientDevice{"PHONE-1", "Phone", "iPhone", "phone token"}};
    auto impostor = request;
    impostor.clientDevice->authorizationToken = "guessed token";
    const auto send = [&](const OrvoHelperRequest& what, const std::string& identity,
                          const std::string& key) {
        const auto line = *encodeHelperRequest(what) + "\n";
        return pumped([=] {
            return exchangeOverTlsPsk(port, line, {.identity = identity, .key = key}).reply;
        });
    };

    EXPECT_EQ(send(request, "PHONE-1", "phone token"), "ran");
    // Anyone holding the pairing key can send the device's ID with the same request ID.
    EXPECT_EQ(send(impostor, "ihallk-dxygtiz-a9", kPairingKey), "not approved");
    EXPECT_EQ(handled_, 2);
    // The real device's resend is answered from the store; its command does not run again.
    EXPECT_EQ(send(request, "PHONE-1", "phone token"), "ran");
    EXPECT_EQ(handled_, 2);
}

TEST_F(OrvoHelperServerLoopbackTest, HostileValuesAreRefusedBeforeTheHandler) {
    const std::string line = requestLine("PHONE-1", "phone token");
    const std::string body = line.substr(0, line.size() - 2);  // without "}\n"
    std::string escapedID = line;
    escapedID.replace(escapedID.find("\"PHONE-1\""), 9, R"("PHONE\u0000-1")");
    std::string farPast = line;
    const auto issuedAt = farPast.find("\"issuedAt\":");
    farPast.replace(issuedAt, farPast.find_first_of(",}", issuedAt) - issuedAt,
                    "\"issuedAt\":-10000000000");

    EXPECT_EQ(sentRaw(body + R"(,"setSlot":-9223372036854775809})" + "\n"),
              "Malformed helper request");
    EXPECT_EQ(sentRaw(escapedID), "Malformed helper request");
    EXPECT_EQ(sentRaw(farPast),
              "This device request expired. Check the device clock and try again.");
    EXPECT_EQ(handled_, 0);
}

// Plain TCP connections that never begin a handshake, closed when it goes.
struct PlainConnections {
    ~PlainConnections() {
        for (const int socket : sockets) {
            if (socket >= 0) {
                ::close(socket);
            }
        }
    }
    // `perAddress` connections from each of 127.0.0.<first> to 127.0.0.<last>.
    void open(std::uint16_t port, int first, int last, std::size_t perAddress) {
        for (int host = first; host <= last; ++host) {
            for (std::size_t index = 0; index < perAddress; ++index) {
                sockets.push_back(
                    testing::connectLoopback(port, "127.0.0." + std::to_string(host)));
            }
        }
    }
    std::vector<int> sockets;
};

TEST_F(OrvoHelperServerLoopbackTest, APhoneIsServedWhileConnectionsWithoutKeysHoldEveryPlace) {
    const auto port = *server_->listeningPort();
    // Eight addresses at their own cap fill the server's.
    constexpr std::size_t kAddresses =
        OrvoHelperServer::kTransportConnectionLimit / OrvoHelperServer::kConnectionsPerPeer;
    static_assert(kAddresses == 8);
    PlainConnections flood;
    flood.open(port, 2, 1 + kAddresses, OrvoHelperServer::kConnectionsPerPeer);

    // The phone's connection is accepted behind them, and the flood comes again while the
    // phone's handshake has not begun: none of them closes it.
    const int phone = testing::connectLoopback(port, "127.0.0.10");
    ASSERT_GE(phone, 0);
    flood.open(port, 2, 1 + kAddresses, OrvoHelperServer::kConnectionsPerPeer);
    const auto line = requestLine("PHONE-1", "phone token");
    EXPECT_EQ(pumped([=] {
                  return testing::exchangeOverTlsPskOn(
                             phone, line, {.identity = "PHONE-1", .key = "phone token"})
                      .reply;
              }),
              "hello Phone");
}

// Holders of the pairing key (every copy of the apps carries it) that finish their handshake and
// start a request line without ending it.
struct UnfinishedRequests {
    // `perAddress` connections from each of 127.0.0.<first> to 127.0.0.<last>.
    void open(std::uint16_t port, int first, int last, std::size_t perAddress) {
        for (int host = first; host <= last; ++host) {
            for (std::size_t index = 0; index < perAddress; ++index) {
                held.push_back(std::make_unique<testing::UnfinishedTlsPskRequest>(
                    port, R"({"requestID":")",
                    testing::TlsPskClientOptions{
                        .identity = "ihallk-dxygtiz-a9",
                        .key = kLoopbackPairingKey,
                        .sourceAddress = "127.0.0." + std::to_string(host)}));
            }
        }
    }
    std::size_t closedByServer() {
        return std::ranges::count_if(held, [](auto& request) { return request->closedByServer(); });
    }
    std::vector<std::unique_ptr<testing::UnfinishedTlsPskRequest>> held;
};

TEST_F(OrvoHelperServerLoopbackTest,
       APhoneIsServedWhileHoldersOfThePairingKeyLeaveLinesUnfinished) {
    const auto port = *server_->listeningPort();
    const auto settle = [this](UnfinishedRequests& flood, std::size_t closed) {
        const auto giveUp = Clock::now() + std::chrono::seconds(30);
        while (flood.closedByServer() < closed && Clock::now() < giveUp) {
            turn();
            std::this_thread::yield();
        }
        turn();
        return flood.closedByServer();
    };
    // Four addresses at their own cap fill the places past the handshake, eight the transport's;
    // the read deadline frees them all and they come straight back, more of them.
    for (const int addresses : {4, 8}) {
        const std::size_t total = addresses * OrvoHelperServer::kConnectionsPerPeer;
        const std::size_t beyond = total - std::min(total, OrvoHelperServer::kConnectionLimit);
        UnfinishedRequests flood;
        std::vector<std::future<std::string>> opening;
        opening.push_back(std::async(std::launch::async, [&] {
            flood.open(port, 2, 1 + addresses, OrvoHelperServer::kConnectionsPerPeer);
            return std::string();
        }));
        pumpUntilReady(opening);
        ASSERT_TRUE(std::ranges::all_of(flood.held, [](auto& request) {
            return request->handshakeDone();
        })) << addresses;
        EXPECT_EQ(settle(flood, beyond), beyond) << addresses << " addresses";

        EXPECT_EQ(sentRaw(requestLine("PHONE-1", "phone token"), "127.0.0.20"), "hello Phone")
            << addresses << " addresses";
        // One of the flood went for it.
        EXPECT_EQ(settle(flood, beyond + 1), beyond + 1) << addresses << " addresses";

        loop_.advance(OrvoHelperServer::kReadDeadline);
        EXPECT_EQ(settle(flood, total), total) << addresses << " addresses";
    }
    EXPECT_EQ(handled_, 2);
}

TEST_F(OrvoHelperServerLoopbackTest, AFloodOfLargeRequestsStaysBoundedWhileThePhoneIsServed) {
    log::setEchoToStandardOutput(false);
    const auto port = *server_->listeningPort();
    constexpr std::size_t kMiB = 1024 * 1024;

    // Lines that take long to decode (many numbers under a key nobody reads) are decoded off
    // the strip's run loop, which keeps turning, and apart from a phone's small request, which
    // is served meanwhile; so is a line of middling size.
    const auto padded = [this](std::size_t size) {
        std::string line = requestLine("PHONE-1", "phone token");
        line.resize(line.size() - 2);
        line += R"(,"extra":[0)";
        while (line.size() < size) {
            line += ",0";
        }
        return line + "]}\n";
    };
    const std::vector<std::string> lines{padded(kMiB), padded(kMiB),
                                         padded(OrvoHelperServer::kLargeRequestSize / 2),
                                         requestLine("PHONE-1", "phone token")};
    std::vector<std::future<std::string>> decoded;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        decoded.push_back(std::async(std::launch::async, [&lines, port, index] {
            return exchangeOverTlsPsk(port, lines[index],
                                      {.identity = "PHONE-1",
                                       .key = "phone token",
                                       .sourceAddress = "127.0.2." + std::to_string(index + 1)})
                .reply;
        }));
    }
    pumpUntilReady(decoded);
    for (auto& reply : decoded) {
        EXPECT_EQ(messageOf(reply.get()), "hello Phone");
    }

    // A hundred senders of 4 MiB less one byte without a line end, ten from each address.
    const std::string flood(OrvoHelperServer::kRequestSizeLimit - 1, ' ');
    std::vector<std::future<std::string>> senders;
    for (int index = 0; index < 100; ++index) {
        senders.push_back(std::async(std::launch::async, [&flood, port, index] {
            return exchangeOverTlsPsk(
                       port, flood,
                       {.identity = "ihallk-dxygtiz-a9",
                        .key = kLoopbackPairingKey,
                        .sourceAddress = "127.0.1." + std::to_string(index / 10 + 1)})
                .reply;
        }));
    }
    const auto underWay = Clock::now() + std::chrono::seconds(30);
    while (mostBuffered_ < OrvoHelperServer::kBufferedBytesLimit / 2 && Clock::now() < underWay) {
        turn();
        std::this_thread::yield();
    }
    ASSERT_GE(mostBuffered_, OrvoHelperServer::kBufferedBytesLimit / 2) << "the flood arrived";

    // A well-behaved phone meanwhile, which asks again when it is told the Mac is busy (while
    // the flood still holds every place).
    const auto line = requestLine("PHONE-1", "phone token");
    std::string answer = kBusy;
    for (int attempt = 0; attempt < 100 && answer == kBusy; ++attempt) {
        answer = pumped([&line, port] {
            return exchangeOverTlsPsk(
                       port, line,
                       {.identity = "PHONE-1", .key = "phone token", .sourceAddress = "127.0.3.1"})
                .reply;
        });
    }
    EXPECT_EQ(answer, "hello Phone");

    // The senders not refused wait for an answer until their read deadline cuts them off.
    for (auto& sender : senders) {
        while (sender.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            loop_.advance(1);
            turn();
        }
        const auto message = messageOf(sender.get());
        EXPECT_TRUE(message.empty() || message == kBusy) << message;
    }
    // The reader gives a closed connection's buffer back on its own thread.
    const auto closing = Clock::now() + std::chrono::seconds(30);
    while (server_->bufferedRequestBytes() != 0 && Clock::now() < closing) {
        turn();
        std::this_thread::yield();
    }
    EXPECT_LE(mostBuffered_, 2 * OrvoHelperServer::kBufferedBytesLimit);
    EXPECT_EQ(server_->bufferedRequestBytes(), 0u) << "every buffer was given back";
}

// The network's side of the descriptor test, in a child process forked before the test starts
// any thread: its connections use its own descriptors, not the app's. It holds a flood of plain
// TCP connections (no handshake) and makes phone exchanges on command, answering on a pipe.
class LoopbackPeers {
public:
    LoopbackPeers() {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            run(toChild[0], fromChild[1]);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        commands_ = toChild[1];
        answers_ = fromChild[0];
    }

    ~LoopbackPeers() {
        if (pid_ > 0) {
            write("Q");
            ::close(commands_);
            ::waitpid(pid_, nullptr, 0);
            ::close(answers_);
        }
    }

    void floodFromOneAddress(std::uint16_t port, int count) {
        write("F" + bytesOf(port) + bytesOf(count));
    }
    // A phone at 127.0.0.<host> sends the line; the answer is whether it got "hello Phone".
    void phone(std::uint16_t port, int host, const std::string& line) {
        write("P" + bytesOf(port) + bytesOf(host) + bytesOf(static_cast<int>(line.size())) + line);
    }
    // The next answer if one has come.
    std::optional<char> answer() const {
        pollfd ready{answers_, POLLIN, 0};
        char byte = 0;
        if (::poll(&ready, 1, 1) == 1 && ::read(answers_, &byte, 1) == 1) {
            return byte;
        }
        return std::nullopt;
    }

private:
    template <typename T>
    static std::string bytesOf(T value) {
        return std::string(reinterpret_cast<const char*>(&value), sizeof value);
    }

    void write(const std::string& bytes) const {
        [[maybe_unused]] const auto written = ::write(commands_, bytes.data(), bytes.size());
    }

    [[noreturn]] static void run(int commands, int answers) {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        const auto readAll = [commands](void* into, std::size_t size) {
            auto* at = static_cast<char*>(into);
            while (size > 0) {
                const auto count = ::read(commands, at, size);
                if (count <= 0) {
                    ::_exit(0);
                }
                at += count;
                size -= static_cast<std::size_t>(count);
            }
        };
        std::vector<int> held;
        while (true) {
            char command = 0;
            readAll(&command, 1);
            std::uint16_t port = 0;
            readAll(&port, sizeof port);
            if (command == 'F') {
                int count = 0;
                readAll(&count, sizeof count);
                for (int index = 0; index < count; ++index) {
                    held.push_back(testing::connectLoopback(port));
                }
                [[maybe_unused]] const auto written = ::write(answers, "F", 1);
            } else if (command == 'P') {
                int host = 0;
                int size = 0;
                readAll(&host, sizeof host);
                readAll(&size, sizeof size);
                std::string line(static_cast<std::size_t>(size), '\0');
                readAll(line.data(), line.size());
                const auto reply =
                    exchangeOverTlsPsk(port, line,
                                       {.identity = "PHONE-1",
                                        .key = "phone token",
                                        .sourceAddress = "127.0.0." + std::to_string(host)});
                const char served = messageOf(reply.reply) == "hello Phone" ? '1' : '0';
                [[maybe_unused]] const auto written = ::write(answers, &served, 1);
            } else {
                ::_exit(0);
            }
        }
    }

    pid_t pid_ = -1;
    int commands_ = -1;
    int answers_ = -1;
};

// Lowers the process's descriptor limit for as long as it lives.
class LoweredDescriptorLimit {
public:
    explicit LoweredDescriptorLimit(rlim_t soft) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~LoweredDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    LoweredDescriptorLimit(const LoweredDescriptorLimit&) = delete;
    LoweredDescriptorLimit& operator=(const LoweredDescriptorLimit&) = delete;

private:
    rlimit saved_{};
};

// Opens /dev/null up to `count` times, or until descriptors run out; closes them all on going.
struct OpenFiles {
    explicit OpenFiles(std::size_t count) {
        for (std::size_t index = 0; index < count; ++index) {
            const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (descriptor < 0) {
                break;
            }
            descriptors.push_back(descriptor);
        }
    }
    ~OpenFiles() {
        for (const int descriptor : descriptors) {
            ::close(descriptor);
        }
    }
    OpenFiles(const OpenFiles&) = delete;
    OpenFiles& operator=(const OpenFiles&) = delete;

    std::vector<int> descriptors;
};

TEST(OrvoHelperServerDescriptors, AFloodWithoutKeysLeavesDescriptorsForTheAppAndThePhone) {
    LoopbackPeers peers;
    log::setEchoToStandardOutput(false);
    log::clearForTests();
    const LoweredDescriptorLimit limit(128);

    platform::TestClock clock;
    platform::ManualRunLoop loop{clock};
    testing::LoopbackHelperServer transport;
    OrvoHelperServer server(transport.environment(loop, clock), {{"PHONE-1", "phone token"}});
    server.setCommandHandler([](const OrvoHelperRequest& request, auto reply) {
        reply(OrvoHelperResponse{
            .requestID = request.requestID, .success = true, .message = "hello Phone"});
    });
    server.start();
    loop.runUntilIdle();
    ASSERT_TRUE(server.listeningPort());
    const auto port = *server.listeningPort();
    const auto line =
        *encodeHelperRequest(OrvoHelperRequest{
            .requestID = Uuid::random(),
            .issuedAt = clock.now(),
            .command = OrvoHelperCommand::snapshot,
            .clientDevice = OrvoHelperClientDevice{"PHONE-1", "Phone", "iPhone", "phone token"}}) +
        "\n";
    const auto awaitAnswer = [&] {
        const auto giveUp = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < giveUp) {
            loop.runUntilIdle();
            if (const auto answer = peers.answer()) {
                return *answer;
            }
        }
        return '?';
    };

    // More plain connections than the app has descriptors, all from one address.
    peers.floodFromOneAddress(port, 600);
    EXPECT_EQ(awaitAnswer(), 'F');
    peers.phone(port, 2, line);
    EXPECT_EQ(awaitAnswer(), '1') << "a phone at another address is served";
    EXPECT_EQ(OpenFiles(32).descriptors.size(), 32u) << "the rest of the app keeps descriptors";

    // Out of descriptors (the app used them up): the listener rests and says so once, then
    // takes the waiting phone once descriptors are free again.
    const auto shortage = [] {
        return std::ranges::count_if(log::recentEntries(), [](const auto& entry) {
            return entry.text.starts_with("Lumora helper ran out of file descriptors");
        });
    };
    {
        const OpenFiles all(1024);
        peers.phone(port, 3, line);
        const auto giveUp = Clock::now() + std::chrono::seconds(30);
        while (shortage() == 0 && Clock::now() < giveUp) {
            loop.runUntilIdle();
            std::this_thread::yield();
        }
        ASSERT_EQ(shortage(), 1);
    }
    EXPECT_EQ(awaitAnswer(), '1');
    EXPECT_EQ(shortage(), 1);
    log::setEchoToStandardOutput(true);
}

}  // namespace
}  // namespace lumora
