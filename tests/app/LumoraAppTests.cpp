/*
 * Follows the application from launch to quit: the guide, the strip's visibility, the tray icon,
 * the menus, the consent request and the updater. Most outcomes turn on whether the desktop has a
 * tray, because a hidden strip can be brought back from there; without one, closing and quitting
 * ask instead of hiding. Menu commands are taken from the menu the host was last given and passed
 * to perform(), so the tests cover both the item and its effect. Where a change is delivered
 * through a notification or a timer, the run loop is moved on before the result is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "app/LumoraApp.h"
#include "app/LumoraAppFixture.h"

namespace lumora::testing {
namespace {

class LumoraAppTest : public LumoraAppFixture {};

// One launch and its expected result. stripShown is checked twice, as the window's visibility and
// inverted as the app's own hidden flag.
struct LaunchCase {
    const char* name;
    bool welcomeDone;
    bool loginItem;
    // The window mode written to the settings before the launch. The launch may replace it, as the
    // case of the menu bar without a tray shows.
    WindowStackingMode stored;
    bool trayAvailable;
    bool stripShown;
};

// The strip is built at each of these launches; the cases decide whether it is seen. A login item
// start and the menu bar mode both hide it, but only with a tray to bring it back: the third row
// is hidden, the last one, without a tray, is shown.
TEST_F(LumoraAppTest, LaunchOutcomes) {
    const LaunchCase cases[] = {
        {"opened by the user", true, false, WindowStackingMode::reserveArea, true, true},
        {"normal window", true, false, WindowStackingMode::normalWindow, true, true},
        {"as a login item", true, true, WindowStackingMode::reserveArea, true, false},
        {"menu bar only", true, false, WindowStackingMode::menuBar, true, false},
        {"menu bar only without a tray", true, false, WindowStackingMode::menuBar, false, true},
        {"login item without a tray", true, true, WindowStackingMode::normalWindow, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the previous app goes first, then its windows are
        // forgotten and the host starts again from zero.
        app.reset();
        fakes.clear();
        host = FakeApplicationHost{};
        host.trayAvailable = c.trayAvailable;
        defaults.setBool(LumoraApp::hasCompletedWelcomeKey, c.welcomeDone);
        // Has to come before launch(), which reads the mode from the stored settings.
        storeWindowSettings(DockEdge::top, c.stored);
        launch({.launchedAsLoginItem = c.loginItem});

        ASSERT_NE(app->dockWindowController(), nullptr) << "the strip always exists";
        EXPECT_EQ(stripWindow()->visible, c.stripShown);
        EXPECT_EQ(app->bannerWindowsHidden(), !c.stripShown);
        EXPECT_EQ(host.statusItemShown, c.trayAvailable);
        auto& viewModel = app->dockWindowController()->viewModel();
        // Waits up to ten seconds of loop time, as launch() has moved on by just half a second.
        EXPECT_TRUE(runLoop.advanceUntil(
            [&] { return !viewModel.launch().state().isEstablishingAfterLaunch; }, 10))
            << "the launch sequence runs also for a hidden strip";
        // True for one row, the menu bar mode without a tray. The strip is shown there, and the
        // mode is also stored as a normal window, so settings and screen agree.
        if (c.stored == WindowStackingMode::menuBar && c.stripShown) {
            EXPECT_EQ(storedSettings().windowStackingMode, WindowStackingMode::normalWindow);
        }
    }
}

// The guide takes precedence over a login item start: it opens, and neither a strip nor a tray
// icon exists until it ends.
TEST_F(LumoraAppTest, FirstLaunchShowsTheGuideThenTheStrip) {
    launch({.launchedAsLoginItem = true});
    EXPECT_TRUE(windows.welcomeOpen);
    EXPECT_EQ(stripsMade, 0);
    EXPECT_FALSE(host.statusItemShown) << "no helper before the guide ends";

    // Quit while only the guide is open closes it unfinished.
    windows.welcomeOpen = true;
    // There is no tray icon and no strip to hide, so this request really terminates. The guide
    // counts as unfinished and is due again.
    app->requestTermination(QuitReason::userRequest);
    EXPECT_EQ(windows.welcomeCloses, 1);
    EXPECT_EQ(host.terminations, 1);
    EXPECT_FALSE(defaults.boolValue(LumoraApp::hasCompletedWelcomeKey).value_or(false));
}

// The user is at the screen when the guide ends, so the strip is shown although the launch itself
// was a login item start.
TEST_F(LumoraAppTest, FinishingTheGuideShowsTheStripAndArmsTheConsentRequest) {
    launch({.launchedAsLoginItem = true});
    windows.finish();
    runLoop.advance(0.5);
    EXPECT_TRUE(defaults.boolValue(LumoraApp::hasCompletedWelcomeKey).value_or(false));
    ASSERT_NE(stripWindow(), nullptr);
    EXPECT_TRUE(stripWindow()->visible) << "shown also after a login-item launch";
    EXPECT_EQ(consentRequests, 1);
    // An optional converts to true when it holds a value, so this checks that the key is gone, not
    // that it is false.
    EXPECT_FALSE(defaults.boolValue(LumoraApp::initialAutomationPermissionPendingKey));
    EXPECT_FALSE(windows.welcomeOpen);
}

// Two settings are refused by a full disk, then accepted with room again. After each step the
// message, the saved value and the menu have to tell the same story.
TEST_F(LumoraAppTest, AFullDiskLeavesTheGuideDueAndTheUpdateSettingAsSavedAndTheStripSaysSo) {
    launch();
    // Filled after the launch, so that the launch itself can still write and the first failure is
    // the guide's.
    disk.fill();
    windows.finish();
    ASSERT_NE(app->dockWindowController(), nullptr);
    // A reference into the view model, so the later checks read the message as it is by then.
    const auto& shown = app->dockWindowController()->viewModel().state();
    EXPECT_EQ(shown.statusMessage, "Couldn't save the welcome guide as finished: the disk is full");
    EXPECT_EQ(shown.statusStamp.kind, StatusKind::failure);
    runLoop.advance(0.5);
    // The guide shows again at the next start rather than claiming it was finished.
    EXPECT_FALSE(defaults.boolValue(LumoraApp::hasCompletedWelcomeKey).value_or(false));
    // The consent request is tied to the finished guide. With that not saved, the request is not
    // armed, and the count below stays at zero.
    EXPECT_FALSE(defaults.boolValue(LumoraApp::initialAutomationPermissionPendingKey));
    EXPECT_EQ(consentRequests, 0);

    const std::vector<std::string_view> automatic = {"Lumora", "Automatically Check for Updates"};
    app->perform(*findMenuItem(host.mainMenu, automatic));
    EXPECT_EQ(shown.statusMessage, "Couldn't save automatic update checks: the disk is full");
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    EXPECT_FALSE(findMenuItem(host.mainMenu, automatic)->checked) << "the menu shows what is saved";

    // With room again both are saved, and nothing says they failed.
    disk.free();
    // The same command as before: the refused write left the setting off, so the toggle turns it
    // on now.
    app->perform(*findMenuItem(host.mainMenu, automatic));
    EXPECT_TRUE(findMenuItem(host.mainMenu, automatic)->checked);
    EXPECT_EQ(shown.statusMessage, "Saved automatic update checks");
    // The guide can be opened again from the menu, which gives the test a second finish in the
    // same run.
    app->perform(*findMenuItem(host.mainMenu, {"Lumora", "Welcome to Lumora..."}));
    windows.finish();
    runLoop.advance(0.5);
    EXPECT_TRUE(defaults.boolValue(LumoraApp::hasCompletedWelcomeKey).value_or(false));
    EXPECT_EQ(shown.statusMessage.find("Couldn't save"), std::string::npos) << shown.statusMessage;
    // The first finish asked for nothing, so the single request comes from the second.
    EXPECT_EQ(consentRequests, 1);
}

// The user gets a usable strip when no guide can be made. The flag stays unset, because nothing
// was shown that could have been finished.
TEST_F(LumoraAppTest, WithoutAGuideTheFirstLaunchShowsTheStripAndLeavesTheGuideDue) {
    windows.guideAvailable = false;
    launch();
    ASSERT_NE(stripWindow(), nullptr);
    EXPECT_TRUE(stripWindow()->visible);
    EXPECT_FALSE(defaults.boolValue(LumoraApp::hasCompletedWelcomeKey).value_or(false));
}

// The request stays pending while its answer is that Capture One must be running. A later Show of
// the strip tries again, and a definite answer ends the wait, even one without permission.
TEST_F(LumoraAppTest, ConsentRequestWaitsWhileCaptureOneIsNotRunning) {
    completeWelcome();
    defaults.setBool(LumoraApp::initialAutomationPermissionPendingKey, true);
    consentAnswer = CaptureOneAutomationAccessStatus::needsCaptureOneRunning;
    launch();
    EXPECT_EQ(consentRequests, 1);
    EXPECT_TRUE(
        defaults.boolValue(LumoraApp::initialAutomationPermissionPendingKey).value_or(false));

    consentAnswer = CaptureOneAutomationAccessStatus::needsPermission;
    app->showBannerFromStatusItem();
    runLoop.runUntilIdle();
    EXPECT_EQ(consentRequests, 2);
    EXPECT_FALSE(defaults.boolValue(LumoraApp::initialAutomationPermissionPendingKey));
}

// The launch of Capture One is the other occasion to ask again. It is used once, and the pending
// flag is cleared whatever the answer.
TEST_F(LumoraAppTest, ConsentRequestIsRetriedOnceWhenCaptureOneLaunches) {
    completeWelcome();
    defaults.setBool(LumoraApp::initialAutomationPermissionPendingKey, true);
    consentAnswer = CaptureOneAutomationAccessStatus::needsCaptureOneRunning;
    // Must come before launch(), so that the later start is seen as a new application.
    captureOne.quit();
    launch();
    ASSERT_EQ(consentRequests, 1);

    // Another application starting is no reason to ask again.
    desktop.setSystemApplications({{.localizedName = "Photo Mechanic", .processID = 4100}});
    runLoop.runUntilIdle();
    EXPECT_EQ(consentRequests, 1);

    // Even an application that cannot answer yet ends the wait: the request is not repeated at
    // every later launch.
    captureOne.launch();
    runLoop.runUntilIdle();
    // The answer was still needsCaptureOneRunning, so it was the retry itself that cleared the
    // flag.
    EXPECT_EQ(consentRequests, 2);
    EXPECT_FALSE(defaults.boolValue(LumoraApp::initialAutomationPermissionPendingKey));

    // A further start finds nothing pending, and the count stays at two.
    captureOne.quit();
    captureOne.launch();
    runLoop.runUntilIdle();
    EXPECT_EQ(consentRequests, 2);
}

// With a tray icon, Quit puts the windows away and leaves the helper running. requestTermination()
// returns false to say that the application goes on.
TEST_F(LumoraAppTest, QuitWithTheHelperPresentOnlyHides) {
    completeWelcome();
    launch();
    app->showAboutPanel();
    app->showPreferencesWindow();
    EXPECT_FALSE(app->requestTermination(QuitReason::userRequest));
    EXPECT_FALSE(stripWindow()->visible);
    EXPECT_TRUE(app->bannerWindowsHidden());
    // The windows are ordered out, not closed, so they can come back with their content.
    EXPECT_EQ(windows.aboutOrderOuts, 1);
    EXPECT_FALSE(windows.aboutVisible);
    EXPECT_EQ(preferences.orderedOut, 1);
    EXPECT_EQ(host.terminations, 0);
    EXPECT_TRUE(prompter.shown().empty());
}

// The tray's own Quit ends the helper too, so it asks first. Cancel must also take back the
// intention to quit, or the next ordinary Quit would terminate instead of hiding.
TEST_F(LumoraAppTest, QuitLumoraAndHelperAsksAndCancelKeepsEverything) {
    completeWelcome();
    launch();
    // Readies the answer before the question comes: button 2 is Cancel, button 1 goes on with
    // quitting.
    prompter.pressButton(2);
    // The result is used without a check, so the tray menu has to contain this command.
    app->perform(*std::find_if(host.statusMenu.begin(), host.statusMenu.end(), [](auto& item) {
        return item.command == MenuCommand::quitFromStatusItem;
    }));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(host.terminations, 0);
    EXPECT_TRUE(stripWindow()->visible);
    EXPECT_TRUE(host.statusItemShown);
    EXPECT_FALSE(app->explicitlyQuittingHelper()) << "the next quit hides again";

    app->requestTermination(QuitReason::userRequest);
    // Still one question: the ordinary Quit went back to hiding and did not ask.
    EXPECT_EQ(prompter.shown().size(), 1u);
    EXPECT_FALSE(stripWindow()->visible);

    prompter.pressButton(1);
    app->quitFromStatusItem();
    EXPECT_EQ(host.terminations, 1);
    EXPECT_FALSE(host.statusItemShown) << "the tray icon leaves at termination";
}

// The end of the session and a signal leave no time for a question, and hiding would not obey
// them. The tray is present here, so a user's Quit would only have hidden the strip.
TEST_F(LumoraAppTest, SystemQuitsTerminateAtOnce) {
    for (const auto reason : {QuitReason::sessionEnd, QuitReason::terminationSignal}) {
        app.reset();
        fakes.clear();
        host = FakeApplicationHost{};
        completeWelcome();
        launch();
        EXPECT_TRUE(app->requestTermination(reason));
        EXPECT_EQ(host.terminations, 1);
        EXPECT_TRUE(prompter.shown().empty());
        // Polling has to be stopped as part of the request, since the fake host lets the app
        // object live on.
        EXPECT_FALSE(app->dockWindowController()->viewModel().polling().isPollingLifecycleActive());
    }
}

// No tray could bring a hidden strip back, so Quit means quitting, and the user confirms it first.
TEST_F(LumoraAppTest, WithoutATrayQuittingAsks) {
    host.trayAvailable = false;
    completeWelcome();
    launch();
    prompter.pressButton(1);
    EXPECT_TRUE(app->requestTermination(QuitReason::userRequest));
    EXPECT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(host.terminations, 1);
}

// The tray is present, so without the updater's announcement this same request would only hide.
// The announcement must come before it.
TEST_F(LumoraAppTest, UpdateRelaunchTerminatesAtOnce) {
    completeWelcome();
    launch();
    app->updaterWillRelaunchApplication();
    EXPECT_TRUE(app->requestTermination(QuitReason::userRequest));
    EXPECT_TRUE(prompter.shown().empty());
}

// The menu bar mode hides the strip and the open preferences; a normal window brings the strip
// back. The menu's check mark follows each change.
TEST_F(LumoraAppTest, WindowBehaviourChangesShowAndHideTheStrip) {
    completeWelcome();
    launch();
    auto& viewModel = app->dockWindowController()->viewModel();
    // Opened so that there is a window to put away when the mode changes.
    app->showPreferencesWindow();

    viewModel.preferences().setWindowStackingMode(WindowStackingMode::menuBar);
    runLoop.advance(0.5);
    EXPECT_FALSE(stripWindow()->visible);
    EXPECT_TRUE(app->bannerWindowsHidden());
    EXPECT_EQ(preferences.orderedOut, 1);
    EXPECT_TRUE(findMenuItem(host.mainMenu, {"Window", "Window Behavior", "System Tray"})->checked);

    viewModel.preferences().setWindowStackingMode(WindowStackingMode::normalWindow);
    runLoop.advance(0.5);
    EXPECT_TRUE(stripWindow()->visible);
    EXPECT_FALSE(app->bannerWindowsHidden());
    EXPECT_TRUE(
        findMenuItem(host.mainMenu, {"Window", "Window Behavior", "Normal Window"})->checked);
}

// A notice is a hint, not an order. The first names a real mode that is not the one in the
// settings, the second names no mode at all, and neither may hide the strip.
TEST_F(LumoraAppTest, StaleBehaviourNoticeChangesNothing) {
    completeWelcome();
    launch();
    const int builds = host.mainMenuBuilds;
    notifications.post(
        platform::Notification{.name = std::string(notifications::windowStackingModeDidChange),
                               .userInfo = {{"mode", "menuBar"}}});
    notifications.post(
        platform::Notification{.name = std::string(notifications::windowStackingModeDidChange),
                               .userInfo = {{"mode", "sideways"}}});
    runLoop.advance(0.5);
    EXPECT_TRUE(stripWindow()->visible);
    // An equal count shows that the menu was not even built again.
    EXPECT_EQ(host.mainMenuBuilds, builds);
}

// Choosing the tray mode where no tray exists is refused: the old mode stays stored and checked,
// and a status message gives the reason.
TEST_F(LumoraAppTest, SystemTrayWithoutATrayLeavesTheStripAsItIsAndSaysWhy) {
    host.trayAvailable = false;
    completeWelcome();
    storeWindowSettings(DockEdge::top, WindowStackingMode::reserveArea);
    launch();
    auto& viewModel = app->dockWindowController()->viewModel();
    // Taken after the launch, because a hide followed by a show would leave the strip visible and
    // be seen in this count alone.
    const int orderedOut = stripWindow()->orderOutCount;
    // From the strip's menu as from the preferences: both set the view model's behaviour.
    app->perform(*findMenuItem(host.mainMenu, {"Window", "Window Behavior", "System Tray"}));
    runLoop.advance(0.5);
    EXPECT_TRUE(stripWindow()->visible);
    EXPECT_EQ(stripWindow()->orderOutCount, orderedOut) << "hidden and shown, it loses the focus";
    EXPECT_EQ(storedSettings().windowStackingMode, WindowStackingMode::reserveArea);
    EXPECT_EQ(viewModel.state().statusMessage, noTrayForMenuBarMessage);
    EXPECT_TRUE(
        findMenuItem(host.mainMenu, {"Window", "Window Behavior", "Reserve Area"})->checked);
}

// Hide Lumora hides the whole application, which needs a tray to undo. Without one the item is
// disabled and a further entry in the menu names the reason.
TEST_F(LumoraAppTest, HideLumoraOnlyWhereATrayBringsItBack) {
    for (const bool trayAvailable : {false, true}) {
        SCOPED_TRACE(trayAvailable ? "with a tray" : "without a tray");
        restartOnADesktop(trayAvailable);
        launch();
        const auto* hide = findMenuItem(host.mainMenu, {"Lumora", "Hide Lumora"});
        ASSERT_NE(hide, nullptr);
        EXPECT_EQ(hide->enabled, trayAvailable);
        EXPECT_EQ(findMenuItem(host.mainMenu, {"Lumora", hideNeedsTrayReason}) != nullptr,
                  !trayAvailable);
        // As a shortcut of a menu built before would ask.
        app->perform(*hide);
        // perform() was given the item even when it was disabled, so the command has to check for
        // the tray itself.
        EXPECT_EQ(host.hidden, trayAvailable);
        EXPECT_TRUE(stripWindow()->visible);
        if (trayAvailable) {
            const int activations = host.activations;
            app->showBannerFromStatusItem();
            EXPECT_GT(host.activations, activations) << "the tray's Show brings every window back";
        }
    }
}

// The close notice, the menu command and the window's own button lead to the same result with a
// tray: the strip is hidden and Show brings it back.
TEST_F(LumoraAppTest, CloseRequestsHideTheStrip) {
    completeWelcome();
    launch();
    notifications.post(std::string(notifications::closeMainWindowRequested));
    runLoop.runUntilIdle();
    EXPECT_FALSE(stripWindow()->visible);
    EXPECT_TRUE(app->dockWindowController()->isWindowBehaviorSuspended());

    app->showBannerFromStatusItem();
    EXPECT_TRUE(stripWindow()->visible);

    host.front = FrontWindow::strip;
    app->perform(*findMenuItem(host.mainMenu, {"Window", "Close Window"}));
    EXPECT_FALSE(stripWindow()->visible);
    // With another window in front the same menu item goes to the host, and the strip is left
    // alone.
    host.front = FrontWindow::other;
    app->perform(*findMenuItem(host.mainMenu, {"Window", "Close Window"}));
    EXPECT_EQ(host.frontWindowCloses, 1);

    app->showBannerFromStatusItem();
    // Refuses the close and hides the strip itself, so the window object survives for the next
    // Show.
    EXPECT_FALSE(app->dockWindowController()->windowShouldClose()) << "closing only hides";
    EXPECT_FALSE(stripWindow()->visible);
    EXPECT_TRUE(app->bannerWindowsHidden());
}

// Without a tray icon nothing could show a hidden strip again: every way of closing it asks as
// Quit does, so the strip either stays on the screen or Lumora quits.
TEST_F(LumoraAppTest, WithoutATrayClosingTheStripAsksAsQuitDoes) {
    host.trayAvailable = false;
    completeWelcome();
    launch();
    // Looks the item up at each use and returns a copy, which stays whole even if the command has
    // the menu rebuilt.
    const auto closeWindowItem = [&] {
        return *findMenuItem(host.mainMenu, {"Window", "Close Window"});
    };
    // Four ways to close the strip. The lambdas capture by reference, so they act on the state at
    // the time of the loop, not of this table.
    const std::pair<const char*, std::function<void()>> closes[] = {
        {"the strip's Close Window",
         [&] {
             notifications.post(std::string(notifications::closeMainWindowRequested));
             runLoop.runUntilIdle();
         }},
        {"Close Window with the strip in front",
         [&] {
             host.front = FrontWindow::strip;
             app->perform(closeWindowItem());
         }},
        {"Close Window with no window in front",
         [&] {
             host.front = FrontWindow::none;
             app->perform(closeWindowItem());
         }},
        {"the window's own close button",
         [&] { EXPECT_FALSE(app->dockWindowController()->windowShouldClose()); }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        // The count grows through the loop, so each way is measured against the number of
        // questions asked before it.
        const auto asked = prompter.shown().size();
        prompter.pressButton(2);
        close();
        ASSERT_EQ(prompter.shown().size(), asked + 1);
        EXPECT_EQ(prompter.shown().back().message, "Save a Lumora preset before quitting?");
        EXPECT_TRUE(stripWindow()->visible) << "Cancel keeps the strip on the screen";
        EXPECT_FALSE(app->bannerWindowsHidden());
        EXPECT_EQ(host.terminations, 0);
    }

    prompter.pressButton(1);
    notifications.post(std::string(notifications::closeMainWindowRequested));
    runLoop.runUntilIdle();
    EXPECT_EQ(host.terminations, 1);
    // Leaving the event loop closes every window; the strip goes without asking again.
    app->dockWindowController()->windowShouldClose();
    EXPECT_FALSE(stripWindow()->visible);
    // Four cancelled questions and the confirmed one make five; the close after termination added
    // none.
    EXPECT_EQ(prompter.shown().size(), std::size(closes) + 1);
}

// The main menu has no other place without a tray: the strip's context menu carries the very
// menu the tray would, built afresh so its marks follow changes made elsewhere.
TEST_F(LumoraAppTest, TheStripsContextMenuCarriesTheMainMenuOnlyWithoutATray) {
    for (const bool trayAvailable : {false, true}) {
        SCOPED_TRACE(trayAvailable ? "with a tray" : "without a tray");
        restartOnADesktop(trayAvailable);
        storeWindowSettings(DockEdge::top, WindowStackingMode::reserveArea);
        launch();
        auto& viewModel = app->dockWindowController()->viewModel();
        // Both changes come after the launch, so a context menu kept from the start would show the
        // old edge and language.
        viewModel.preferences().setDockEdge(DockEdge::left);
        viewModel.preferences().setAppLanguage(AppLanguage::french);

        const auto items = app->stripContextMenuItems();
        if (trayAvailable) {
            EXPECT_TRUE(items.empty()) << "the tray's menu holds the main menu";
            continue;
        }
        // Compared with the menu the host holds and then with one built from the expected state:
        // the first alone could pass with both out of date.
        EXPECT_EQ(items, host.mainMenu);
        EXPECT_EQ(items, buildMainMenu(MainMenuState{
                             .windowStackingMode = WindowStackingMode::reserveArea,
                             .dockEdge = DockEdge::left,
                             .appLanguage = AppLanguage::french,
                             .canShowAfterHiding = false,
                         }));
    }
}

// In the menu bar mode the strip is meant to stay hidden, so Show has to change the mode as well.
// Otherwise the stored setting would contradict what is on the screen.
TEST_F(LumoraAppTest, ShowLumoraFromMenuBarModeSwitchesToNormalWindow) {
    completeWelcome();
    storeWindowSettings(DockEdge::top, WindowStackingMode::menuBar);
    launch();
    EXPECT_FALSE(stripWindow()->visible);
    app->showBannerFromStatusItem();
    runLoop.advance(0.5);
    EXPECT_TRUE(stripWindow()->visible);
    EXPECT_EQ(storedSettings().windowStackingMode, WindowStackingMode::normalWindow);
    EXPECT_EQ(host.statusItemInstalls, 1) << "one tray icon however often it is installed";
}

// A choice goes from the menu to the primary strip's settings, and the rebuilt menu shows the new
// mark. Edit commands take another way and are passed to the host.
TEST_F(LumoraAppTest, MenuChoicesForwardToThePrimaryStripAndRebuildTheMenu) {
    completeWelcome();
    launch();
    app->perform(*findMenuItem(host.mainMenu, {"Window", "Dock Position", "Bottom"}));
    runLoop.advance(0.5);
    EXPECT_EQ(storedSettings().dockEdge, DockEdge::bottom);
    EXPECT_TRUE(findMenuItem(host.mainMenu, {"Window", "Dock Position", "Bottom"})->checked);
    EXPECT_EQ(stripWindow()->frame(), (Rect{0, 25, 1440, 82}));

    app->perform(*findMenuItem(host.mainMenu, {"Lumora", "Language", "German"}));
    EXPECT_EQ(storedSettings().appLanguage, AppLanguage::german);
    EXPECT_TRUE(findMenuItem(host.mainMenu, {"Lumora", "Language", "German"})->checked);

    // A copy, so that the value can be changed without touching the host's menu. An unknown value
    // is ignored and the edge stays at the bottom.
    auto unknown = *findMenuItem(host.mainMenu, {"Window", "Dock Position", "Top"});
    unknown.representedValue = "diagonal";
    app->perform(unknown);
    EXPECT_EQ(storedSettings().dockEdge, DockEdge::bottom);

    app->perform(*findMenuItem(host.mainMenu, {"Edit", "Copy"}));
    EXPECT_EQ(host.editCommands, std::vector<MenuCommand>{MenuCommand::copy});
}

// The updater does not fetch anything in this test: the check ends in one message to the user, and
// the automatic setting is saved in the defaults.
TEST_F(LumoraAppTest, UpdateCheckSaysWhereUpdatesComeFrom) {
    completeWelcome();
    launch();
    EXPECT_TRUE(updater.isStarted());
    app->perform(*findMenuItem(host.mainMenu, {"Lumora", "Check for Updates..."}));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].message, PackageManagerUpdater::checkMessage);

    app->perform(*findMenuItem(host.mainMenu, {"Lumora", "Automatically Check for Updates"}));
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    EXPECT_TRUE(
        findMenuItem(host.mainMenu, {"Lumora", "Automatically Check for Updates"})->checked);
    // The setting outlives the run: an updater made on the same defaults reads it back.
    EXPECT_TRUE(PackageManagerUpdater(prompter, defaults).automaticallyChecksForUpdates());
}

// Opening Lumora again while it runs is a wish to see it, so it ends the hiding that came from the
// login item start and activates the application.
TEST_F(LumoraAppTest, ReopenShowsTheHiddenStripAgain) {
    completeWelcome();
    launch({.launchedAsLoginItem = true});
    EXPECT_FALSE(stripWindow()->visible);
    app->applicationShouldHandleReopen();
    EXPECT_TRUE(stripWindow()->visible);
    EXPECT_GE(host.activations, 1);
}

}  // namespace
}  // namespace lumora::testing
