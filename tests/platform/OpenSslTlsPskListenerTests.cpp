#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/OpenSslTlsPskListener.h"
#include "support/TlsPskTestClient.h"

namespace lumora::platform {
namespace {

using testing::exchangeOverTlsPsk;
using testing::exchangeWithOpenSslClient;
using testing::TlsPskClientOptions;

// Answers every request line with "reply to <line>" from the test thread, the way the server
// answers from its queue: the listener's events only hand the bytes over.
class LoopbackResponder {
public:
    explicit LoopbackResponder(TlsPskListener& listener) : listener_(listener) {}

    TlsPskListener::Events events() {
        return {
            .accepted =
                [this](auto id, const std::string& peer) {
                    record(
                        [&] {
                            ++accepted_;
                            lastAccepted_ = id;
                            peers_[id] = peer;
                        },
                        id);
                },
            .received = [this](auto id,
                               std::string bytes) { record([&] { buffers_[id] += bytes; }, id); },
            .ended = [this](auto id) { record([&] { ended_.insert(id); }, id); },
            .failed = {}};
    }

    // Waits (bounded) for a whole line or the end of a connection and answers it.
    void answerOne() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(15), [&] { return readyConnection() != 0; });
        const auto id = readyConnection();
        if (id == 0) {
            return;
        }
        auto line = buffers_[id];
        line = line.substr(0, line.find('\n'));
        answered_.insert(id);
        lastRequest_ = line;
        listener_.sendAndClose(id, "reply to " + line + "\n");
    }

    void waitForAccepted(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(15), [&] { return accepted_ >= count; });
    }
    // Waits (bounded) until a whole line or the end of a connection waits for an answer.
    void waitForRequest() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(15), [&] { return readyConnection() != 0; });
    }
    void waitForEnded(TlsPskListener::ConnectionId id) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(15), [&] { return ended_.contains(id); });
    }
    bool ended(TlsPskListener::ConnectionId id) {
        std::lock_guard lock(mutex_);
        return ended_.contains(id);
    }
    int accepted() {
        std::lock_guard lock(mutex_);
        return accepted_;
    }
    TlsPskListener::ConnectionId lastAccepted() {
        std::lock_guard lock(mutex_);
        return lastAccepted_;
    }
    std::string peerOf(TlsPskListener::ConnectionId id) {
        std::lock_guard lock(mutex_);
        return peers_[id];
    }
    std::string lastRequest() {
        std::lock_guard lock(mutex_);
        return lastRequest_;
    }

private:
    void record(const std::function<void()>& change, TlsPskListener::ConnectionId) {
        std::lock_guard lock(mutex_);
        change();
        changed_.notify_all();
    }
    TlsPskListener::ConnectionId readyConnection() const {
        for (const auto& [id, bytes] : buffers_) {
            if (!answered_.contains(id) &&
                (bytes.find('\n') != std::string::npos || ended_.contains(id))) {
                return id;
            }
        }
        return 0;
    }

    TlsPskListener& listener_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int accepted_ = 0;
    TlsPskListener::ConnectionId lastAccepted_ = 0;
    std::map<TlsPskListener::ConnectionId, std::string> peers_;
    std::map<TlsPskListener::ConnectionId, std::string> buffers_;
    std::set<TlsPskListener::ConnectionId> ended_;
    std::set<TlsPskListener::ConnectionId> answered_;
    std::string lastRequest_;
};

class OpenSslTlsPskListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto listening = listener_.listen(0, keys_, responder_.events(), {.loopbackOnly = true});
        ASSERT_TRUE(listening.has_value()) << listening.error();
        port_ = listening->port;
        listenerId_ = listening->listener;
    }

    // Runs the client on its own thread while the test thread answers.
    template <typename Client>
    auto exchange(Client client) {
        auto result = std::async(std::launch::async, client);
        responder_.answerOne();
        return result.get();
    }

    OpenSslTlsPskListener listener_;
    LoopbackResponder responder_{listener_};
    PreSharedKeys keys_{{"pairing-identity", "Pairing+Key/Of44CharactersInBase64Alphabet=="},
                        {"DEVICE-1", "device one token"},
                        {"", "no identity"},
                        {"DEVICE-EMPTY", ""},
                        {std::string(300, 'x'), "identity longer than TLS allows"}};
    std::uint16_t port_ = 0;
    TlsPskListener::ListenerId listenerId_ = 0;
};

TEST_F(OpenSslTlsPskListenerTest, OpenSslClientWithEachKeyGetsTheReply) {
    for (const auto& [identity, key] :
         {std::pair{"pairing-identity", "Pairing+Key/Of44CharactersInBase64Alphabet=="},
          std::pair{"DEVICE-1", "device one token"}}) {
        const auto reply =
            exchange([&] { return exchangeWithOpenSslClient(port_, "hello\n", identity, key); });
        EXPECT_EQ(reply, "reply to hello\n") << identity;
    }
}

TEST_F(OpenSslTlsPskListenerTest, WrongKeysCiphersAndVersionsAreRefusedAtTheHandshake) {
    struct Case {
        const char* what;
        std::string identity;
        std::string key;
        std::string arguments;
    };
    const Case cases[] = {
        {"wrong key", "DEVICE-1", "another token", ""},
        {"unknown identity", "DEVICE-2", "device one token", ""},
        {"empty key never added", "DEVICE-EMPTY", "x", ""},
        {"other cipher", "DEVICE-1", "device one token", "-tls1_2 -cipher PSK-AES128-CBC-SHA"},
        {"TLS 1.3", "DEVICE-1", "device one token", "-tls1_3"},
        {"TLS 1.1", "DEVICE-1", "device one token",
         "-tls1_1 -cipher ECDHE-PSK-CHACHA20-POLY1305@SECLEVEL=0"},
    };
    for (const auto& entry : cases) {
        const auto reply =
            exchangeWithOpenSslClient(port_, "hello\n", entry.identity, entry.key, entry.arguments);
        EXPECT_EQ(reply, "") << entry.what;
    }
    EXPECT_EQ(responder_.lastRequest(), "");
}

