/*
 * Exercises how a strip starts, swaps and stops its timers and how its launch sequence runs,
 * against a simulated Capture One and a run loop the tests advance by hand. The polling tests
 * assign a session, start polling, then change one thing and check both the view model's state and
 * the timers left in the run loop. The launch tests subscribe to model changes before starting the
 * launch, so that the published messages can be compared in order. Elapsed time is taken from the
 * simulated clock's uptime, not from real waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Role = DockViewModelRole;

class DockViewModelPollingTest : public WorkspaceFixture {
protected:
    // Counts how often a timer of the given interval is scheduled right now.
    std::size_t timersOf(double interval) const {
        // Intervals are compared as exact doubles, so a test has to pass the same value the timer
        // was scheduled with; 0.22 matches, a value computed to nearly 0.22 may not.
        const auto intervals = runLoop.activeTimerIntervals();
        return static_cast<std::size_t>(std::count(intervals.begin(), intervals.end(), interval));
    }
};

TEST_F(DockViewModelPollingTest, NoSessionMeansNoRefreshOrIdentityTimer) {
    auto& strip = openStrip();
    auto& model = *strip.viewModel;

    model.startPolling();

    EXPECT_TRUE(model.isPollingLifecycleActive());
    EXPECT_FALSE(model.hasRefreshTimer());
    EXPECT_FALSE(model.hasOpenSessionIdentityTimer());
    // Stronger than the two flags above: no timer of any kind may be left running while no session
    // is assigned, even though the polling lifecycle counts as active.
    EXPECT_EQ(runLoop.pendingTimerCount(), 0u);
    EXPECT_EQ(strip.cameraDiscovery.starts, 0);
}

TEST_F(DockViewModelPollingTest, TimersFollowTheSessionAndTheLockAndStopWithPolling) {
    auto& strip = openStrip();
    auto& model = *strip.viewModel;
    const auto session = openSession("Beauty");
    model.assignSession(session);
    model.startPolling();

    EXPECT_EQ(model.automaticPollInterval(), 0.22);
    EXPECT_EQ(timersOf(0.22), 1u);
    EXPECT_EQ(timersOf(5), 1u);
    EXPECT_EQ(timersOf(20), 2u);  // folder refresh and the contact-sheet album watch
    EXPECT_TRUE(strip.cameraDiscovery.running);

    model.setLockEnabled(true);
    // Starting again while polling must replace the refresh timer, not add one: afterwards one
    // timer runs at 0.1, none at 0.22, and the 5 second timer is still single.
    model.startPolling();
    EXPECT_EQ(model.automaticPollInterval(), 0.1);
    EXPECT_EQ(timersOf(0.1), 1u);
    EXPECT_EQ(timersOf(0.22), 0u);
    EXPECT_EQ(timersOf(5), 1u);

    model.stopPolling();
    EXPECT_FALSE(model.isPollingLifecycleActive());
    // Counts every timer in the run loop, so stopping has to cancel the 5 and 20 second timers as
    // well as the refresh timer.
    EXPECT_EQ(runLoop.pendingTimerCount(), 0u);
    EXPECT_FALSE(strip.cameraDiscovery.running);
}

// The second strip has its own session and its own refresh timer, yet leaves the check for open
// sessions to the primary strip. Multi mode is written to storage before the strip opens.
TEST_F(DockViewModelPollingTest, OnlyThePrimaryStripChecksOpenSessions) {
    OrvoSettings stored;
    stored.sessionWorkflowMode = SessionWorkflowMode::multi;
    writeStored(stored, storage().settingsURL());
    auto& second = open(Role::secondaryWindow);
    second.assignSession(openSession("Second"));

    second.startPolling();

    EXPECT_TRUE(second.hasRefreshTimer());
    EXPECT_FALSE(second.hasOpenSessionIdentityTimer());
}

TEST_F(DockViewModelPollingTest, QuittingCaptureOneDropsSessionsCamerasAndLocks) {
    auto& model = open();
    model.assignSession(openSession("Beauty"));
    storage().saveCameraAssignments(
        {{1, CameraAssignment{.slot = 1, .cameraID = "serial:42", .displayName = "Body"}}});
    model.startPolling();
    runLoop.runUntilIdle();
    model.refreshOpenCaptureOneSessions(true);
    runLoop.runUntilIdle();
    // These asserts prove there is something to drop; without them the empty checks at the end
    // could pass on a model that never held a camera or session.
    ASSERT_EQ(model.state().assignments.size(), 1u);
    ASSERT_EQ(model.state().openCaptureOneSessions.size(), 1u);
    model.setLockEnabled(true);
    model.startPolling();

    captureOne.quit();
    // Just past 5 seconds, so the 5 second timer fires once after the quit and no explicit refresh
    // is needed.
    runLoop.advance(5.01);

    EXPECT_TRUE(model.state().sessionAssignments.empty());
    EXPECT_TRUE(model.state().assignments.empty());
    EXPECT_FALSE(model.isAnyLockEnabled());
    // The stored assignments must go too, not just those in memory. The refresh timer then ends
    // without a call to stopPolling.
    EXPECT_TRUE(storage().loadSessionAssignments().empty());
    EXPECT_FALSE(model.hasRefreshTimer());
}

// Counterpart of the quit test: a read that fails says nothing about which sessions are open, so
// the assignment and the refresh timer must survive, whereas a quit clears them.
TEST_F(DockViewModelPollingTest, AFailedSessionReadChangesNothing) {
    auto& model = open();
    const auto session = openSession("Beauty");
    model.assignSession(session);
    model.startPolling();
    runLoop.runUntilIdle();

    captureOne.injectFault({.kind = sim::SimulatedFault::Kind::nonZeroExit,
                            .text = "boom",
                            .remaining = std::nullopt});
    // The failure is met on an explicit refresh and the clock then passes the 5 second check. The
    // refreshing flag must be down again afterwards, or the model would look busy after an error.
    model.refreshOpenCaptureOneSessions(true);
    runLoop.advance(5.01);

    EXPECT_EQ(model.state().sessionAssignments.size(), 1u);
    EXPECT_FALSE(model.isRefreshingOpenCaptureOneSessions());
    EXPECT_TRUE(model.hasRefreshTimer());
}

TEST_F(DockViewModelPollingTest, ANewSessionInCaptureOneIsPickedUpByTheIdentityCheck) {
    auto& model = open();
    model.assignSession(openSession("Beauty"));
    model.startPolling();
    runLoop.runUntilIdle();
    model.refreshOpenCaptureOneSessions(false);
    runLoop.runUntilIdle();
    ASSERT_EQ(model.state().openCaptureOneSessions.size(), 1u);

    openSession("Detail");
    runLoop.advance(5.01);

    EXPECT_EQ(model.state().openCaptureOneSessions.size(), 2u);
    // The new session joins the open list, which grows from 1 to 2, but is not assigned to a
    // workspace by itself.
    EXPECT_EQ(model.state().sessionAssignments.size(), 1u);
}

TEST_F(DockViewModelPollingTest, PromotedSecondStripBecomesWorkspaceOne) {
    auto& primary = open();
    EXPECT_FALSE(primary.hasHelperServer());
    // Promoting a strip that is already primary changes nothing here: no helper server appears,
    // while the same call on a second strip starts both the server and polling.
    primary.promoteToPrimary();
    EXPECT_FALSE(primary.hasHelperServer());

    auto& second = open(Role::secondaryWindow);
    second.promoteToPrimary();

    EXPECT_EQ(second.instanceRole(), Role::primary);
    EXPECT_EQ(second.workspaceNumber(), 1);
    EXPECT_TRUE(second.hasHelperServer());
    EXPECT_TRUE(second.isPollingLifecycleActive());
}

class DockViewModelLaunchTest : public WorkspaceFixture {
protected:
    // Every launch message as it was published, in order, without repeats.
    std::vector<std::string> recordMessages(DockViewModel& model) {
        subscription = model.changes().subscribe([this, &model] {
            const auto& message = model.state().launchEstablishmentMessage;
            // Only the last entry is compared, so a message that returns after a different one is
            // recorded again. Progress is stored on each change, which can make that list longer
            // than the messages.
            if (messages.empty() || messages.back() != message) {
                messages.push_back(message);
            }
            progress.push_back(model.state().launchEstablishmentProgress);
        });
        return messages;
    }

    std::vector<std::string> messages;
    std::vector<double> progress;
    // Declared after the two vectors its callback writes to, so it is destroyed before them.
    platform::Observable::Subscription subscription;
};

TEST_F(DockViewModelLaunchTest, WithoutASessionTheOverlayGoesAfterItsMinimumWait) {
    auto& model = open();
    recordMessages(model);
    const double started = clock.uptime();

    model.startLaunchEstablishment();
    runLoop.advanceUntil([&] { return !model.state().isEstablishingAfterLaunch; }, 10, 0.01);

    EXPECT_EQ(messages,
              (std::vector<std::string>{"Starting device services", "Connecting to Capture One",
                                        "Reading session folders", "Finishing setup", "Ready"}));
    // Accepts 1.24 to 1.28 seconds of simulated uptime, the minimum the overlay stays up even with
    // no session to read.
    EXPECT_NEAR(clock.uptime() - started, 1.26, 0.02);
    EXPECT_EQ(model.state().statusMessage, "Ready");
    EXPECT_EQ(model.state().launchEstablishmentProgress, 1.0);
    EXPECT_TRUE(
        std::all_of(progress.begin(), progress.end(), [](double value) { return value <= 1.0; }));
    EXPECT_TRUE(model.hasHelperServer());
    EXPECT_EQ(helperServices.started, 1);
    EXPECT_TRUE(model.isPollingLifecycleActive());
    // The connecting message is shown, but with no session assigned no script is sent to Capture
    // One.
    EXPECT_TRUE(captureOne.scriptsRun().empty());
}

TEST_F(DockViewModelLaunchTest, AWallClockSetBackDoesNotHoldTheOverlay) {
    auto& model = open();
    model.startLaunchEstablishment();
    runLoop.advance(0.3);
    const double started = clock.uptime();

    // The wall clock jumps an hour back while the launch waits for its reads.
    clock.setNow(clock.now() - std::chrono::hours(1));
    runLoop.advanceUntil([&] { return !model.state().isEstablishingAfterLaunch; }, 10, 0.01);

    EXPECT_FALSE(model.state().isEstablishingAfterLaunch);
    // A wait measured on the wall clock would grow by the hour just taken off; measured on uptime,
    // the launch still ends within 2 seconds.
    EXPECT_LT(clock.uptime() - started, 2.0);
}

TEST_F(DockViewModelLaunchTest, ReadyKeepsAStatusSetMeanwhileAndRunsOnlyOnce) {
    auto& model = open();
    model.startLaunchEstablishment();
    runLoop.advance(0.3);
    // Changes the status line while the launch is still under way. The final step must not
    // overwrite it with "Ready", as it does when nothing else has set the status.
    model.setName("Key", 1);
    model.selectSet(1);
    runLoop.advance(2);

    EXPECT_FALSE(model.state().isEstablishingAfterLaunch);
    EXPECT_EQ(model.state().statusMessage, "Loaded SET 1");

    model.startLaunchEstablishment();
    runLoop.advance(2);
    // The second start comes after the launch has finished and must not create another helper
    // service.
    EXPECT_EQ(helperServices.created, 1);
}

TEST_F(DockViewModelLaunchTest, SecondStripStartsNoHelperService) {
    auto& second = open(DockViewModelRole::secondaryWindow);

    second.startLaunchEstablishment();
    runLoop.advance(2);

    EXPECT_FALSE(second.state().isEstablishingAfterLaunch);
    EXPECT_EQ(helperServices.created, 0);
}

TEST_F(DockViewModelLaunchTest, ClosingDuringLaunchStopsBeforeReady) {
    auto& model = open();
    recordMessages(model);
    model.startLaunchEstablishment();
    runLoop.advance(0.5);

    model.stopPolling();
    // Far beyond the 1.26 seconds a launch without a session takes, so a step still pending would
    // have shown itself. The establishing flag stays set because the launch was cut off, not
    // completed.
    runLoop.advance(6);

    EXPECT_TRUE(model.state().isEstablishingAfterLaunch);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Ready"), 0);
    EXPECT_EQ(helperServices.stopped, 1);
    EXPECT_FALSE(model.isPollingLifecycleActive());
}

TEST_F(DockViewModelLaunchTest, WithASessionItConnectsAndStartsPolling) {
    auto& model = open();
    model.assignSession(openSession("Beauty"));
    captureOne.clearScriptsRun();
    recordMessages(model);

    model.startLaunchEstablishment();
    runLoop.advanceUntil([&] { return !model.state().isEstablishingAfterLaunch; }, 10, 0.01);

    EXPECT_NE(std::find(messages.begin(), messages.end(), "Connecting to Capture One"),
              messages.end());
    EXPECT_EQ(messages.back(), "Ready");
    EXPECT_EQ(model.state().openCaptureOneSessions.size(), 1u);
    EXPECT_TRUE(model.hasRefreshTimer());
    EXPECT_TRUE(model.hasOpenSessionIdentityTimer());
}

}  // namespace
}  // namespace lumora::testing
