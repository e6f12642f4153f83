/*
 * Drives the app through menu commands, window buttons and quit requests, then checks the counters
 * and flags on the fixture's windows, host and updater. Tests about an app past its first run call
 * completeWelcome() before launch(); the two about the first run call launch() alone and get the
 * guide. Counters add up over a whole test, so an expected number includes the earlier steps. A
 * finished guide goes away only on a later run loop turn, so runUntilIdle() has to come before a
 * check that it is null.
 */
#include <gtest/gtest.h>

#include "app/LumoraApp.h"
#include "app/LumoraAppFixture.h"

namespace lumora::testing {
namespace {

class LumoraAppWelcomeAndAboutTest : public LumoraAppFixture {
protected:
    // Builds an item with nothing but its command, so the menu tree, its enabled flags and its
    // represented values play no part here.
    void choose(MenuCommand command) { app->perform(MenuItem{.command = command}); }
    // A setting that was never stored counts as not completed.
    bool welcomeCompleted() {
        return defaults.boolValue(LumoraApp::hasCompletedWelcomeKey).value_or(false);
    }
};

TEST_F(LumoraAppWelcomeAndAboutTest, AboutIsBuiltOnceAndAgainOnlyAfterItsCloseButton) {
    completeWelcome();
    launch();
    // Launching may already have activated the app, so the test checks the difference and not a
    // fixed number.
    const int activations = host.activations;

    choose(MenuCommand::showAboutPanel);
    EXPECT_EQ(windows.aboutPanelsMade, 1);
    EXPECT_TRUE(windows.aboutVisible);
    EXPECT_EQ(windows.aboutContent.versionLine(), "Version 2.4 (318)");
    EXPECT_EQ(host.activations, activations + 1);

    // A second choice brings the same panel to the front; so does one after the title-bar
    // close, which only hides it.
    choose(MenuCommand::showAboutPanel);
    // Clears only the flag, with no call into the app, so the app still holds its panel when the
    // next choice comes.
    windows.aboutVisible = false;
    choose(MenuCommand::showAboutPanel);
    EXPECT_EQ(windows.aboutPanelsMade, 1);
    EXPECT_EQ(windows.aboutShows, 3);
    EXPECT_TRUE(windows.aboutVisible);

    // Its own Close button forgets it: the next choice builds a new panel.
    windows.pressAboutClose();
    EXPECT_EQ(windows.aboutCloses, 1);
    choose(MenuCommand::showAboutPanel);
    EXPECT_EQ(windows.aboutPanelsMade, 2);

    // A quit that only hides takes the panel off the screen and keeps it; termination closes it.
    EXPECT_FALSE(app->requestTermination(QuitReason::userRequest));
    EXPECT_EQ(windows.aboutOrderOuts, 1);
    choose(MenuCommand::showAboutPanel);
    EXPECT_EQ(windows.aboutPanelsMade, 2);
    EXPECT_TRUE(app->requestTermination(QuitReason::terminationSignal));
    // One close came from the panel's button and one from the termination; the quit that only hid
    // the panel added none.
    EXPECT_EQ(windows.aboutCloses, 2);
}

TEST_F(LumoraAppWelcomeAndAboutTest, UpdateToggleTwiceRestoresTheSettingAndItsCheckMark) {
    completeWelcome();
    launch();
    const bool before = updater.automaticallyChecksForUpdates();
    // Searches the menu afresh on each call, so it reads the state after a toggle and not an item
    // found earlier.
    const auto checked = [&] {
        return findMenuItem(host.mainMenu, {"Lumora", "Automatically Check for Updates"})->checked;
    };
    EXPECT_EQ(checked(), before);
    // If the setting starts as true, the passes expect false and then true; the second pass shows
    // that the command flips the value instead of setting a fixed one.
    for (const bool expected : {!before, before}) {
        app->perform(*findMenuItem(host.mainMenu, {"Lumora", "Automatically Check for Updates"}));
        EXPECT_EQ(updater.automaticallyChecksForUpdates(), expected);
        EXPECT_EQ(checked(), expected);
    }
}

TEST_F(LumoraAppWelcomeAndAboutTest, TheUpdatersRelaunchNoticeMakesTheNextQuitFinal) {
    completeWelcome();
    launch();
    // The next line calls this hook, so the test must stop here if launching left it empty.
    ASSERT_TRUE(updater.updaterWillRelaunchApplication);
    updater.updaterWillRelaunchApplication();
    EXPECT_TRUE(app->requestTermination(QuitReason::userRequest)) << "no hiding to the tray";
    EXPECT_TRUE(prompter.shown().empty()) << "no question about saving a preset";
    EXPECT_EQ(host.terminations, 1);
}

TEST_F(LumoraAppWelcomeAndAboutTest, GuideWalkedToStartLumoraShowsTheStripOnce) {
    launch();
    ASSERT_NE(windows.guide, nullptr);
    EXPECT_EQ(windows.welcomeShows, 1);

    // "Welcome to Lumora..." while it is open shows the same window.
    choose(MenuCommand::showWelcomeGuide);
    EXPECT_EQ(windows.welcomeWindowsMade, 1);
    EXPECT_EQ(windows.welcomeShows, 2);

    // Seven presses lead from page 1 to page 8, the last, where the button title changes; the
    // eighth press below finishes the guide.
    for (int page = 0; page < 7; ++page) {
        windows.guide->primaryAction();
    }
    EXPECT_EQ(windows.guide->primaryButtonTitle(), "Start Lumora");
    EXPECT_EQ(stripsMade, 0);
    windows.guide->primaryAction();
    EXPECT_TRUE(welcomeCompleted());
    ASSERT_NE(stripWindow(), nullptr);
    EXPECT_TRUE(stripWindow()->visible);
    EXPECT_EQ(windows.welcomeCloses, 1);
    EXPECT_FALSE(windows.welcomeOpen);

    // A late close request changes nothing; the controller goes on the next turn.
    windows.pressWelcomeCloseButton();
    runLoop.runUntilIdle();
    EXPECT_EQ(windows.guide, nullptr) << "the window went with its controller";
    EXPECT_EQ(stripsMade, 1);
}

TEST_F(LumoraAppWelcomeAndAboutTest, ReopenedGuideStartsAgainAndItsCloseButtonFinishesIt) {
    completeWelcome();
    launch();
    choose(MenuCommand::showWelcomeGuide);
    ASSERT_NE(windows.guide, nullptr);
    windows.guide->primaryAction();
    windows.guide->primaryAction();
    EXPECT_EQ(windows.guide->pageCounter(), "3 OF 8");

    windows.pressWelcomeCloseButton();
    EXPECT_FALSE(windows.welcomeOpen);
    EXPECT_EQ(windows.welcomeCloses, 1);
    runLoop.runUntilIdle();
    EXPECT_EQ(windows.guide, nullptr);

    choose(MenuCommand::showWelcomeGuide);
    ASSERT_NE(windows.guide, nullptr);
    EXPECT_EQ(windows.welcomeWindowsMade, 2);
    EXPECT_EQ(windows.guide->pageCounter(), "1 OF 8");
    // This strip dates from the launch, as the welcome was already completed; finishing a reopened
    // guide must not make another.
    EXPECT_EQ(stripsMade, 1);

    // Quit with the helper present takes the guide off the screen without ending it.
    EXPECT_FALSE(app->requestTermination(QuitReason::userRequest));
    EXPECT_EQ(windows.welcomeOrderOuts, 1);
    windows.pressWelcomeCloseButton();
    EXPECT_EQ(windows.welcomeCloses, 2) << "the hidden guide was still unfinished";
}

TEST_F(LumoraAppWelcomeAndAboutTest, SkipAndCloseTogetherFinishTheFirstRunOnce) {
    launch();
    // Three requests to finish arrive with no run loop turn between them; the counters below must
    // read 1, not 3.
    windows.finish();
    windows.pressWelcomeCloseButton();
    windows.finish();
    EXPECT_TRUE(welcomeCompleted());
    EXPECT_EQ(windows.welcomeCloses, 1);
    EXPECT_EQ(stripsMade, 1);
    EXPECT_EQ(host.statusItemInstalls, 1);
}

}  // namespace
}  // namespace lumora::testing
