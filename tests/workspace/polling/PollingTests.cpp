/*
 * Runs a strip's polling against a simulated run loop, camera discovery and Capture One, so a test
 * moves time forward by hand and can see which timers are pending. Polling follows the session:
 * without one, startPolling marks the lifecycle active but schedules nothing. With one, the tests
 * tell the timers apart by interval, such as 0.22 or 0.1 for the automatic poll and 5 for the
 * check of open sessions. Tests that need that check to fire advance the loop by 5.01, just past
 * one interval.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Role = DockViewModelRole;

class DockViewModelPollingTest : public WorkspaceFixture {
protected:
    // Counts how often a timer of the given interval is scheduled right now.
    std::size_t timersOf(double interval) const {
        // The intervals are compared as exact doubles, so a test has to pass the same literal the
        // timer was scheduled with.
        const auto intervals = runLoop.activeTimerIntervals();
        return static_cast<std::size_t>(std::count(intervals.begin(), intervals.end(), interval));
    }
};

TEST_F(DockViewModelPollingTest, NoSessionMeansNoRefreshOrIdentityTimer) {
    auto& strip = openStrip();
    auto& model = *strip.viewModel;

    model.polling().startPolling();

    EXPECT_TRUE(model.polling().isPollingLifecycleActive());
    EXPECT_FALSE(model.polling().hasRefreshTimer());
    EXPECT_FALSE(model.sessions().hasOpenSessionIdentityTimer());
    // The total covers timers that have no query of their own, so a stray one would show up here.
    EXPECT_EQ(runLoop.pendingTimerCount(), 0u);
    EXPECT_EQ(strip.cameraDiscovery.starts, 0);
}

TEST_F(DockViewModelPollingTest, TimersFollowTheSessionAndTheLockAndStopWithPolling) {
    auto& strip = openStrip();
    auto& model = *strip.viewModel;
    const auto session = openSession("Beauty");
    model.sessions().assignSession(session);
    model.polling().startPolling();

    EXPECT_EQ(model.polling().automaticPollInterval(), 0.22);
    EXPECT_EQ(timersOf(0.22), 1u);
    EXPECT_EQ(timersOf(5), 1u);
    EXPECT_EQ(timersOf(20), 2u);  // folder refresh and the contact-sheet album watch
    EXPECT_TRUE(strip.cameraDiscovery.running);

    model.lock().setLockEnabled(true);
    // Polling is started again without a stop in between. The 0.22 timer must give way to the 0.1
    // one and the 5 second timer must stay single, so a restart replaces timers instead of adding
    // to them.
    model.polling().startPolling();
    EXPECT_EQ(model.polling().automaticPollInterval(), 0.1);
    EXPECT_EQ(timersOf(0.1), 1u);
    EXPECT_EQ(timersOf(0.22), 0u);
    EXPECT_EQ(timersOf(5), 1u);

    model.polling().stopPolling();
    EXPECT_FALSE(model.polling().isPollingLifecycleActive());
    EXPECT_EQ(runLoop.pendingTimerCount(), 0u);
    EXPECT_FALSE(strip.cameraDiscovery.running);
}

TEST_F(DockViewModelPollingTest, OnlyThePrimaryStripChecksOpenSessions) {
    OrvoSettings stored;
    stored.sessionWorkflowMode = SessionWorkflowMode::multi;
    writeStored(stored, storage().settingsURL());
    auto& second = open(Role::secondaryWindow);
    second.sessions().assignSession(openSession("Second"));

    second.polling().startPolling();

    // The refresh timer shows that polling did start with the session, so the absent identity
    // timer comes down to the strip's role.
    EXPECT_TRUE(second.polling().hasRefreshTimer());
    EXPECT_FALSE(second.sessions().hasOpenSessionIdentityTimer());
}

TEST_F(DockViewModelPollingTest, QuittingCaptureOneDropsSessionsCamerasAndLocks) {
    auto& model = open();
    model.sessions().assignSession(openSession("Beauty"));
    storage().saveCameraAssignments(
        {{1, CameraAssignment{.slot = 1, .cameraID = "serial:42", .displayName = "Body"}}});
    model.polling().startPolling();
    runLoop.runUntilIdle();
    model.sessions().startOpenSessionRefresh(true);
    runLoop.runUntilIdle();
    // Without these two checks the expectations after the quit could pass on lists that had been
    // empty from the start.
    ASSERT_EQ(model.camera().state().assignments.size(), 1u);
    ASSERT_EQ(model.sessions().state().openCaptureOneSessions.size(), 1u);
    model.lock().setLockEnabled(true);
    model.polling().startPolling();

    captureOne.quit();
    // One firing of the 5 second check is enough to notice the quit; no refresh is requested by
    // hand.
    runLoop.advance(5.01);

    EXPECT_TRUE(model.sessions().state().sessionAssignments.empty());
    EXPECT_TRUE(model.camera().state().assignments.empty());
    EXPECT_FALSE(model.lock().isAnyLockEnabled());
    // The stored assignments must go as well as those in memory, or they would still be there to
    // load later.
    EXPECT_TRUE(storage().loadSessionAssignments().empty());
    EXPECT_FALSE(model.polling().hasRefreshTimer());
}

TEST_F(DockViewModelPollingTest, AFailedSessionReadChangesNothing) {
    auto& model = open();
    const auto session = openSession("Beauty");
    model.sessions().assignSession(session);
    model.polling().startPolling();
    runLoop.runUntilIdle();

    captureOne.injectFault({.kind = sim::SimulatedFault::Kind::nonZeroExit,
                            .text = "boom",
                            .remaining = std::nullopt});
    model.sessions().startOpenSessionRefresh(true);
    runLoop.advance(5.01);

    // A failed read is not the same as an empty list of open sessions: the assignment and the
    // refresh timer survive it, and the refresh must not stay marked as running.
    EXPECT_EQ(model.sessions().state().sessionAssignments.size(), 1u);
    EXPECT_FALSE(model.sessions().isRefreshingOpenCaptureOneSessions());
    EXPECT_TRUE(model.polling().hasRefreshTimer());
}

TEST_F(DockViewModelPollingTest, ANewSessionInCaptureOneIsPickedUpByTheIdentityCheck) {
    auto& model = open();
    model.sessions().assignSession(openSession("Beauty"));
    model.polling().startPolling();
    runLoop.runUntilIdle();
    model.sessions().startOpenSessionRefresh(false);
    runLoop.runUntilIdle();
    ASSERT_EQ(model.sessions().state().openCaptureOneSessions.size(), 1u);

    openSession("Detail");
    runLoop.advance(5.01);

    // The new session joins the open list, which grows from one to two, but the strip's
    // assignments stay at one.
    EXPECT_EQ(model.sessions().state().openCaptureOneSessions.size(), 2u);
    EXPECT_EQ(model.sessions().state().sessionAssignments.size(), 1u);
}

TEST_F(DockViewModelPollingTest, PromotedSecondStripBecomesWorkspaceOne) {
    auto& primary = open();
    EXPECT_FALSE(primary.helperService().hasHelperServer());
    // Promoting a strip that is already primary must not bring up a helper server.
    primary.polling().promoteToPrimary();
    EXPECT_FALSE(primary.helperService().hasHelperServer());

    auto& second = open(Role::secondaryWindow);
    second.polling().promoteToPrimary();

    EXPECT_EQ(second.instanceRole(), Role::primary);
    EXPECT_EQ(second.workspaceNumber(), 1);
    EXPECT_TRUE(second.helperService().hasHelperServer());
    // The test never calls startPolling on this strip, yet polling has to be active once it is
    // promoted.
    EXPECT_TRUE(second.polling().isPollingLifecycleActive());
}

}  // namespace
}  // namespace lumora::testing
