/*
 * Drives OrvoHelperServer through fakes, so no real socket, clock or network takes part. A test
 * hands bytes to the fake listener and runs the loop. The server then either answers by itself or
 * calls the handler, which parks the request with its reply until the test answers it. What went
 * back is read from the listener by connection ID. Work queued by the server happens when the loop
 * runs, so a check made before running it sees the earlier state. Timers come due through advances
 * of the loop, and stored answers age through advances of the clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "mobile/server/HelperPairingKey.h"
#include "mobile/server/OrvoHelperServer.h"
#include "platform/Log.h"
#include "support/FakeNetworkInterfaces.h"
#include "support/FakeServiceAdvertiser.h"
#include "support/FakeTlsPskListener.h"
#include "support/InlineSerialQueue.h"
#include "support/ManualRunLoop.h"
#include "support/MemoryDefaults.h"
#include "support/TestClock.h"

namespace lumora {
namespace {

using platform::FakeTlsPskListener;
using ConnectionId = platform::TlsPskListener::ConnectionId;

// The tokens of both devices match the default credentials of makeServer, so their requests count
// as approved there. Tests that need an impostor copy a request and change just the token.
const OrvoHelperClientDevice kPhone{"PHONE-1", "Studio iPhone", "iPhone", "phone token"};
const OrvoHelperClientDevice kTablet{"TABLET-1", "Studio iPad", "iPad", "tablet token"};

// A handler the test answers by hand, so a command can stay pending as long as it likes.
struct HeldCommands {
    // Oldest first. Each entry owns its reply, so the connection stays unanswered for as long as
    // the entry waits here.
    std::vector<std::pair<OrvoHelperRequest, OrvoHelperServer::Reply>> waiting;
    // Goes up with each handler call and does not fall when an answer goes out, so tests compare
    // it before and after a step to tell whether a command ran.
    int calls = 0;

    // The handler keeps the address of this object, which must therefore outlive every call.
    // Assigning a fresh value to the object is fine, because the address stays the same.
    OrvoHelperServer::CommandHandler handler() {
        return [this](const OrvoHelperRequest& request, OrvoHelperServer::Reply reply) {
            ++calls;
            waiting.emplace_back(request, std::move(reply));
        };
    }
    // Answers the oldest waiting command with "done <n>" where n counts the handler calls.
    void answerOldest(bool success = true) {
        // A failed assertion here leaves this helper, not the test that called it. It keeps
        // front() from being called on an empty list.
        ASSERT_FALSE(waiting.empty());
        // The entry is moved out and erased before the reply runs, so a handler call made from
        // within the reply could add to the list without disturbing it.
        auto [request, reply] = std::move(waiting.front());
        waiting.erase(waiting.begin());
        // The number is the count at the time of answering, not the place of this request: after
        // five calls with two still waiting, both get "done 5".
        reply(OrvoHelperResponse{.requestID = request.requestID,
                                 .success = success,
                                 .message = "done " + std::to_string(calls)});
    }
};

// Queues whose work waits until the test runs it: a long line stays being decoded meanwhile.
class HeldSerialQueues final : public platform::SerialQueueFactory {
public:
    // All queues made here share one list, so a single runAll works through the jobs of every
    // queue in the order they were posted.
    std::unique_ptr<platform::SerialQueue> makeSerialQueue(std::string label) const override {
        return std::make_unique<Queue>(std::move(label), waiting_);
    }
    // Each job is taken off the list before it runs, so a job may post more work. The loop goes on
    // until that is done too.
    void runAll() {
        while (!waiting_->empty()) {
            auto work = std::move(waiting_->front());
            waiting_->pop_front();
            work();
        }
    }

private:
    using Waiting = std::deque<std::function<void()>>;
    class Queue final : public platform::SerialQueue {
    public:
        Queue(std::string label, std::shared_ptr<Waiting> waiting)
            : label_(std::move(label)), waiting_(std::move(waiting)) {}
        const std::string& label() const override { return label_; }
        void async(std::function<void()> work) override { waiting_->push_back(std::move(work)); }
        // Runs at once, ahead of any jobs still waiting, so it keeps no order with async.
        void sync(const std::function<void()>& work) override { work(); }
        // Stays false even while runAll is running a job of this queue.
        bool isCurrent() const override { return false; }

    private:
        std::string label_;
        std::shared_ptr<Waiting> waiting_;
    };
    // Shared with the queues handed out, so the list lives as long as the factory or any of them,
    // and posting to a queue after the factory is gone still has somewhere to go.
    std::shared_ptr<Waiting> waiting_ = std::make_shared<Waiting>();
};

class OrvoHelperServerTest : public ::testing::Test {
protected:
    // The log is reached through free functions and is no member of the fixture. Without clearing
    // it, entries from an earlier test would break the checks that compare the whole log.
    OrvoHelperServerTest() {
        log::setEchoToStandardOutput(false);
        log::clearForTests();
    }
    ~OrvoHelperServerTest() override { log::setEchoToStandardOutput(true); }

    // The reader runs inline unless told otherwise, so a delivered request reaches the queue at
    // once.
    std::unique_ptr<OrvoHelperServer> makeServer(
        OrvoHelperServer::Credentials credentials = {{"PHONE-1", "phone token"},
                                                     {"TABLET-1", "tablet token"}},
        const platform::SerialQueueFactory& readerQueues = platform::inlineSerialQueueFactory()) {
        // The environment is built from the fixture's members, which outlive the server because
        // tests hold it in a local variable. The reader factory goes in by address, so a test that
        // passes its own declares it before the server.
        auto server = std::make_unique<OrvoHelperServer>(
            OrvoHelperServer::Environment{.queue = loop_,
                                          .clock = clock_,
                                          .listener = listener_,
                                          .advertiser = advertiser_,
                                          .interfaces = interfaces_,
                                          .defaults = defaults_,
                                          .readerQueues = &readerQueues},
            std::move(credentials));
        return server;
    }

    // The handler is set before start, so the first request already finds it. Running the loop
    // then lets the listener come up before the test connects.
    void startWithHandler(OrvoHelperServer& server) {
        server.setCommandHandler(commands_.handler());
        server.start();
        loop_.runUntilIdle();
    }

    // Every call gives a new random ID and the current test time. Two calls therefore make two
    // different requests, and neither is expired when sent at once.
    OrvoHelperRequest requestFrom(std::optional<OrvoHelperClientDevice> device,
                                  OrvoHelperCommand command = OrvoHelperCommand::snapshot) {
        return OrvoHelperRequest{.requestID = Uuid::random(),
                                 .issuedAt = clock_.now(),
                                 .command = command,
                                 .clientDevice = std::move(device)};
    }

    // The line end is what marks a request as complete. The encoding is dereferenced unchecked, so
    // the request must be one that can be encoded.
    static std::string line(const OrvoHelperRequest& request) {
        return *encodeHelperRequest(request) + "\n";
    }

    // Sends a whole request on a new connection and lets the queue run.
    ConnectionId send(const std::string& bytes, bool endAfter = false) {
        const auto id = listener_.request(bytes, endAfter);
        loop_.runUntilIdle();
        return id;
    }

    // Gives none while nothing was sent, which tests use to show that a command is still pending.
    // Otherwise the bytes must be exactly one line; its line end is cut off before decoding. The
    // checks do not stop the test, so a line that fails to decode also gives none.
    std::optional<OrvoHelperResponse> answerOn(ConnectionId id) const {
        const auto sent = listener_.sent(id);
        if (!sent) {
            return std::nullopt;
        }
        EXPECT_TRUE(sent->ends_with('\n'));
        EXPECT_EQ(std::count(sent->begin(), sent->end(), '\n'), 1);
        auto decoded = decodeHelperResponse(sent->substr(0, sent->size() - 1));
        EXPECT_TRUE(decoded.has_value());
        return decoded ? std::optional(*decoded) : std::nullopt;
    }

    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const auto& entry : log::recentEntries()) {
            lines.push_back(entry.text);
        }
        return lines;
    }

    platform::TestClock clock_;
    // The loop is built from the clock, and members are initialised in the order they are
    // declared, so the clock has to stand above it.
    platform::ManualRunLoop loop_{clock_};
    FakeTlsPskListener listener_;
    platform::FakeServiceAdvertiser advertiser_;
    platform::FakeNetworkInterfaces interfaces_;
    platform::MemoryDefaults defaults_;
    HeldCommands commands_;
};

// Sends the same request in each round and looks at how far the call count rose. The handler is
// set once, before the rounds, and stays in place across stop and start.
TEST_F(OrvoHelperServerTest, ReadsOneLineFromEachConnectionHoweverItArrives) {
    auto server = makeServer();
    startWithHandler(*server);
    const auto request = requestFrom(kPhone);
    const auto encoded = line(request);

    // endAfter makes the sender close its side after the last chunk. served says whether the
    // handler must be called, exactly once, for what arrived.
    struct Case {
        const char* what;
        std::vector<std::string> chunks;
        bool endAfter;
        bool served;
    };
    // The split case cuts the line after bytes 7 and 27, so neither of the first two pieces holds
    // a line end.
    const Case cases[] = {
        {"one chunk", {encoded}, false, true},
        {"split over segments",
         {encoded.substr(0, 7), encoded.substr(7, 20), encoded.substr(27)},
         false,
         true},
        {"two requests in one write: the first only",
         {encoded + line(requestFrom(kTablet))},
         false,
         true},
        {"no line end, then the sender closes",
         {encoded.substr(0, encoded.size() - 1)},
         true,
         true},
        {"closed without any byte", {}, true, false},
    };
    for (const auto& entry : cases) {
        const auto callsBefore = commands_.calls;
        server->stop();  // forget the stored answers so the same request runs again
        server->start();
        loop_.runUntilIdle();
        const auto id = listener_.connect();
        for (const auto& chunk : entry.chunks) {
            listener_.deliver(id, chunk);
        }
        if (entry.endAfter) {
            listener_.endStream(id);
        }
        loop_.runUntilIdle();
        EXPECT_EQ(commands_.calls - callsBefore, entry.served ? 1 : 0) << entry.what;
        if (entry.served) {
            // The whole request is compared, device included. In the case of two requests in one
            // write this proves that the phone's, which came first, was taken and not the
            // tablet's.
            EXPECT_EQ(commands_.waiting.back().first, request) << entry.what;
            commands_.answerOldest();
            loop_.runUntilIdle();
            EXPECT_EQ(answerOn(id)->requestID, request.requestID) << entry.what;
        } else {
            EXPECT_EQ(listener_.sent(id), std::nullopt) << entry.what;
        }
        // The connection ends in every case: after the answer where there is one, and without any
        // answer where no byte came.
        EXPECT_TRUE(listener_.closed(id)) << entry.what;
    }
}

// Goes through the refusals in turn: lines that do not decode, requests outside the time window,
// then one already running. None of them may reach the handler, which the call counts check along
// the way.
TEST_F(OrvoHelperServerTest, RefusesMalformedExpiredAndDuplicateRequestsWithoutStoringThem) {
    auto server = makeServer();
    startWithHandler(*server);

    // A line end first: an empty request; a bad command text; a date sent as text.
    for (const auto* bad : {"\n", R"({"requestID":"8C3A0F49-96A4-4B6B-9F57-1D2E3C4B5A69",)"
                                  R"("command":"Snapshot","issuedAt":0})"
                                  "\n"}) {
        const auto answer = answerOn(send(bad));
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->success);
        EXPECT_EQ(answer->message, "Malformed helper request");
        // The answer must not carry the ID written in the text, because the line was refused as a
        // whole.
        EXPECT_NE(answer->requestID.string(), "8C3A0F49-96A4-4B6B-9F57-1D2E3C4B5A69");
    }

    // A sound request whose ID has a hyphen in place of its last digit.
    {
        const auto sound = requestFrom(kPhone);
        auto text = line(sound);
        const auto id = sound.requestID.string();
        // Without this check a missing ID would make the replace below throw for a position past
        // the end.
        ASSERT_NE(text.find(id), std::string::npos);
        // Keeps the first 35 characters and adds a hyphen, so the ID has its usual length of 36
        // and only its last character is wrong.
        text.replace(text.find(id), id.size(), id.substr(0, 35) + "-");
        const auto answer = answerOn(send(text));
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->message, "Malformed helper request");
        EXPECT_EQ(commands_.calls, 0);
    }

    // Both ends of the window belong to it: exactly 300 s early or late is accepted, and half a
    // second more is refused. A request without a date is refused as expired, not as malformed.
    struct Age {
        const char* what;
        std::optional<double> offset;  // seconds from now; none: no issuedAt
        bool accepted;
    };
    const Age ages[] = {{"no issuedAt", std::nullopt, false},
                        {"300 s before", -300, true},
                        {"300 s after", 300, true},
                        {"300.5 s before", -300.5, false},
                        {"300.5 s after", 300.5, false}};
    for (const auto& age : ages) {
        auto request = requestFrom(kPhone);
        // requestFrom fills in the current time, so it has to be removed for the case without a
        // date.
        request.issuedAt.reset();
        if (age.offset) {
            request.issuedAt = clock_.now() + std::chrono::duration_cast<Date::duration>(
                                                  std::chrono::duration<double>(*age.offset));
        }
        const auto callsBefore = commands_.calls;
        const auto id = send(line(request));
        if (age.accepted) {
            EXPECT_EQ(commands_.calls, callsBefore + 1) << age.what;
            commands_.answerOldest();
            loop_.runUntilIdle();
        } else {
            EXPECT_EQ(commands_.calls, callsBefore) << age.what;
            EXPECT_EQ(answerOn(id)->message,
                      "This device request expired. Check the device clock and try again.")
                << age.what;
            // The line itself was sound, so this refusal carries the ID of the request, unlike the
            // malformed ones above.
            EXPECT_EQ(answerOn(id)->requestID, request.requestID) << age.what;
        }
    }

    // The same request while the first still runs, then after it finished.
    const auto request = requestFrom(kPhone);
    const auto first = send(line(request));
    const auto duplicate = send(line(request));
    EXPECT_EQ(answerOn(duplicate)->message, "This request is already being processed.");
    EXPECT_EQ(answerOn(duplicate)->requestID, request.requestID);
    // The first connection has no answer yet: refusing the duplicate neither answered nor ended
    // the command that is running.
    EXPECT_EQ(answerOn(first), std::nullopt);
    commands_.answerOldest();
    loop_.runUntilIdle();
    const auto resend = send(line(request));
    EXPECT_EQ(answerOn(resend), answerOn(first));
    // The three runs are the two requests dated exactly 300 s away and the first send just above.
    // The duplicate and the resend add none.
    EXPECT_EQ(commands_.calls, 3);
}

// Follows the call count through the test. A step that is served from the store leaves it alone,
// and a step that must run the command raises it by one.
TEST_F(OrvoHelperServerTest, AResendGetsTheStoredAnswerOnlyFromTheDeviceItAnsweredWhileApproved) {
    auto server = makeServer();
    startWithHandler(*server);
    const auto request = requestFrom(kPhone);
    const auto first = send(line(request));
    commands_.answerOldest();
    loop_.runUntilIdle();
    const auto stored = answerOn(first);

    // Within 600 s: the stored answer, the command does not run again.
    clock_.advance(200);
    auto resent = request;
    // The resend has a new date and still finds the stored answer, so the date is no part of what
    // is matched.
    resent.issuedAt = clock_.now();
    EXPECT_EQ(answerOn(send(line(resent))), stored);
    EXPECT_EQ(commands_.calls, 1);

    // The same request ID from another device is a request of its own.
    auto fromTablet = resent;
    fromTablet.clientDevice = kTablet;
    send(line(fromTablet));
    EXPECT_EQ(commands_.calls, 2);
    commands_.answerOldest();

    // The same device ID with another token does not get what the real device was told, nor
    // replace it: the real device's resend still gets its own answer and runs nothing again.
    auto impostor = resent;
    impostor.clientDevice->authorizationToken = "guessed token";
    const auto impostorConnection = send(line(impostor));
    EXPECT_EQ(commands_.calls, 3);
    // Answered with a failure so that the two answers differ. Had it replaced the stored one, the
    // phone's next resend would show it.
    commands_.answerOldest(false);
    loop_.runUntilIdle();
    EXPECT_NE(answerOn(impostorConnection), stored);
    EXPECT_EQ(answerOn(send(line(resent))), stored);
    EXPECT_EQ(commands_.calls, 3);

    // Nor does one that is still running hold up the real device's request of that ID.
    const auto fresh = requestFrom(kPhone);
    auto freshImpostor = fresh;
    freshImpostor.clientDevice->authorizationToken = "guessed token";
    send(line(freshImpostor));
    const auto realOne = send(line(fresh));
    // Both ran, bringing the count from 3 to 5: the phone's request was not taken for a duplicate
    // of the one with the guessed token.
    EXPECT_EQ(commands_.calls, 5);
    // Answers go out oldest first, so the failure goes to the impostor and the success to the
    // phone, which the check below relies on.
    commands_.answerOldest(false);
    commands_.answerOldest();
    loop_.runUntilIdle();
    EXPECT_TRUE(answerOn(realOne)->success);

    // A device no longer approved gets nothing stored either (the handler refuses it afresh).
    const auto another = requestFrom(kTablet);
    send(line(another));
    commands_.answerOldest();
    loop_.runUntilIdle();
    server->updateAuthorizedCredentials({{"PHONE-1", "phone token"}});
    // The changed credentials take the listener down, so the test waits out the restart before it
    // sends again.
    loop_.advance(OrvoHelperServer::kListenerRestartDelay);
    send(line(another));
    // The tablet's request ran as call 6 while approved. Its resend runs as call 7, although an
    // answer was stored for it.
    EXPECT_EQ(commands_.calls, 7);
    commands_.answerOldest(false);

    // An access request is resent to its device even while it is not approved.
    const auto access = requestFrom(kTablet, OrvoHelperCommand::requestAccess);
    send(line(access));
    commands_.answerOldest();
    loop_.runUntilIdle();
    send(line(access));
    // The first access request is call 8 and its resend adds none, though the tablet's credentials
    // were taken away above.
    EXPECT_EQ(commands_.calls, 8);
    loop_.runUntilIdle();
}

// First checks the age limit on one answer, then fills the store to check the limit on their
// number.
TEST_F(OrvoHelperServerTest, TheAnswerStoreKeepsAnswersFor600SecondsAndAtMost1024) {
    auto server = makeServer();
    startWithHandler(*server);
    const auto answered = [&](const OrvoHelperRequest& request) {
        send(line(request));
        commands_.answerOldest();
        loop_.runUntilIdle();
    };
    // Tells whether a resend reached the handler instead of the store. The request is a copy, so
    // its date can be renewed without touching the caller's. A resend that runs is answered and so
    // stored afresh, which means that asking can change the store.
    const auto resendRuns = [&](OrvoHelperRequest request) {
        request.issuedAt = clock_.now();
        const auto before = commands_.calls;
        send(line(request));
        const bool ran = commands_.calls > before;
        if (ran) {
            commands_.answerOldest();
            loop_.runUntilIdle();
        }
        return ran;
    };

    const auto oldest = requestFrom(kPhone);
    answered(oldest);
    clock_.advance(600);
    EXPECT_FALSE(resendRuns(oldest)) << "exactly 600 s old stays";
    // The answer was replayed at 600 s and is gone at 600.5 s, so a replay does not renew its age.
    clock_.advance(0.5);
    EXPECT_TRUE(resendRuns(oldest)) << "older than 600 s is dropped";

    // 1,025 answers, all young: the next accepted request drops the oldest first.
    clock_.advance(0.001);
    const auto first = requestFrom(kPhone);
    answered(first);
    std::vector<OrvoHelperRequest> later;
    // One step of a millisecond per answer gives each its own age, so it is clear which is oldest.
    // The count is 1 for oldest, 1 for first and 1,023 here, 1,025 in all. Together the steps take
    // about a second, far below 600 s, so none is dropped for its age.
    for (int index = 0; index < 1023; ++index) {
        clock_.advance(0.001);
        later.push_back(requestFrom(kPhone));
        answered(later.back());
    }
    // With `oldest` (stored again above) that makes 1,025 entries.
    clock_.advance(0.001);
    answered(requestFrom(kTablet));
    // Its answer was the oldest in the store when the tablet's request was accepted, so it is the
    // one that had to go, while the newest of the phone's stays.
    EXPECT_TRUE(resendRuns(oldest));
    EXPECT_FALSE(resendRuns(later.back()));
}

TEST_F(OrvoHelperServerTest, WithoutAHandlerItAnswersNotReadyAndStoresThat) {
    auto server = makeServer();
    server->start();
    loop_.runUntilIdle();
    const auto request = requestFrom(kPhone);
    const auto answer = answerOn(send(line(request)));
    EXPECT_EQ(answer, (OrvoHelperResponse{.requestID = request.requestID,
                                          .success = false,
                                          .message = "Helper is not ready"}));
    // A request without a device reaches the handler stage too, keyed "unidentified".
    EXPECT_EQ(answerOn(send(line(requestFrom(std::nullopt))))->message, "Helper is not ready");
    EXPECT_EQ(answerOn(send(line(request))), answer);
}

TEST_F(OrvoHelperServerTest, ListensWithThePairingKeyAndEachApprovedDevicesToken) {
    defaults_.setText(mobile::kHelperPairingKeySetting,
                      "Configured+PairingKey/Of44Characters0000==");
    // The entries with an empty ID and with an empty token must not become keys. Of the three,
    // only PHONE-1 may show up beside the pairing key.
    auto server = makeServer({{"PHONE-1", "phone token"}, {"", "no id"}, {"EMPTY", ""}});
    server->start();
    server->start();
    loop_.runUntilIdle();
    ASSERT_EQ(listener_.listens().size(), 1u) << "a second start does nothing";
    EXPECT_EQ(listener_.listens()[0].port, OrvoHelperServer::kPort);
    EXPECT_EQ(listener_.listens()[0].keys,
              (platform::PreSharedKeys{
                  {"ihallk-dxygtiz-a9", "Configured+PairingKey/Of44Characters0000=="},
                  {"PHONE-1", "phone token"}}));

    // Without the setting: the built-in key of 44 characters.
    defaults_.remove(mobile::kHelperPairingKeySetting);
    // The new key is looked for after a stop and a start, when the server listens afresh.
    server->stop();
    server->start();
    loop_.runUntilIdle();
    const auto builtIn = listener_.active()->keys.at("ihallk-dxygtiz-a9");
    EXPECT_EQ(builtIn.size(), 44u);
    for (const auto& text : logLines()) {
        EXPECT_EQ(text.find(builtIn), std::string::npos) << "the pairing key is never logged";
    }
}

// Steps the loop to either side of the delay and checks what the listener and the advertiser hold
// at each point.
TEST_F(OrvoHelperServerTest, CredentialChangesRestartTheListenerAfter80Milliseconds) {
    auto server = makeServer();
    startWithHandler(*server);
    ASSERT_EQ(listener_.listens().size(), 1u);
    ASSERT_EQ(advertiser_.active().size(), 1u);

    server->updateAuthorizedCredentials({{"PHONE-1", "phone token"}, {"TABLET-1", "tablet token"}});
    loop_.runUntilIdle();
    EXPECT_EQ(listener_.listens().size(), 1u) << "the same map restarts nothing";

    // An accepted connection carries on across the restart.
    const auto request = requestFrom(kPhone);
    const auto inFlight = send(line(request));
    server->updateAuthorizedCredentials({{"PHONE-1", "new phone token"}});
    // Runs what is due now but not the delayed start, so both the listener and its advertisement
    // are gone at this point.
    loop_.runUntilIdle();
    EXPECT_EQ(listener_.active(), nullptr);
    EXPECT_TRUE(advertiser_.active().empty());
    // One millisecond short of the delay; the step below completes the 80.
    loop_.advance(0.079);
    EXPECT_EQ(listener_.active(), nullptr);
    loop_.advance(0.001);
    ASSERT_NE(listener_.active(), nullptr);
    EXPECT_EQ(listener_.active()->keys.at("PHONE-1"), "new phone token");
    EXPECT_FALSE(listener_.active()->keys.contains("TABLET-1"));
    EXPECT_EQ(advertiser_.active().size(), 1u);
    // One advertisement from the start and one from the restart. The update with the same map
    // added none.
    EXPECT_EQ(advertiser_.history().size(), 2u);
    commands_.answerOldest();
    loop_.runUntilIdle();
    // The request came in under the old token, and the restart has since put a new one in place,
    // yet its connection still gets the answer.
    EXPECT_EQ(answerOn(inFlight)->requestID, request.requestID);

    // Stopped: the map waits for the next start. A restart still due is cancelled by stop.
    server->updateAuthorizedCredentials({{"PHONE-1", "third token"}});
    server->stop();
    // Far longer than the delay, so a restart that stop had failed to cancel would show here.
    loop_.advance(1);
    EXPECT_EQ(listener_.active(), nullptr);
    server->start();
    loop_.runUntilIdle();
    EXPECT_EQ(listener_.active()->keys.at("PHONE-1"), "third token");
}

TEST_F(OrvoHelperServerTest, AFailedListenerIsRetriedWithBackOffUntilStopped) {
    auto server = makeServer();
    // Has to be set before the start, because the start makes the first attempt to listen.
    listener_.failNextListen("Address already in use");
    startWithHandler(*server);
    EXPECT_EQ(listener_.active(), nullptr);
    EXPECT_EQ(logLines(),
              std::vector<std::string>{"Lumora helper could not start: Address already in use"});

    loop_.advance(1);
    ASSERT_NE(listener_.active(), nullptr) << "retried after 1 s";

    // A later failure drops it, says so, and retries after 1 s, then 2 s, 4 s...
    listener_.failActive("Network is down");
    loop_.runUntilIdle();
    EXPECT_EQ(logLines().back(), "Lumora helper failed: Network is down");
    EXPECT_EQ(listener_.active(), nullptr);
    EXPECT_TRUE(advertiser_.active().empty());
    listener_.failNextListen("Network is down");
    // The retry after 1 s meets the failure prepared above, so the next wait is 2 s, split here
    // into 1.9 and 0.1. The wait had begun again at 1 s, because the listener had come up in
    // between.
    loop_.advance(1);
    EXPECT_EQ(listener_.active(), nullptr);
    loop_.advance(1.9);
    EXPECT_EQ(listener_.active(), nullptr);
    loop_.advance(0.1);
    EXPECT_NE(listener_.active(), nullptr);

    // stop cancels a retry that is due.
    listener_.failActive("Network is down");
    loop_.runUntilIdle();
    server->stop();
    loop_.advance(120);
    EXPECT_EQ(listener_.active(), nullptr);
}

// Covers the size limit first, then each deadline. The deadlines are checked just before and right
// at the moment they fall due.
TEST_F(OrvoHelperServerTest, OversizedAndStalledRequestsAreCutOff) {
    auto server = makeServer();
    startWithHandler(*server);

    const auto oversized = listener_.connect();
    listener_.deliver(oversized, std::string(OrvoHelperServer::kRequestSizeLimit, 'x'));
    loop_.runUntilIdle();
    EXPECT_EQ(listener_.sent(oversized), std::nullopt) << "at the limit it still reads";
    listener_.deliver(oversized, "x");
    loop_.runUntilIdle();
    const auto refusal = answerOn(oversized);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_FALSE(refusal->success);
    EXPECT_EQ(refusal->message, "This request is too large.");
    EXPECT_TRUE(listener_.closed(oversized));

    // Every byte counts, also when the line end comes in the read that crosses the limit.
    const auto crossing = listener_.connect();
    listener_.deliver(crossing, std::string(OrvoHelperServer::kRequestSizeLimit - 10, ' '));
    // The sum is the limit - 10 + 50 + 1 + 49, which is 90 bytes over. The line end inside this
    // read must not rescue the request.
    listener_.deliver(crossing, std::string(50, ' ') + "\n" + std::string(49, ' '));
    loop_.runUntilIdle();
    EXPECT_EQ(answerOn(crossing)->message, "This request is too large.");
    EXPECT_EQ(server->bufferedRequestBytes(), 0u) << "its bytes are let go";

    const auto stalled = listener_.connect();
    listener_.deliver(stalled, R"({"requestID":)");
    const auto silent = listener_.connect();
    loop_.advance(OrvoHelperServer::kReadDeadline - 1);
    EXPECT_FALSE(listener_.closed(stalled));
    loop_.advance(1);
    EXPECT_TRUE(listener_.closed(stalled));
    EXPECT_TRUE(listener_.closed(silent));
    // Running out of time closes the connection without an answer, whereas too large a request is
    // told why.
    EXPECT_EQ(listener_.sent(stalled), std::nullopt);
    EXPECT_EQ(commands_.calls, 0);

    // A connection without a finished handshake has 5 s; one with it keeps its 20 s.
    const auto handshaking = listener_.connectWithoutHandshake();
    const auto keyed = listener_.connect();
    loop_.advance(OrvoHelperServer::kHandshakeDeadline - 0.5);
    EXPECT_FALSE(listener_.closed(handshaking));
    loop_.advance(0.5);
    EXPECT_TRUE(listener_.closed(handshaking));
    EXPECT_FALSE(listener_.closed(keyed));
    // Five seconds have passed since it connected, so the remaining 15 complete its 20.
    loop_.advance(OrvoHelperServer::kReadDeadline - OrvoHelperServer::kHandshakeDeadline);
    EXPECT_TRUE(listener_.closed(keyed));

    // Each connection has its own 20 s, counted from its arrival.
    const auto early = listener_.connect();
    // The first connection arrives at 0 and the second at 5 s. The steps of 5, 15 and 5 s reach 20
    // s, where the first ends, and then 25 s, where the second does.
    loop_.advance(5);
    const auto late = listener_.connect();
    loop_.advance(OrvoHelperServer::kReadDeadline - 5);
    EXPECT_TRUE(listener_.closed(early));
    EXPECT_FALSE(listener_.closed(late));
    loop_.advance(5);
    EXPECT_TRUE(listener_.closed(late));

    // A request read in time is not cut off while its command runs.
    const auto slow = send(line(requestFrom(kPhone)));
    // Three times the read deadline. That deadline covers reading the line and must no longer
    // apply once the command has started.
    loop_.advance(OrvoHelperServer::kReadDeadline * 3);
    EXPECT_FALSE(listener_.closed(slow));
    commands_.answerOldest();
    loop_.runUntilIdle();
    EXPECT_TRUE(answerOn(slow)->success);
}

// Leaves three connections in different stages: one with its command running, one with half a
// line, and one the server has not yet been told about.
TEST_F(OrvoHelperServerTest, ReleasingTheServerMidCommandClosesWithoutReply) {
    auto server = makeServer();
    startWithHandler(*server);
    const auto running = send(line(requestFrom(kPhone)));
    const auto reading = send("{\"partial\":");
    // Its arrival is still on the queue when the server goes.
    const auto arriving = listener_.connect();
    server.reset();
    // Checked before the loop runs again, so releasing the server must itself close the
    // connections it already holds. The one still arriving is closed when the loop gets to it.
    EXPECT_TRUE(listener_.closed(running));
    EXPECT_TRUE(listener_.closed(reading));
    loop_.runUntilIdle();
    EXPECT_TRUE(listener_.closed(arriving));
    EXPECT_EQ(listener_.active(), nullptr);
    EXPECT_TRUE(advertiser_.active().empty());
    // The reply is kept by the test's handler and outlives the server, so calling it now must do
    // no harm.
    commands_.answerOldest();  // the late answer goes nowhere
    loop_.runUntilIdle();
    EXPECT_EQ(listener_.sent(running), std::nullopt);
}

TEST_F(OrvoHelperServerTest, ConnectionsAndBufferedBytesAreCappedAndTheLargestSenderIsRefused) {
    auto server = makeServer();
    startWithHandler(*server);
    ASSERT_EQ(listener_.listens().size(), 1u);
    EXPECT_EQ(listener_.listens()[0].options.connectionLimit,
              OrvoHelperServer::kTransportConnectionLimit);
    EXPECT_EQ(listener_.listens()[0].options.connectionsPerPeer,
              OrvoHelperServer::kConnectionsPerPeer);
    const auto busy = "This computer is busy with other requests. Try again in a moment.";

    // Senders of 3 MiB each, below the request limit: once they hold more than the bytes limit,
    // the one holding the most (not the one that crossed it) is refused and its bytes let go.
    constexpr std::size_t kMiB = 1024 * 1024;
    std::vector<ConnectionId> senders;
    for (int index = 0; index < 5; ++index) {
        senders.push_back(listener_.connect());
        for (int chunk = 0; chunk < 3; ++chunk) {
            // Spaces without a line end keep the request unfinished, so the server has to go on
            // holding every byte.
            listener_.deliver(senders.back(), std::string(kMiB, ' '));
        }
    }
    // Five senders of 3 MiB make 15; this one brings the sum to 16 and makes the second sender the
    // largest, with 4.
    listener_.deliver(senders[1], std::string(kMiB, ' '));
    loop_.runUntilIdle();
    EXPECT_EQ(server->bufferedRequestBytes(), 16 * kMiB) << "at the limit nothing is refused";
    listener_.deliver(senders[2], std::string(kMiB / 2, ' '));
    loop_.runUntilIdle();
    EXPECT_EQ(answerOn(senders[1])->message, busy);
    EXPECT_EQ(listener_.sent(senders[2]), std::nullopt);
    // The half MiB brought the sum to 16.5, and letting go of the 4 MiB of the largest leaves
    // 12.5. The third sender, which crossed the limit with 3.5, keeps its place.
    EXPECT_EQ(server->bufferedRequestBytes(), 12 * kMiB + kMiB / 2);

    // A whole request is read at once and served meanwhile.
    const auto phone = send(line(requestFrom(kPhone)));
    EXPECT_EQ(commands_.calls, 1);
    commands_.answerOldest();
    loop_.runUntilIdle();
    EXPECT_TRUE(answerOn(phone)->success);

    // Connections beyond the limit are refused as busy; a freed place takes the next one.
    std::vector<ConnectionId> held;
    // One is taken off because the second sender was refused and no longer holds a place. The
    // other four count toward the limit together with those added here.
    while (held.size() + senders.size() - 1 < OrvoHelperServer::kConnectionLimit) {
        held.push_back(listener_.connect());
    }
    loop_.runUntilIdle();
    const auto beyond = listener_.connect();
    loop_.runUntilIdle();
    EXPECT_EQ(answerOn(beyond)->message, busy);
    listener_.endStream(held.back());
    loop_.runUntilIdle();
    EXPECT_TRUE(listener_.closed(held.back()));
    const auto next = send(line(requestFrom(kTablet)));
    // No answer yet means that it was not refused as busy; its command is waiting in the handler,
    // as the count below shows.
    EXPECT_EQ(listener_.sent(next), std::nullopt);
    EXPECT_EQ(commands_.calls, 2);

    // Ended connections give their bytes back.
    for (const auto sender : senders) {
        listener_.endStream(sender);
    }
    loop_.runUntilIdle();
    EXPECT_EQ(server->bufferedRequestBytes(), 0u);
}

TEST_F(OrvoHelperServerTest, HandshakesUnderWayTakeNoPlaceFromAPhoneAndAllEndAfterFiveSeconds) {
    auto server = makeServer();
    startWithHandler(*server);
    // As many as the transport holds: more than the server reads at once.
    std::vector<ConnectionId> handshaking;
    while (handshaking.size() < OrvoHelperServer::kTransportConnectionLimit) {
        handshaking.push_back(listener_.connectWithoutHandshake());
    }
    loop_.runUntilIdle();

    const auto phone = send(line(requestFrom(kPhone)));
    ASSERT_EQ(commands_.calls, 1);
    commands_.answerOldest();
    loop_.runUntilIdle();
    EXPECT_TRUE(answerOn(phone)->success);

    // The handshakes end at their deadline without a word, not with the busy answer that a
    // connection past the handshake would get.
    loop_.advance(OrvoHelperServer::kHandshakeDeadline);
    for (const auto id : handshaking) {
        EXPECT_TRUE(listener_.closed(id)) << id;
        EXPECT_EQ(listener_.sent(id), std::nullopt) << id;
    }
}

// Anyone may hold the pairing key: connections that leave their request line unfinished take
// the places past the handshake only until a newcomer from an address holding fewer of them
// comes, and then the oldest of the address holding the most goes. A request that came whole
// is answered whatever comes.
TEST_F(OrvoHelperServerTest, AtTheLimitAnUnfinishedLineGivesWayToAnAddressHoldingFewer) {
    // unfinished has sent no line end. commandRunning has reached the handler and waits for its
    // reply. beingDecoded has sent its whole line, but the decoding is still held in the queue.
    enum class State { unfinished, commandRunning, beingDecoded };
    struct Group {
        // Two groups may name the same address, which lets one address hold connections in
        // different states.
        std::string peer;
        std::size_t count;
        State state;
    };
    struct Case {
        const char* what;
        std::vector<Group> held;  // oldest first, together the limit
        std::string newcomer;
        // Which group's oldest connection gives way; none: the newcomer is refused.
        std::optional<std::size_t> givesWay;
    };
    constexpr auto unfinished = State::unfinished;
    const Case cases[] = {
        {"four addresses of sixteen: the oldest of all goes for another address",
         {{"10.0.0.1", 16, unfinished},
          {"10.0.0.2", 16, unfinished},
          {"10.0.0.3", 16, unfinished},
          {"10.0.0.4", 16, unfinished}},
         "10.0.0.9",
         0},
        {"a newcomer from an address holding as many as the most is refused",
         {{"10.0.0.1", 16, unfinished},
          {"10.0.0.2", 16, unfinished},
          {"10.0.0.3", 16, unfinished},
          {"10.0.0.4", 16, unfinished}},
         "10.0.0.4",
         std::nullopt},
        {"the address holding the most gives way, not the oldest",
         {{"10.0.0.1", 20, unfinished}, {"10.0.0.2", 44, unfinished}},
         "10.0.0.1",
         1},
        {"a phone's own unfinished line, the only one of its address, stays",
         {{"10.0.0.9", 1, unfinished}, {"10.0.0.1", 63, unfinished}},
         "10.0.0.2",
         1},
        {"requests being answered never give way",
         {{"10.0.0.1", 64, State::commandRunning}},
         "10.0.0.9",
         std::nullopt},
        {"nor those whose whole line is still being decoded",
         {{"10.0.0.1", 64, State::beingDecoded}},
         "10.0.0.9",
         std::nullopt},
        {"only unfinished lines count toward an address's share",
         {{"10.0.0.1", 60, State::commandRunning},
          {"10.0.0.2", 3, unfinished},
          {"10.0.0.1", 1, unfinished}},
         "10.0.0.9",
         1},
    };
    const std::string lineWithoutEnd = R"({"requestID":")";
    // Longer than the reader decodes at once.
    auto longRequest = line(requestFrom(kPhone));
    // The text ends in a closing brace and a line end, so two characters before the end is just
    // inside the object. The added field keeps the JSON valid while making the line long enough to
    // go to the reader's queue.
    longRequest.insert(longRequest.size() - 2,
                       R"(,"extra":")" + std::string(16 * 1024, ' ') + "\"");

    for (const auto& entry : cases) {
        // Declared before the server, so it is destroyed after it and the server never outlives
        // its factory.
        HeldSerialQueues decoding;
        auto server = makeServer({{"PHONE-1", "phone token"}}, decoding);
        // Drops the replies still waiting from the case before, so that they do not mix with this
        // one's.
        commands_ = {};
        startWithHandler(*server);
        std::vector<std::vector<ConnectionId>> groups;
        for (const auto& group : entry.held) {
            auto& ids = groups.emplace_back();
            for (std::size_t index = 0; index < group.count; ++index) {
                // Connecting group by group makes the order of the list the order of age, so the
                // first ID of a group is its oldest.
                ids.push_back(listener_.connect(group.peer));
                // Each running command gets a request of its own, since a repeated ID would be
                // refused as a duplicate. The long request can be the same for all, because none
                // is decoded before the newcomer has been dealt with.
                listener_.deliver(ids.back(), group.state == State::unfinished ? lineWithoutEnd
                                              : group.state == State::beingDecoded
                                                  ? longRequest
                                                  : line(requestFrom(kPhone)));
            }
        }
        loop_.runUntilIdle();

        const auto newcomer = listener_.connect(entry.newcomer);
        loop_.runUntilIdle();
        std::vector<ConnectionId> refused;
        for (const auto& ids : groups) {
            std::ranges::copy_if(ids, std::back_inserter(refused),
                                 [&](auto id) { return listener_.closed(id); });
        }
        if (entry.givesWay) {
            // Compares the whole list, so it also proves that exactly one connection was given up.
            EXPECT_EQ(refused, std::vector{groups[*entry.givesWay].front()}) << entry.what;
            EXPECT_FALSE(listener_.closed(newcomer)) << entry.what;
            const auto calls = commands_.calls;
            listener_.deliver(newcomer, line(requestFrom(kPhone)));
            loop_.runUntilIdle();
            EXPECT_EQ(commands_.calls, calls + 1) << entry.what << ": the newcomer's request runs";
        } else {
            EXPECT_EQ(refused, std::vector<ConnectionId>{}) << entry.what;
            // From here on the newcomer is the refused one, so the check below covers both
            // outcomes.
            refused = {newcomer};
        }
        for (const auto id : refused) {
            const auto answer = answerOn(id);
            // A connection that was closed without an answer gives an empty text, so it fails the
            // comparison instead of dereferencing nothing.
            EXPECT_EQ(answer ? answer->message : "",
                      "This computer is busy with other requests. Try again in a moment.")
                << entry.what;
        }
        // Finishes the held decoding while the server still exists, then lets the loop take in the
        // results before the next case starts.
        decoding.runAll();
        loop_.runUntilIdle();
    }
}

}  // namespace
}  // namespace lumora
