/*
 * Checks how the second strip is made, hidden, promoted and closed as the session mode moves
 * between single and multi. Setting the mode on a strip's view model starts the change, the app
 * reads the open sessions, and the fixture's factory then builds the strip, so a test runs the
 * loop before it looks. The helpers stop either at the held read or after the strip is there.
 * Stored settings are checked beside the strips because the stored mode decides whether the next
 * launch opens one or two.
 */
#include <gtest/gtest.h>

#include "app/LumoraApp.h"
#include "app/LumoraAppFixture.h"

namespace lumora::testing {
namespace {

class LumoraAppSecondStripTest : public LumoraAppFixture {
protected:
    // Asks the app afresh on each call, so after a promotion it gives the model of the new
    // primary. A strip must exist.
    DockViewModel& primaryModel() { return app->dockWindowController()->viewModel(); }

    // Launched, then switched to Vura Zezarud while the open sessions' read waits in the queue
    // until the test releases it.
    void switchToMultiWithTheSessionReadHeld() {
        completeWelcome();
        holdBridgeCalls();
        launch();
        releaseBridgeCalls();
        primaryModel().sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
        // Carries the switch up to the held read. From here until the release the app counts as
        // creating the second strip but has none.
        runLoop.runUntilIdle();
    }

    // The primary strip switched to Vura Zezarud, and the second strip built.
    DockWindowController& openSecondStrip() {
        // Moves the loop on after the switch because the strip is built only once the session read
        // has finished.
        primaryModel().sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
        runLoop.advance(0.5);
        // ASSERT_NE cannot be used in a function that returns a value, so a missing strip is
        // recorded here before the reference is taken.
        EXPECT_NE(app->secondaryDockWindowController(), nullptr);
        return *app->secondaryDockWindowController();
    }
};

// A creation under way must absorb further notices. Three are posted while the read is held, and
// the factory still has to run exactly once.
TEST_F(LumoraAppSecondStripTest, SeveralModeNoticesDuringTheSessionReadMakeOneStrip) {
    switchToMultiWithTheSessionReadHeld();
    for (int notice = 0; notice < 3; ++notice) {
        notifications.post(std::string(notifications::multiWindowDidChange), &primaryModel());
        // Delivers the notice before the next is posted, so the three are handled one after
        // another and not merged in the queue.
        runLoop.runUntilIdle();
    }
    EXPECT_TRUE(app->isCreatingSecondaryDockWindow());
    EXPECT_EQ(app->secondaryDockWindowController(), nullptr);

    releaseBridgeCalls();
    runLoop.advance(0.5);
    // Stops the test if no strip was made: the checks below call front() on the recorded requests,
    // which needs at least one.
    ASSERT_EQ(secondStripsMade, 1);
    EXPECT_FALSE(app->isCreatingSecondaryDockWindow());
    auto* second = app->secondaryDockWindowController();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(windowOf(second)->visible);
    EXPECT_EQ(second->viewModel().instanceRole(), DockViewModelRole::secondaryWindow);
    // The new strip is placed in relation to the primary's controller and on the same screen, and
    // starts with the set slot stored for session 2.
    EXPECT_EQ(secondStripRequests.front().placementReference, app->dockWindowController());
    EXPECT_EQ(secondStripRequests.front().screen, laptop);
    EXPECT_EQ(secondStripRequests.front().startingSetSlot,
              storedSettings().selectedSetSlotBySession.at(2));

    // Both strips answer the mobile helper for their workspace.
    for (auto* model : {&primaryModel(), &second->viewModel()}) {
        // The answer depends on the workspace number, not on the strip asked: 1 gives the
        // primary's model and 2 the second's, from either side.
        EXPECT_EQ(model->helperProfileWorkspaceProvider(1), &primaryModel());
        EXPECT_EQ(model->helperProfileWorkspaceProvider(2), &second->viewModel());
    }
}

// The mode changes back while the read is still waiting, so the finished read must find nothing
// left to build. The creating flag has to drop too, since no strip will arrive to end it.
TEST_F(LumoraAppSecondStripTest, ModeSwitchedBackDuringTheReadCreatesNothing) {
    switchToMultiWithTheSessionReadHeld();
    primaryModel().sessions().setSessionWorkflowMode(SessionWorkflowMode::single);
    releaseBridgeCalls();
    runLoop.advance(0.5);
    EXPECT_EQ(secondStripsMade, 0);
    EXPECT_FALSE(app->isCreatingSecondaryDockWindow());
}

// Closing the window is the user's choice to work with one session, so the mode goes to single.
// Closing from the app is no such choice and leaves multi stored.
TEST_F(LumoraAppSecondStripTest, ClosingTheSecondWindowEndsVuraZezarudButClosingFromTheAppDoesNot) {
    completeWelcome();
    launch();
    auto* secondWindow = windowOf(&openSecondStrip());
    secondWindow->close();
    runLoop.advance(0.5);
    EXPECT_EQ(app->secondaryDockWindowController(), nullptr);
    // Both the file and the primary's state in memory are checked, since the close happens on the
    // other strip and has to reach both.
    EXPECT_EQ(storedSettings().sessionWorkflowMode, SessionWorkflowMode::single);
    EXPECT_EQ(primaryModel().settings().state().orvoSettings.sessionWorkflowMode,
              SessionWorkflowMode::single);
    // Still one: the mode change that follows the close must not build a replacement.
    EXPECT_EQ(secondStripsMade, 1);
    EXPECT_EQ(primaryModel().helperProfileWorkspaceProvider(2), nullptr)
        << "workspace 2 has no view model in a single session";

    // Starts from single again, which also shows that a closed second strip can be opened anew in
    // the same run.
    openSecondStrip();
    app->closeSecondaryDockWindow();
    runLoop.advance(0.5);
    EXPECT_EQ(app->secondaryDockWindowController(), nullptr);
    EXPECT_EQ(storedSettings().sessionWorkflowMode, SessionWorkflowMode::multi);
    // The window made last belongs to the strip opened by the second call, not to the one closed
    // above.
    EXPECT_TRUE(fakes.back()->closed);
}

// Choosing single on the second strip keeps the strip on which the choice was made. The first one
// closes, and its roles, preferences and helper service pass over.
TEST_F(LumoraAppSecondStripTest, SecondStripSwitchedToSingleBecomesThePrimary) {
    completeWelcome();
    launch();
    // Kept to compare addresses after the promotion; the controller is not used through this
    // pointer again.
    auto* first = app->dockWindowController();
    auto* firstWindow = stripWindow();
    // Opened while the first strip is the sole one, so the window starts on its view model and has
    // to be moved when that strip goes.
    app->showPreferencesWindow();
    auto& second = openSecondStrip();
    auto* secondModel = &second.viewModel();
    EXPECT_FALSE(secondModel->helperService().hasHelperServer())
        << "the mobile helper service runs on the primary strip only";

    secondModel->sessions().setSessionWorkflowMode(SessionWorkflowMode::single);
    runLoop.advance(0.5);
    // The very same controller object becomes primary. References to it and to its view model
    // taken before the switch stay in use below.
    EXPECT_EQ(app->dockWindowController(), &second);
    EXPECT_NE(app->dockWindowController(), first);
    EXPECT_EQ(app->secondaryDockWindowController(), nullptr);
    EXPECT_EQ(second.windowRole(), DockWindowRole::primary);
    EXPECT_EQ(secondModel->instanceRole(), DockViewModelRole::primary);
    EXPECT_TRUE(firstWindow->closed);
    EXPECT_EQ(&preferencesWindow->viewModel(), secondModel)
        << "the preferences follow the remaining strip";
    EXPECT_EQ(secondModel->helperProfileWorkspaceProvider(1), secondModel);
    EXPECT_TRUE(secondModel->helperService().hasHelperServer())
        << "the promoted strip serves the mobile helper from the factory it was built with";
    // Starts minus stops gives the servers still running. One means that the first strip's server
    // was stopped when the promoted strip started its own.
    EXPECT_EQ(helperServices.started - helperServices.stopped, 1);

    // Closing the promoted strip's window now only hides it.
    windowOf(&second)->close();
    runLoop.advance(0.5);
    EXPECT_EQ(app->dockWindowController(), &second);
}

// With the menu bar mode stored, the launch keeps the strips hidden. A second strip built during
// that launch must join them instead of appearing alone.
TEST_F(LumoraAppSecondStripTest, HiddenStripsKeepANewSecondStripHidden) {
    completeWelcome();
    auto settings = storedSettings();
    settings.sessionWorkflowMode = SessionWorkflowMode::multi;
    settings.windowStackingMode = WindowStackingMode::menuBar;
    // Written before launch() because the app takes both the session mode and the window mode from
    // this file at the start.
    writeStored(settings, storage().settingsURL());
    launch();
    runLoop.advance(0.5);
    auto* second = app->secondaryDockWindowController();
    ASSERT_NE(second, nullptr) << "the stored mode builds the second strip at launch";
    EXPECT_TRUE(app->bannerWindowsHidden());
    EXPECT_FALSE(windowOf(second)->visible);
    EXPECT_TRUE(second->isWindowBehaviorSuspended());

    // The tray commands act on both strips together, so the second follows Show and Hide even
    // though it was built hidden.
    app->showBannerFromStatusItem();
    EXPECT_TRUE(windowOf(second)->visible);
    app->hideBannerFromStatusItem();
    EXPECT_FALSE(windowOf(second)->visible);
}

// Ending the run closes the second strip as the app's own close does, not as the user's does, and
// so leaves the stored mode at multi.
TEST_F(LumoraAppSecondStripTest, TerminationClosesTheSecondStrip) {
    completeWelcome();
    // With no tray a quit by the user would ask first. A termination signal does not, so no button
    // is readied on the prompter.
    host.trayAvailable = false;
    launch();
    openSecondStrip();
    EXPECT_TRUE(app->requestTermination(QuitReason::terminationSignal));
    EXPECT_EQ(app->secondaryDockWindowController(), nullptr);
    EXPECT_EQ(storedSettings().sessionWorkflowMode, SessionWorkflowMode::multi)
        << "the next start opens both strips again";
}

}  // namespace
}  // namespace lumora::testing
