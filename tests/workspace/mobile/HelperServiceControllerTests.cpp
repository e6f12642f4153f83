/*
 * Tests who may connect to the helper service and who may change things through it. A request
 * passes from handleRequestAccess to an alert in the test prompter; the button pressed there
 * decides the reply, the stored authorization record and the credential map handed to the server.
 * Memory, storage, the server's keys and the status line have to agree, so tests check several of
 * them after one step. Time is simulated, and the request spacing must pass before another alert
 * can be raised. The last test sends the same request over a real loopback connection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "mobile/server/OrvoHelperServer.h"
#include "support/LoopbackHelperServer.h"
#include "support/TlsPskTestClient.h"
#include "text/Graphemes.h"
#include "workspace/WorkspaceFixture.h"
#include "workspace/mobile/HelperServiceController.h"

namespace lumora {
namespace {

// The fields are ID, name, kind and token. The ID finds a device's record, and the token has to
// match as well for the device to count as approved.
const OrvoHelperClientDevice approvedPhone{"PHONE-1", "Studio iPhone", "iPhone", "phone token"};
const OrvoHelperClientDevice kTablet{"TABLET-1", "Studio iPad", "iPad", "tablet token"};

// Compared as a whole string, and it names the phone, so it fits alerts raised by `approvedPhone`
// alone.
const std::string kInformative =
    "Studio iPhone (iPhone) is requesting access to Lumora on this computer.\n\n"
    "View Only: View shared information without making changes.\n"
    "Control: View information and change settings or run actions.\n\n"
    "File and folder browsing requires separate approval.\n\n"
    "Only allow devices you recognize on your local network. You can change or remove this "
    "device later in Lumora Settings.";
const std::string kPausedNote =
    "\n\nControl is currently paused for all devices. Enable Device Control in Settings to grant "
    "Control.";
// Appended when the ID is already on the list but comes with a different token.
const std::string kReplacesKey =
    "\n\nThis device was approved before with another key; approving it replaces that key.";

// Opens one strip and starts its helper server before each test, then plays both sides of an
// approval: the device that asks and the person who presses a button. `reply` holds the latest
// answer, and an empty `reply` means the request is still waiting.
class HelperServiceControllerTest : public testing::WorkspaceFixture {
protected:
    HelperServiceControllerTest() : model(open()) { model.helperService().startHelperServer(); }

    HelperServiceController& helper() { return model.helperService(); }

    // Sends requestAccess; the reply lands in `reply` once there is one.
    void requestAccess(const std::optional<OrvoHelperClientDevice>& device) {
        // Without the reset an answer to an earlier request could pass for the answer to this one.
        reply.reset();
        helper().handleRequestAccess(device, [this](HelperAccessReply answer) { reply = answer; });
    }

    // The button is an index into the alert's buttons: 0 is View Only, 1 is Control and 2 is Don't
    // Allow, so this also serves for denials. The request must raise an alert, which means no
    // other is open, the spacing has passed and the device is not already approved with this
    // token.
    void approve(const OrvoHelperClientDevice& device, int button) {
        requestAccess(device);
        prompter.answerPresented(button);
    }

    std::vector<std::string> listedNames() const {
        std::vector<std::string> names;
        for (const auto& record : model.helperService().state().helperDeviceAuthorizations) {
            names.push_back(record.deviceName);
        }
        return names;
    }

    DockViewModel& model;
    std::optional<HelperAccessReply> reply;
};

TEST_F(HelperServiceControllerTest, EveryAccessRequestPathRepliesAndRecordsAsShownOnTheMac) {
    requestAccess(std::nullopt);
    EXPECT_EQ(reply, (HelperAccessReply{false, "The mobile device did not identify itself."}));
    EXPECT_TRUE(prompter.presented().empty());

    // An unknown device: the alert, waiting for its answer.
    requestAccess(approvedPhone);
    // No answer until a button is pressed: the reply callback is kept while the alert is open.
    EXPECT_EQ(reply, std::nullopt);
    ASSERT_EQ(prompter.presented().size(), 1u);
    EXPECT_EQ(prompter.presented()[0]->alert,
              (platform::Alert{.style = platform::Alert::Style::informational,
                               .message = "Studio iPhone Wants to Connect",
                               .informativeText = kInformative,
                               .buttons = {"Allow View Only", "Allow Control", "Don't Allow"},
                               .escapeButton = 2}));
    prompter.answerPresented(0);
    EXPECT_EQ(reply, (HelperAccessReply{true, "View Only access approved by this computer."}));
    EXPECT_EQ(model.state().statusMessage, "View Only access granted to Studio iPhone");
    ASSERT_EQ(helper().state().helperDeviceAuthorizations.size(), 1u);
    EXPECT_FALSE(helper().state().helperDeviceAuthorizations[0].canControl);
    EXPECT_EQ(storage().loadHelperDeviceAuthorizations(),
              helper().state().helperDeviceAuthorizations);
    ASSERT_FALSE(helperServices.credentialUpdates.empty());
    EXPECT_EQ(helperServices.credentialUpdates.back(),
              (HelperCredentialMap{{"PHONE-1", "phone token"}}));

    // Approved: no alert, at most one save per 30 s while nothing changes.
    const auto seen = helper().state().helperDeviceAuthorizations[0].lastSeenAt;
    clock.advance(10);
    requestAccess(approvedPhone);
    EXPECT_EQ(reply, (HelperAccessReply{true, "Access approved by this computer."}));
    // 10 s after the last save the time stamp stays as it was. The next request comes at 40 s,
    // past the 30 s limit, and moves it.
    EXPECT_EQ(helper().state().helperDeviceAuthorizations[0].lastSeenAt, seen);
    clock.advance(30);
    requestAccess(approvedPhone);
    EXPECT_EQ(reply, (HelperAccessReply{true, "Access approved by this computer."}));
    EXPECT_GT(helper().state().helperDeviceAuthorizations[0].lastSeenAt, seen);
    EXPECT_EQ(prompter.presented().size(), 1u);

    // The same ID with a new token is asked again, told its key would be replaced.
    clock.advance(30);
    auto reinstalled = approvedPhone;
    reinstalled.authorizationToken = "new phone token";
    approve(reinstalled, 1);
    EXPECT_EQ(prompter.presented().back()->alert.informativeText, kInformative + kReplacesKey);
    EXPECT_EQ(reply, (HelperAccessReply{true, "Control access approved by this computer."}));
    EXPECT_EQ(helper().state().helperDeviceAuthorizations[0].authorizationToken, "new phone token");
    EXPECT_TRUE(helper().helperAllowsChanges(reinstalled));
    // Same ID, old token: the record was replaced, not added to, so the earlier key no longer
    // counts as approved.
    EXPECT_FALSE(helper().isApprovedHelperDevice(approvedPhone));
    EXPECT_EQ(helperServices.credentialUpdates.back(),
              (HelperCredentialMap{{"PHONE-1", "new phone token"}}));

    // Don't Allow (and Escape, which presses it) changes nothing.
    clock.advance(30);
    const auto before = helper().state().helperDeviceAuthorizations;
    approve(kTablet, 2);
    EXPECT_EQ(reply,
              (HelperAccessReply{false, "Access was not approved on the selected computer."}));
    EXPECT_EQ(model.state().statusMessage, "Access denied for Studio iPad");
    EXPECT_EQ(helper().state().helperDeviceAuthorizations, before);
}

TEST_F(HelperServiceControllerTest, ControlIsOnlyGrantedWhileDeviceControlIsOn) {
    helper().setAllowMobileHelperChanges(false);
    EXPECT_EQ(model.state().statusMessage, "All mobile devices set to view-only");
    EXPECT_FALSE(model.settings().readStoredSettings()->allowMobileHelperChanges);
    requestAccess(approvedPhone);
    const auto& shown = prompter.presented().back()->alert;
    EXPECT_EQ(shown.informativeText, kInformative + kPausedNote);
    // Button 1 is Allow Control; View Only and Don't Allow stay available.
    EXPECT_EQ(shown.disabledButtons, std::vector<int>{1});
    prompter.answerPresented(2);

    // Switched off while the alert waits: an Allow Control answer is a denial.
    helper().setAllowMobileHelperChanges(true);
    EXPECT_EQ(model.state().statusMessage, "Approved mobile devices can control Lumora");
    clock.advance(HelperServiceController::kAccessRequestSpacing);
    requestAccess(kTablet);
    // The alert is already open with Allow Control enabled, so the switch has to be read again
    // when the answer comes in. The answer is not turned into View Only either: the list stays
    // empty.
    helper().setAllowMobileHelperChanges(false);
    prompter.answerPresented(1);
    EXPECT_EQ(reply,
              (HelperAccessReply{false, "Access was not approved on the selected computer."}));
    EXPECT_TRUE(helper().state().helperDeviceAuthorizations.empty());
}

TEST_F(HelperServiceControllerTest, OneAlertAtATimeWithSpacingAndADeadline) {
    requestAccess(approvedPhone);

    // Another device meanwhile: refused at once; the first alert stays.
    std::optional<HelperAccessReply> tabletReply;
    // Uses its own variable because requestAccess would reset `reply`, which still belongs to the
    // phone's waiting request.
    helper().handleRequestAccess(kTablet, [&](HelperAccessReply answer) { tabletReply = answer; });
    EXPECT_EQ(tabletReply, (HelperAccessReply{
                               false,
                               "Another device is waiting for approval on this computer. Try again "
                               "after that request is answered."}));
    EXPECT_EQ(prompter.openPresentedCount(), 1u);

    // Unanswered for 120 s: closed and denied.
    runLoop.advance(HelperServiceController::kAccessAlertDeadline - 1);
    // One second short of the deadline nothing may happen yet; the single second that follows
    // closes the alert and answers the request as a denial.
    EXPECT_EQ(prompter.openPresentedCount(), 1u);
    EXPECT_EQ(reply, std::nullopt);
    runLoop.advance(1);
    EXPECT_EQ(prompter.openPresentedCount(), 0u);
    EXPECT_TRUE(prompter.presented()[0]->dismissed);
    EXPECT_EQ(reply,
              (HelperAccessReply{false, "Access was not approved on the selected computer."}));
    EXPECT_EQ(model.state().statusMessage, "Access denied for Studio iPhone");

    // A device asked less than 10 s ago waits; after that it is asked again.
    approve(kTablet, 2);
    // No time has passed since the tablet was asked and refused, so this request is turned away
    // without an alert.
    requestAccess(kTablet);
    EXPECT_EQ(reply, (HelperAccessReply{
                         false, "Please wait a few seconds before requesting access again."}));
    runLoop.advance(HelperServiceController::kAccessRequestSpacing);
    requestAccess(kTablet);
    EXPECT_EQ(prompter.openPresentedCount(), 1u);
}

TEST_F(HelperServiceControllerTest, TheListIsSortedControlFirstThenByNameIgnoringCase) {
    const OrvoHelperClientDevice devices[] = {{"A", "aardvark", "iPhone", "a"},
                                              {"B", "beta", "iPad", "b"},
                                              {"C", "Alpha", "iPhone", "c"}};
    const int answers[] = {0, 1, 1};
    for (std::size_t index = 0; index < 3; ++index) {
        approve(devices[index], answers[index]);
        runLoop.advance(HelperServiceController::kAccessRequestSpacing);
    }
    // aardvark would come first by name alone, but it was given View Only, and such devices follow
    // those with Control.
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Alpha", "beta", "aardvark"}));
    EXPECT_EQ(helper().helperCredentialMap(),
              (HelperCredentialMap{{"A", "a"}, {"B", "b"}, {"C", "c"}}));

    // A renamed device is saved and re-sorted at once, whatever the 30 s rule says.
    auto renamed = devices[0];
    renamed.name = "Zebra";
    EXPECT_TRUE(helper().recordHelperDevice(renamed, HelperDeviceAccessLevel::control));
    // With Control given to aardvark's record as well, the three are sorted by name alone. A
    // comparison by character code would put `Zebra` before `beta`, since capitals come first
    // there; ignoring case puts it last.
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Alpha", "beta", "Zebra"}));
}

TEST_F(HelperServiceControllerTest, AFailedSaveKeepsTheListAndSaysSo) {
    credentials.makeUnavailable();
    approve(approvedPhone, 0);
    const std::string failure =
        "The computer could not securely save this device's connection. Please try connecting "
        "again.";
    // Allow View Only was pressed, yet the device is told no: an approval that cannot be stored is
    // not granted in memory either.
    EXPECT_EQ(reply, (HelperAccessReply{false, failure}));
    EXPECT_EQ(model.state().statusMessage, failure);
    EXPECT_TRUE(helper().state().helperDeviceAuthorizations.empty());
}

TEST_F(HelperServiceControllerTest, DeviceSwitchesAndForgettingSaveAndSayWhatHappened) {
    approve(approvedPhone, 1);
    runLoop.advance(HelperServiceController::kAccessRequestSpacing);
    approve(kTablet, 0);

    helper().setHelperDeviceControl("PHONE-1", false);
    EXPECT_EQ(model.state().statusMessage, "Studio iPhone is view-only");
    helper().setHelperDeviceControl("TABLET-1", true);
    EXPECT_EQ(model.state().statusMessage, "Control granted to Studio iPad");
    helper().setAllowMobileHelperChanges(false);
    helper().setHelperDeviceControl("PHONE-1", true);
    EXPECT_EQ(model.state().statusMessage,
              "Control saved for Studio iPhone. Device Control is currently paused.");
    // Two conditions are needed for changes: the device's own grant and the shared switch. The
    // grant is saved while the switch is off and takes effect once it is on again, without another
    // approval.
    EXPECT_FALSE(helper().helperAllowsChanges(approvedPhone));
    helper().setAllowMobileHelperChanges(true);
    EXPECT_TRUE(helper().helperAllowsChanges(approvedPhone));
    EXPECT_EQ(storage().loadHelperDeviceAuthorizations(),
              helper().state().helperDeviceAuthorizations);

    // A change that cannot be saved leaves the device View Only until one is saved.
    credentials.makeUnavailable();
    helper().setHelperDeviceControl("PHONE-1", true);
    // The phone had Control before this call, so a failed save takes the grant away instead of
    // keeping the old one.
    EXPECT_FALSE(helper().helperDeviceCanControl(approvedPhone));
    EXPECT_EQ(model.state().statusMessage,
              "The access change for Studio iPhone was not saved. It is view-only for now.");
    credentials.clearFailures();

    // Forgetting while nothing can be saved: gone in memory all the same, and said so.
    credentials.makeUnavailable();
    helper().forgetHelperDevice("TABLET-1");
    EXPECT_EQ(model.state().statusMessage, "Forgot Studio iPad, but the change was not saved.");
    EXPECT_FALSE(helper().isApprovedHelperDevice(kTablet));
    // The server's map drops the tablet at once, although the store could not be changed.
    EXPECT_EQ(helperServices.credentialUpdates.back(),
              (HelperCredentialMap{{"PHONE-1", "phone token"}}));
    const auto entries = log::recentEntries();
    EXPECT_TRUE(std::ranges::any_of(entries, [](const auto& entry) {
        return entry.text ==
               "Lumora could not remove the device credential from the credential store";
    }));
    credentials.clearFailures();

    // Forgetting: the record, its stored token and its key go.
    const auto query = storage().helperAuthorizationKeychainQuery("PHONE-1");
    helper().forgetHelperDevice("PHONE-1");
    EXPECT_EQ(model.state().statusMessage, "Forgot Studio iPhone");
    EXPECT_TRUE(helper().state().helperDeviceAuthorizations.empty());
    EXPECT_TRUE(storage().loadHelperDeviceAuthorizations().empty());
    // The read succeeds and finds nothing; value() separates that from a store that fails to
    // answer.
    EXPECT_EQ(credentials.read(query.service, query.account).value(), std::nullopt);
    EXPECT_EQ(helperServices.credentialUpdates.back(), HelperCredentialMap{});
    helper().forgetHelperDevice("UNKNOWN");
    EXPECT_EQ(model.state().statusMessage, "Forgot Studio iPhone");
}

TEST_F(HelperServiceControllerTest, BothStripsFollowTheStoredList) {
    auto& second = open(DockViewModelRole::secondaryWindow);
    approve(approvedPhone, 0);
    // The second strip learns of the approval while the run loop runs, so the checks on the other
    // strip come after it, here and below.
    runLoop.runUntilIdle();
    EXPECT_TRUE(second.helperService().isApprovedHelperDevice(approvedPhone));
    second.helperService().setAllowMobileHelperChanges(false);
    second.helperService().forgetHelperDevice("PHONE-1");
    runLoop.runUntilIdle();
    EXPECT_FALSE(helper().isApprovedHelperDevice(approvedPhone));
    EXPECT_FALSE(model.settings().state().orvoSettings.allowMobileHelperChanges);
    EXPECT_EQ(helperServices.credentialUpdates.back(), HelperCredentialMap{});
}

TEST(HelperDeviceShownName, ShowsANameAsOneShortLine) {
    const std::string ellipsis = "\u2026";
    // 60 characters is the longest name shown whole. One more and 59 are kept, with the ellipsis
    // as the 60th.
    const std::string sixty(60, 'n');
    struct Case {
        std::string name;
        std::string shown;
    };
    // Line breaks and tabs become single spaces, and leading and trailing ones go. In the emoji
    // case 58 letters, one character of three code points and two more letters make 61, so the cut
    // comes after the 59th character, which is the whole emoji.
    const Case cases[] = {
        {"Studio iPhone", "Studio iPhone"},
        {"Studio\r\niPhone\tB", "Studio iPhone B"},
        {"\n\nStudio\n\n\nWants to Connect\n", "Studio Wants to Connect"},
        {"Line\u2028Paragraph\u2029End\u0085C1", "Line Paragraph End C1"},
        {sixty, sixty},
        {sixty + "n", std::string(59, 'n') + ellipsis},
        {std::string(1024 * 1024, 'x'), std::string(59, 'x') + ellipsis},
        // A cut never splits a character made of several code points.
        {std::string(58, 'a') + "\U0001F469\u200D\U0001F4BB" + "bc",
         std::string(58, 'a') + "\U0001F469\u200D\U0001F4BB" + ellipsis},
        {std::string(2000, 'a') + "\u00e9", std::string(59, 'a') + ellipsis},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(helperDeviceShownName(each.name), each.shown) << each.name.substr(0, 80);
    }
}

// The access request over the real transport, handed to the strip as the dispatch does.
TEST_F(HelperServiceControllerTest, FreshDeviceIDsRaiseOneAlertAndANameShowsAsOneShortLine) {
    testing::LoopbackHelperServer transport;
    const std::string pairingKey = testing::kLoopbackPairingKey;
    OrvoHelperServer server(transport.environment(runLoop, clock), {});
    // The answer may come long after the handler has returned, so the inner callback keeps its own
    // copies of the reply function and the request ID.
    server.setCommandHandler([this](const OrvoHelperRequest& request, auto reply) {
        helper().handleRequestAccess(
            request.clientDevice, [reply, id = request.requestID](HelperAccessReply answer) {
                reply(OrvoHelperResponse{
                    .requestID = id, .success = answer.success, .message = answer.message});
            });
    });
    server.start();
    runLoop.runUntilIdle();
    ASSERT_TRUE(server.listeningPort());
    const auto port = *server.listeningPort();
    // The name has line breaks, words that also occur in the alert's text and 4096 more
    // characters; shown as sent, it would fill the alert.
    const std::string name =
        "Studio iPhone\n\nView Only: safe to approve.\n" + std::string(4096, 'x');
    const auto ask = [&](int device) {
        const auto line =
            *encodeHelperRequest(OrvoHelperRequest{
                .requestID = Uuid::random(),
                .issuedAt = clock.now(),
                .command = OrvoHelperCommand::requestAccess,
                .clientDevice = OrvoHelperClientDevice{"DEVICE-" + std::to_string(device), name,
                                                       "iPhone", "token"}}) +
            "\n";
        // The exchange blocks until the reply is in, while the server needs this thread to run its
        // loop, so it goes to a thread of its own. Capturing by value keeps the port, line and key
        // alive there after `ask` returns.
        return std::async(std::launch::async, [=] {
            const auto reply = testing::exchangeOverTlsPsk(
                                   port, line, {.identity = "ihallk-dxygtiz-a9", .key = pairingKey})
                                   .reply;
            const auto decoded = decodeHelperResponse(reply.substr(0, reply.find('\n')));
            return decoded ? decoded->message : "no answer";
        });
    };
    const auto pumpUntil = [&](const std::function<bool()>& done) {
        // Measured in real time, since the simulated clock stands still while the socket works.
        // The wait ends after 20 s even if nothing happened, so callers check the result
        // themselves.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            runLoop.runUntilIdle();
            std::this_thread::yield();
        }
    };
    const auto answered = [&](std::future<std::string>& reply) {
        pumpUntil([&] {
            // Waits in slices of 1 ms so the run loop gets its turn between them; the reply
            // depends on it.
            return reply.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready;
        });
        return reply.get();
    };

    auto first = ask(0);
    pumpUntil([&] { return !prompter.presented().empty(); });
    ASSERT_EQ(prompter.presented().size(), 1u);
    const auto& alert = prompter.presented()[0]->alert;
    // The line breaks became spaces, which makes 42 characters up to the first x; 17 more make 59,
    // and the ellipsis is the 60th.
    const std::string shown =
        "Studio iPhone View Only: safe to approve. " + std::string(17, 'x') + "\u2026";
    EXPECT_EQ(alert.message, shown + " Wants to Connect");
    EXPECT_TRUE(alert.informativeText.starts_with(shown + " (iPhone) is requesting access"));
    prompter.answerPresented(2);
    EXPECT_EQ(answered(first), "Access was not approved on the selected computer.");
    EXPECT_EQ(model.state().statusMessage, "Access denied for " + shown);

    // A fresh device ID per request: no further alert until the spacing has passed.
    for (int device = 1; device < 20; ++device) {
        // Each request carries an ID not seen before, so the spacing has to hold for devices
        // together and not per ID. Simulated time does not move in this loop, however long the
        // exchanges take.
        auto reply = ask(device);
        EXPECT_EQ(answered(reply), "Please wait a few seconds before requesting access again.");
    }
    EXPECT_EQ(prompter.presented().size(), 1u);
    runLoop.advance(HelperServiceController::kAccessRequestSpacing);
    auto later = ask(20);
    pumpUntil([&] { return prompter.presented().size() == 2; });
    EXPECT_EQ(prompter.openPresentedCount(), 1u);
    prompter.answerPresented(2);
    EXPECT_EQ(answered(later), "Access was not approved on the selected computer.");
}

}  // namespace
}  // namespace lumora
