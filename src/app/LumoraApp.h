#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/ApplicationHost.h"
#include "app/BugReport.h"
#include "app/LaunchContext.h"
#include "app/MainMenu.h"
#include "app/PreferencesWindowController.h"
#include "app/QuitDecision.h"
#include "app/SupportMail.h"
#include "app/Updater.h"
#include "app/WelcomeAndAboutWindows.h"
#include "app/about/AboutPanel.h"
#include "app/welcome/WelcomeWindowController.h"
#include "captureone/runner/CaptureOneAutomation.h"
#include "model/OrvoSettings.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/Screens.h"

namespace lumora {

class DockWindowController;
class LoginItemManager;
class OrvoStorage;

namespace platform {
class Defaults;
class Executor;
class Prompter;
class SharingService;
class Workspace;
}  // namespace platform

// Where and with which Set the second strip starts.
struct SecondaryStripRequest {
    int startingSetSlot = 0;
    std::optional<platform::Screen> screen;
    // The primary strip, which the second strip is placed beside.
    const DockWindowController* placementReference = nullptr;
};

struct LumoraAppServices {
    ApplicationHost& host;
    platform::RunLoop& runLoop;
    platform::NotificationCenter& notificationCenter;
    // Announces Capture One's launch, which a waiting consent request is retried on.
    platform::Workspace& workspace;
    platform::Defaults& defaults;
    // Where the automation consent request waits for its answer.
    platform::Executor& executor;
    OrvoStorage& storage;
    Updater& updater;
    // Builds the primary strip: its window, services and view model; shows nothing.
    std::function<std::unique_ptr<DockWindowController>()> makePrimaryStrip;
    // Asks Capture One for automation consent through a throw-away bridge; may block.
    std::function<CaptureOneAutomationAccessStatus()> prepareAutomationAccess;
    // Where the second strip is placed.
    platform::Screens& screens;
    platform::Prompter& prompter;
    // Composes the support mails.
    platform::SharingService& sharing;
    LoginItemManager& loginItemManager;
    // Builds the second strip of Vura Zezarud: its window, its own bridge, camera discovery and
    // folder scanner, and a view model for workspace 2; shows nothing.
    std::function<std::unique_ptr<DockWindowController>(const SecondaryStripRequest&)>
        makeSecondaryStrip;
    PreferencesWindowFactory makePreferencesWindow;
    // What "Report a Bug…" reads.
    BugReportSources bugReportSources;
    // The welcome guide's window and the About panel.
    WelcomeAndAboutWindows& welcomeAndAboutWindows;
    // The version and build the About panel shows.
    BundleInfo bundle;
};

// The application delegate: owns what outlives a single window (the strip controllers, the
// menu-bar helper, the updater), decides at launch between the welcome guide, the shown strip
// and the helper alone, answers quit requests, and carries out the menu commands. Main thread
// only; every deferred step holds the delegate weakly.
class LumoraApp {
public:
    static constexpr const char* hasCompletedWelcomeKey = "Lumora.HasCompletedWelcomeV1";
    static constexpr const char* initialAutomationPermissionPendingKey =
        "Lumora.InitialAutomationPermissionPending";

    LumoraApp(LumoraAppServices services, LaunchContext launchContext);
    ~LumoraApp();
    LumoraApp(const LumoraApp&) = delete;
    LumoraApp& operator=(const LumoraApp&) = delete;

    // ---- Launch (LumoraApp.cpp)

    void applicationDidFinishLaunching();
    // A second start of the program, or the desktop asking to show the application again.
    void applicationShouldHandleReopen();
    void applicationDidHide();
    void applicationDidUnhide();
    void applicationDidBecomeActive();
    void presentBannerWindows(bool visible);
    void hideBannerWindows();
    // The user closes the strips (their Close Window, the Window menu's, the window's own close
    // button): they hide while the tray icon can show them again; without one nothing could, so
    // closing them asks as Quit does.
    void closeBannerWindows();
    void showWelcomeWindow();
    void finishWelcome();
    void showAboutPanel();
    OrvoSettings currentSettings() const;
    OrvoSettings readStoredSettings() const;

    // ---- Quit (LumoraAppTermination.cpp)

    // Decides and, when the answer is to quit, cleans up and leaves the event loop. True when
    // the application terminates.
    bool requestTermination(QuitReason reason);
    void applicationWillTerminate();
    void updaterWillRelaunchApplication() { restartingForUpdate_ = true; }

    // ---- Second strip of Vura Zezarud (LumoraAppSecondStrip.cpp)