TEST_F(OpenSslTlsPskListenerTest, ARequestWithoutLineEndIsAnsweredAfterTheClientClosesItsSide) {
    const auto result = exchange([&] {
        return exchangeOverTlsPsk(
            port_, "no line end",
            {.identity = "DEVICE-1", .key = "device one token", .closeWriteSide = true});
    });
    EXPECT_TRUE(result.handshakeDone);
    EXPECT_EQ(result.reply, "reply to no line end\n");
}

TEST_F(OpenSslTlsPskListenerTest, ACancelledListenerStillAnswersWhatItAcceptedButNothingNew) {
    auto pending = std::async(std::launch::async, [&] {
        return exchangeOverTlsPsk(port_, "accepted before\n",
                                  {.identity = "DEVICE-1", .key = "device one token"});
    });
    responder_.waitForAccepted(1);
    listener_.cancel(listenerId_);
    responder_.answerOne();
    EXPECT_EQ(pending.get().reply, "reply to accepted before\n");

    // The cancel runs on the I/O thread: wait (bounded) until connecting is refused.
    bool refused = false;
    for (int attempt = 0; attempt < 1000 && !refused; ++attempt) {
        refused = !testing::canConnectLoopback(port_);
    }
    EXPECT_TRUE(refused);
}

// The reply is written on the answering thread when the I/O thread is idle: a phone that gave
// up meanwhile must cost that thread nothing (no SIGPIPE), and the listener serves on.
TEST_F(OpenSslTlsPskListenerTest, AReplyToAPhoneThatGaveUpIsDroppedAndTheNextIsServed) {
    exchangeOverTlsPsk(
        port_, "gave up\n",
        {.identity = "DEVICE-1", .key = "device one token", .abandonAfterSending = true});
    responder_.waitForAccepted(1);
    responder_.waitForEnded(responder_.lastAccepted());
    responder_.answerOne();
    EXPECT_EQ(responder_.lastRequest(), "gave up");

    const auto result = exchange([&] {
        return exchangeOverTlsPsk(port_, "still here\n",
                                  {.identity = "DEVICE-1", .key = "device one token"});
    });
    EXPECT_EQ(result.reply, "reply to still here\n");
}

// At the cap a newcomer from an address holding fewer handshakes takes the place of the oldest
// handshake of the address holding the most; a connection past its handshake never gives way.
TEST_F(OpenSslTlsPskListenerTest, AtTheCapAHandshakeGivesWayToAnotherAddressButAKeyedPeerNever) {
    auto capped = listener_.listen(0, keys_, responder_.events(),
                                   {.loopbackOnly = true, .connectionLimit = 2});
    ASSERT_TRUE(capped.has_value());
    const auto port = capped->port;
    // Keyed, its request waiting for the answer: the oldest connection of all.
    auto keyed = std::async(std::launch::async, [port] {
        return exchangeOverTlsPsk(port, "keyed\n",
                                  {.identity = "DEVICE-1", .key = "device one token"});
    });
    responder_.waitForRequest();

    std::vector<int> sockets;
    // Plain TCP from an address; the id the listener gave it, or 0 when it was refused.
    const auto connectFrom = [&](const std::string& address) -> TlsPskListener::ConnectionId {
        const int before = responder_.accepted();
        sockets.push_back(testing::connectLoopback(port, address));
        // A refused connection is closed at once: its end of stream tells it apart.
        pollfd closed{sockets.back(), POLLIN, 0};
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (responder_.accepted() == before && std::chrono::steady_clock::now() < giveUp) {
            if (::poll(&closed, 1, 1) == 1) {
                char byte = 0;
                if (::recv(sockets.back(), &byte, 1, MSG_DONTWAIT) == 0) {
                    return 0;
                }
            }
        }
        return responder_.lastAccepted();
    };
    const auto first = connectFrom("127.0.0.2");
    ASSERT_NE(first, 0u);
    const auto second = connectFrom("127.0.0.3");
    ASSERT_NE(second, 0u);
    EXPECT_EQ(responder_.peerOf(first), "127.0.0.2");
    EXPECT_EQ(responder_.peerOf(second), "127.0.0.3");
    responder_.waitForEnded(first);
    EXPECT_TRUE(responder_.ended(first)) << "the only handshake gave way to another address";
    EXPECT_EQ(connectFrom("127.0.0.3"), 0u) << "its address already holds the most handshakes";
    const auto third = connectFrom("127.0.0.4");
    responder_.waitForEnded(second);
    EXPECT_NE(third, 0u);
    EXPECT_TRUE(responder_.ended(second));
    EXPECT_FALSE(responder_.ended(third));

    responder_.answerOne();
    EXPECT_EQ(keyed.get().reply, "reply to keyed\n");
    // The last end comes before the responder goes.
    for (const int socket : sockets) {
        ::close(socket);
    }
    responder_.waitForEnded(third);
}

}  // namespace
}  // namespace lumora::platform
