#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "mobile/server/HelperPairingKey.h"
#include "mobile/server/OrvoHelperServer.h"
#include "platform/linux/OpenSslTlsPskListener.h"
#include "support/FakeNetworkInterfaces.h"
#include "support/FakeServiceAdvertiser.h"
#include "support/ManualRunLoop.h"
#include "support/MemoryDefaults.h"
#include "support/TestClock.h"
#include "support/TlsPskTestClient.h"

namespace lumora {
namespace {

using testing::exchangeOverTlsPsk;
using testing::exchangeWithOpenSslClient;

// The server over real TLS on a loopback port, its queue pumped by the test thread while a
// client runs on another.
class OrvoHelperServerLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults_.setText(mobile::kHelperPairingKeySetting, kPairingKey);
        server_ = std::make_unique<OrvoHelperServer>(
            OrvoHelperServer::Environment{.queue = loop_,
                                          .clock = clock_,
                                          .listener = listener_,
                                          .advertiser = advertiser_,
                                          .interfaces = interfaces_,
                                          .defaults = defaults_,
                                          .port = 0,
                                          .loopbackOnly = true},
            OrvoHelperServer::Credentials{{"PHONE-1", "phone token"}});
        server_->setCommandHandler([](const OrvoHelperRequest& request, auto reply) {
            reply(OrvoHelperResponse{.requestID = request.requestID,
                                     .success = true,
                                     .message = "hello " + request.clientDevice->name});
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

    // Runs the client while pumping the server's queue; returns the reply's message or "".
    template <typename Client>
    std::string pumped(Client client) {
        auto result = std::async(std::launch::async, client);
        while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            loop_.runUntilIdle();
        }
        const std::string reply = result.get();
        if (reply.empty()) {
            return {};
        }
        const auto decoded = decodeHelperResponse(reply.substr(0, reply.find('\n')));
        return decoded ? decoded->message : "undecodable: " + reply;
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

    static constexpr const char* kPairingKey = "Loopback+PairingKey/ForTheTestsOnly0000000=";
    platform::TestClock clock_;
    platform::ManualRunLoop loop_{clock_};
    platform::OpenSslTlsPskListener listener_;
    platform::FakeServiceAdvertiser advertiser_;
    platform::FakeNetworkInterfaces interfaces_;
    platform::MemoryDefaults defaults_;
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

}  // namespace
}  // namespace lumora