    // Creates, keeps or closes the second strip for the session workflow mode: the given view
    // model's when it changed to a single session, else the stored one.
    void updateSecondaryDockWindow(DockViewModel* changedViewModel);
    void closeSecondaryDockWindow();
    // The view model that works on the workspace: the second strip's for 2, else the
    // primary's; none while that strip does not exist.
    DockViewModel* workspaceViewModel(int workspace);

    // ---- Preferences and support (LumoraAppSupport.cpp)

    void showPreferencesWindow();
    void reportBug();
    void contactSupport();
    std::string supportMailFooter() const;

    // ---- Menus and the menu-bar helper (LumoraAppMenus.cpp)

    void buildMainMenu();
    // What the strip's context menu carries below its own items: the main menu where no tray
    // icon holds it, else nothing.
    std::vector<MenuItem> stripContextMenuItems();
    void perform(const MenuItem& item);
    void installHelperStatusItem();
    void showBannerFromStatusItem();
    void hideBannerFromStatusItem();
    void quitFromStatusItem();
    void closeFrontWindow();

    // ---- State, read by the Qt layer and by tests

    DockWindowController* dockWindowController() { return dockWindowController_.get(); }
    bool hasHelperStatusItem() const { return hasHelperStatusItem_; }
    bool bannerWindowsHidden() const { return bannerWindowsHidden_; }
    bool explicitlyQuittingHelper() const { return explicitlyQuittingHelper_; }
    // Once the application has begun to quit: nothing is shown any more.
    bool hasTerminated() const { return hasTerminated_; }
    bool isRequestingAutomationPermission() const { return initialAutomationTask_ != nullptr; }
    DockWindowController* secondaryDockWindowController() {
        return secondaryDockWindowController_.get();
    }
    bool isCreatingSecondaryDockWindow() const { return isCreatingSecondaryDockWindow_; }
    PreferencesWindowController* preferencesWindowController() {
        return preferencesWindowController_.get();
    }
    const std::vector<MenuItem>& mainMenu() const { return mainMenu_; }

private:
    using Weak = std::weak_ptr<LumoraApp*>;

    Weak weakSelf() const { return lifeline_; }
    void post(std::function<void(LumoraApp&)> work);
    void presentInitialInterface();
    void applyWindowStackingModeChange(WindowStackingMode mode);
    // What the answer does to the pending request: kept while the answer is that Capture One is
    // not running, or cleared by any answer (the one retry when Capture One has launched).
    enum class PendingRequest { keptUntilCaptureOneRuns, clearedByTheAnswer };
    void requestInitialAutomationPermissionIfNeeded(
        PendingRequest pending = PendingRequest::keptUntilCaptureOneRuns);
    void createSecondaryDockWindow();
    void didCreateSecondaryDockWindow(int startingSetSlot);
    void promoteSecondaryDockWindow();
    // Points every strip's view model at this delegate for the mobile helper's profiles.
    void provideWorkspaces(DockViewModel& viewModel);
    // Destroys a strip controller on the next turn of the run loop: it may be the one calling.
    void retire(std::unique_ptr<DockWindowController> controller);
    supportmail::BundleFacts bundleFacts() const;
    std::string supportAddress() const;
    void presentManualAttachmentFallback(const std::filesystem::path& reportURL);
    // The About panel's own Close button: the next "About Lumora" builds a new panel.
    void closeAboutPanel();

    LumoraAppServices services_;
    LaunchContext launchContext_;
    std::shared_ptr<LumoraApp*> lifeline_;

    std::unique_ptr<DockWindowController> dockWindowController_;
    std::unique_ptr<DockWindowController> secondaryDockWindowController_;
    bool isCreatingSecondaryDockWindow_ = false;
    platform::ObserverToken multiWindowObserver_;
    std::unique_ptr<PreferencesWindowController> preferencesWindowController_;
    // Strips closed from inside their own calls, destroyed on the next turn of the run loop.
    std::vector<std::unique_ptr<DockWindowController>> retiredControllers_;
    platform::ObserverToken closeMainWindowObserver_;
    platform::ObserverToken windowBehaviorObserver_;
    platform::ObserverToken captureOneLaunchObserver_;
    // The running consent request; its flag turns false when it is cancelled.
    std::shared_ptr<bool> initialAutomationTask_;
    bool hasHelperStatusItem_ = false;
    bool explicitlyQuittingHelper_ = false;
    bool restartingForUpdate_ = false;
    bool bannerWindowsHidden_ = false;
    bool hasTerminated_ = false;
    std::vector<MenuItem> mainMenu_;
    std::unique_ptr<WelcomeWindowController> welcomeWindowController_;
    std::unique_ptr<AboutPanel> aboutPanel_;
};

}  // namespace lumora
