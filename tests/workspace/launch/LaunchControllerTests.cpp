/*
 * Runs a strip's launch on virtual time and checks what the overlay shows, how long it stays and
 * which services it starts. Each test opens a model, calls startLaunchEstablishment and advances
 * the run loop, in small steps until the overlay goes or by a fixed time to stop partway.
 * recordMessages has to come before the launch starts, since it sees a message only when the model
 * announces a change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

class LaunchControllerTest : public WorkspaceFixture {
protected:
    // Every launch message as it was published, in order, without repeats.
    std::vector<std::string> recordMessages(DockViewModel& model) {
        // Held in a member because the recording has to go on after this method returns.
        subscription = model.changes().subscribe([this, &model] {
            const auto& message = model.launch().state().launchEstablishmentMessage;
            // The model announces other changes too, so the same message can be seen many times in
            // a row; only a new one is added.
            if (messages.empty() || messages.back() != message) {
                messages.push_back(message);
            }
            progress.push_back(model.launch().state().launchEstablishmentProgress);
        });
        // This copy holds what was recorded so far, usually nothing. The tests read the `messages`
        // member, which keeps growing.
        return messages;
    }

    std::vector<std::string> messages;
    std::vector<double> progress;
    platform::Observable::Subscription subscription;
};

TEST_F(LaunchControllerTest, WithoutASessionTheOverlayGoesAfterItsMinimumWait) {
    auto& model = open();
    recordMessages(model);
    const double started = clock.uptime();

    model.launch().startLaunchEstablishment();
    runLoop.advanceUntil([&] { return !model.launch().state().isEstablishingAfterLaunch; }, 10,
                         0.01);

    EXPECT_EQ(messages,
              (std::vector<std::string>{"Starting device services", "Connecting to Capture One",
                                        "Reading session folders", "Finishing setup", "Ready"}));
    // Measured in uptime, with steps of 0.01 to stay within the tolerance: the overlay has to end
    // between 1.24 and 1.28 seconds.
    EXPECT_NEAR(clock.uptime() - started, 1.26, 0.02);
    EXPECT_EQ(model.state().statusMessage, "Ready");
    EXPECT_EQ(model.launch().state().launchEstablishmentProgress, 1.0);
    EXPECT_TRUE(
        std::all_of(progress.begin(), progress.end(), [](double value) { return value <= 1.0; }));
    EXPECT_TRUE(model.helperService().hasHelperServer());
    EXPECT_EQ(helperServices.started, 1);
    EXPECT_TRUE(model.polling().isPollingLifecycleActive());
    // The connecting message is shown even without a session, but no script is run.
    EXPECT_TRUE(captureOne.scriptsRun().empty());
}

TEST_F(LaunchControllerTest, AWallClockSetBackDoesNotHoldTheOverlay) {
    auto& model = open();
    model.launch().startLaunchEstablishment();
    runLoop.advance(0.3);
    // Uptime is not touched by the wall clock change below, so it can still measure the wait.
    const double started = clock.uptime();

    // The wall clock jumps an hour back while the launch waits for its reads.
    clock.setNow(clock.now() - std::chrono::hours(1));
    runLoop.advanceUntil([&] { return !model.launch().state().isEstablishingAfterLaunch; }, 10,
                         0.01);

    // Tells an overlay that ended from a loop that gave up at its limit of 10.
    EXPECT_FALSE(model.launch().state().isEstablishingAfterLaunch);
    EXPECT_LT(clock.uptime() - started, 2.0);
}

TEST_F(LaunchControllerTest, ReadyKeepsAStatusSetMeanwhileAndRunsOnlyOnce) {
    auto& model = open();
    model.launch().startLaunchEstablishment();
    runLoop.advance(0.3);
    model.setTexts().setName("Key", 1);
    model.sets().selectSet(1);
    runLoop.advance(2);

    EXPECT_FALSE(model.launch().state().isEstablishingAfterLaunch);
    // The end of the launch must not write Ready over the status that selecting the Set left.
    EXPECT_EQ(model.state().statusMessage, "Loaded SET 1");

    // A second start after the launch has finished must not create another helper service.
    model.launch().startLaunchEstablishment();
    runLoop.advance(2);
    EXPECT_EQ(helperServices.created, 1);
}

TEST_F(LaunchControllerTest, SecondStripStartsNoHelperService) {
    auto& second = open(DockViewModelRole::secondaryWindow);

    second.launch().startLaunchEstablishment();
    runLoop.advance(2);

    EXPECT_FALSE(second.launch().state().isEstablishingAfterLaunch);
    EXPECT_EQ(helperServices.created, 0);
}

TEST_F(LaunchControllerTest, ClosingDuringLaunchStopsBeforeReady) {
    auto& model = open();
    recordMessages(model);
    model.launch().startLaunchEstablishment();
    // Well short of the 1.26 seconds a launch takes without a session, so it is still under way
    // when polling stops.
    runLoop.advance(0.5);

    model.polling().stopPolling();
    runLoop.advance(6);

    // The flag stays set because the step that clears it belongs to the part of the launch that no
    // longer runs, even 6 seconds later.
    EXPECT_TRUE(model.launch().state().isEstablishingAfterLaunch);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Ready"), 0);
    EXPECT_EQ(helperServices.stopped, 1);
    EXPECT_FALSE(model.polling().isPollingLifecycleActive());
}

TEST_F(LaunchControllerTest, WithASessionItConnectsAndStartsPolling) {
    auto& model = open();
    model.sessions().assignSession(openSession("Beauty"));
    // Forgets the scripts that opening and assigning the session may have run.
    captureOne.clearScriptsRun();
    recordMessages(model);

    model.launch().startLaunchEstablishment();
    runLoop.advanceUntil([&] { return !model.launch().state().isEstablishingAfterLaunch; }, 10,
                         0.01);

    EXPECT_NE(std::find(messages.begin(), messages.end(), "Connecting to Capture One"),
              messages.end());
    EXPECT_EQ(messages.back(), "Ready");
    EXPECT_EQ(model.sessions().state().openCaptureOneSessions.size(), 1u);
    EXPECT_TRUE(model.polling().hasRefreshTimer());
    EXPECT_TRUE(model.sessions().hasOpenSessionIdentityTimer());
}

TEST_F(LaunchControllerTest, WithASessionTheOverlayWaitsForTheFirstFolderScan) {
    // Held before the model opens, so that its background calls queue up from the start.
    holdBridgeCalls();
    auto& model = open();
    model.sessions().assignSession(openSession("Beauty"));
    // Runs the calls queued by the assignment; later ones are held again, which is why the scan
    // below stays pending.
    releaseBridgeCalls();
    recordMessages(model);

    // The scan stays queued past the overlay's minimum wait: the overlay waits for it.
    model.launch().startLaunchEstablishment();
    runLoop.advance(2);
    EXPECT_TRUE(model.launch().state().isEstablishingAfterLaunch);
    EXPECT_TRUE(model.folders().state().isRefreshingSessionFolders);

    // The scan folds the launch's request into one rerun after it.
    for (int round = 0; round < 5 && queuedExecutor.pendingCount() > 0; ++round) {
        // One release can queue the next piece of work. The limit of five rounds makes endless
        // reruns fail the checks below instead of hanging the test.
        releaseBridgeCalls();
    }
    EXPECT_FALSE(model.folders().state().isRefreshingSessionFolders);
    EXPECT_TRUE(model.folders().state().sessionFolderLastRefreshedAt);
    runLoop.advanceUntil([&] { return !model.launch().state().isEstablishingAfterLaunch; }, 2,
                         0.01);
    EXPECT_FALSE(model.launch().state().isEstablishingAfterLaunch);
    EXPECT_EQ(messages.back(), "Ready");
}

}  // namespace
}  // namespace lumora::testing
