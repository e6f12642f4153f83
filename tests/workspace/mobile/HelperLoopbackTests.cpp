#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "support/LoopbackHelperServer.h"
#include "support/TlsPskTestClient.h"
#include "workspace/mobile/HelperDispatchFixture.h"
#include "workspace/mobile/MobileHelperService.h"

namespace lumora::testing {
namespace {

const OrvoHelperClientDevice kStudioPhone{"STUDIO-PHONE", "Studio iPhone", "iPhone",
                                          "studio phone token"};

// A strip on the simulated Capture One serving real phones: the real server and listener over
// TLS on loopback, a real OpenSSL client on another thread, the strip's run loop pumped here.
class HelperLoopbackTest : public HelperDispatchFixture {
protected:
    HelperLoopbackTest() {
        helperServiceFactory = [this](HelperCredentialMap credentials) {
            auto service = std::make_unique<MobileHelperService>(
                transport.environment(runLoop, clock), std::move(credentials));
            server = &service->server();
            return std::unique_ptr<HelperService>(std::move(service));
        };
    }
    // The strips close before the transport their server stands on.
    ~HelperLoopbackTest() override { windows.clear(); }

    std::uint16_t port() const { return *server->listeningPort(); }

    static std::string line(const OrvoHelperRequest& request) {
        return *encodeHelperRequest(request) + "\n";
    }

    // Sends the line over the key while the strip's run loop turns here; the decoded reply.
    std::optional<OrvoHelperResponse> exchange(const std::string& sent, const std::string& identity,
                                               const std::string& key) {
        auto reply = std::async(std::launch::async, [port = port(), sent, identity, key] {
            return exchangeOverTlsPsk(port, sent, {.identity = identity, .key = key}).reply;
        });
        pumpUntil([&] {
            return reply.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready;
        });
        const auto text = reply.get();
        auto decoded = decodeHelperResponse(text.substr(0, text.find('\n')));
        if (!decoded) {
            return std::nullopt;
        }
        return *decoded;
    }

    std::optional<OrvoHelperResponse> fromPhone(const std::string& sent) {
        return exchange(sent, kStudioPhone.id, kStudioPhone.authorizationToken);
    }

    void pumpUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            runLoop.runUntilIdle();
            std::this_thread::yield();
        }
        runLoop.runUntilIdle();
    }

    LoopbackHelperServer transport;
    OrvoHelperServer* server = nullptr;
};

TEST_F(HelperLoopbackTest, APhonePairsReadsRenamesAndRunsACaptureModeOnce) {
    auto& model = openConnected();
    // A bracket of three shots, with values either side of the base.
    captureOne.withCamera(bodyID, [](sim::SimulatedCamera& body) {
        body.availableISO = {"50", "100", "200", "400", "800"};
    });
    auto options = model.captureModes().state().exposureBracketOptions;
    options.shotCount = 3;
    options.useAffixNaming = false;
    model.captureModes().setExposureBracketOptions(options);
    model.helperService().startHelperServer();
    runLoop.runUntilIdle();
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(server->listeningPort());

    // Pairing: the access request over the pairing key, answered on the computer with Control.
    auto ask = request(OrvoHelperCommand::requestAccess, kStudioPhone);
    auto access = std::async(std::launch::async, [port = port(), sent = line(ask)] {
        return exchangeOverTlsPsk(port, sent,
                                  {.identity = "ihallk-dxygtiz-a9", .key = kLoopbackPairingKey})
            .reply;
    });
    pumpUntil([&] { return !prompter.presented().empty(); });
    ASSERT_EQ(prompter.presented().size(), 1u);
    EXPECT_EQ(prompter.presented()[0]->alert.message, "Studio iPhone Wants to Connect");
    prompter.answerPresented(1);
    pumpUntil(
        [&] { return access.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready; });
    const auto accessText = access.get();
    const auto accessReply = decodeHelperResponse(accessText.substr(0, accessText.find('\n')));
    ASSERT_TRUE(accessReply.has_value());
    EXPECT_TRUE(accessReply->success);
    EXPECT_EQ(accessReply->message, "Control access approved by this computer.");
    // The listener takes the phone's own key after its restart.
    runLoop.advance(OrvoHelperServer::kListenerRestartDelay);
    runLoop.runUntilIdle();

    // A snapshot over the phone's key.
    const auto snapshotReply = fromPhone(line(request(OrvoHelperCommand::snapshot, kStudioPhone)));
    ASSERT_TRUE(snapshotReply.has_value());
    EXPECT_TRUE(snapshotReply->success);
    ASSERT_TRUE(snapshotReply->snapshot.has_value());
    ASSERT_FALSE(snapshotReply->snapshot->sets.empty());

    // The phone renames the Set it shows and sends its snapshot back.
    auto edited = *snapshotReply->snapshot;
    edited.sets[0].name = "Hero Shot";
    auto rename = request(OrvoHelperCommand::applySnapshot, kStudioPhone);
    rename.snapshot = edited;
    const auto renamed = fromPhone(line(rename));
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(renamed->message, "Synced mobile state");
    const auto slot = edited.sets[0].slot;
    EXPECT_EQ(model.setTexts().state().setNames.at(slot), "Hero Shot");
    EXPECT_EQ(storage().loadSetNames().at(slot), "Hero Shot");
    ASSERT_TRUE(renamed->snapshot.has_value());
    EXPECT_EQ(renamed->snapshot->sets[0].name, "Hero Shot");

    // A capture mode, sent twice with one request ID: it runs once.
    const auto taken = [&] {
        return captureOne.withState(
            [](sim::SimulatedCaptureOneState& state) { return state.capturesTaken; });
    };
    const auto before = taken();
    const auto bracket = line(request(OrvoHelperCommand::runExposureBracket, kStudioPhone));
    const auto first = fromPhone(bracket);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->success);
    const auto after = taken();

    EXPECT_GT(after, before);
    const auto resent = fromPhone(bracket);
    ASSERT_TRUE(resent.has_value());
    EXPECT_EQ(*resent, *first);
    EXPECT_EQ(taken(), after);
}

}  // namespace
}  // namespace lumora::testing
