/*
 * Runs a LumoraApp against recording fakes of the desktop, so a test can drive launch, menus,
 * windows, mail and quitting and then read flags and counters. launch() passes the fakes and a few
 * factory lambdas to the app, starts it and moves the run loop on half a second. Strips and
 * windows made by the factories belong to the app, while their logs and counters stay in the
 * fixture and can be read after a window has gone. Defaults, tray availability and stored settings
 * that a launch should see must be set before launch() is called.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/LumoraApp.h"
#include "loginitem/LoginItemManager.h"
#include "platform/Defaults.h"
#include "platform/SharingService.h"
#include "support/FakeLoginItem.h"
#include "support/MemoryDefaults.h"
#include "window/DockWindowControllerFixture.h"

namespace lumora::testing {

// Records what the delegate asked of the desktop.
class FakeApplicationHost final : public ApplicationHost {
public:
    // Replaces the whole menu, so a test looks an item up again after a change to see its new
    // mark. The count lets a test prove that a notice caused no rebuild.
    void setMainMenu(const std::vector<MenuItem>& menus) override {
        mainMenu = menus;
        ++mainMenuBuilds;
    }
    bool isStatusItemAvailable() const override { return trayAvailable; }
    // Counts the call even when the item is already shown, which is how a test can tell a repeated
    // install from a single one.
    void installStatusItem(const std::vector<MenuItem>& menu) override {
        statusMenu = menu;
        ++statusItemInstalls;
        statusItemShown = true;
    }
    // Leaves statusMenu as it was: statusItemShown tells whether the icon is there, not whether
    // the menu is empty.
    void removeStatusItem() override { statusItemShown = false; }
    // Counts without touching hidden, so a test of bringing the application back compares
    // activations before and after.
    void activateApplication() override { ++activations; }
    void hideApplication() override { hidden = true; }
    bool isApplicationHidden() const override { return hidden; }
    FrontWindow frontWindow() const override { return front; }
    void closeFrontWindow() override { ++frontWindowCloses; }
    void sendEditCommand(MenuCommand command) override { editCommands.push_back(command); }
    // Counts and returns: the app object lives on after termination, and a test can still inspect
    // its strips and defaults.
    void terminate() override { ++terminations; }
    void beep() override { ++beeps; }

    bool trayAvailable = true;
    bool statusItemShown = false;
    bool hidden = false;
    // Stands for what the user has in front. Nothing here changes it, so a test sets it before a
    // command that depends on the front window.
    FrontWindow front = FrontWindow::none;
    int statusItemInstalls = 0;
    int mainMenuBuilds = 0;
    int activations = 0;
    int frontWindowCloses = 0;
    int terminations = 0;
    int beeps = 0;
    std::vector<MenuItem> mainMenu;
    std::vector<MenuItem> statusMenu;
    std::vector<MenuCommand> editCommands;
};

// What the preferences window went through, kept beyond the window itself.
struct PreferencesWindowLog {
    int created = 0;
    int shown = 0;
    int contentBuilds = 0;
    int orderedOut = 0;
    int closed = 0;
    std::string autosaveName;
};

// A preferences window that is key when the test says so.
class FakePreferencesWindow final : public PreferencesWindowController {
public:
    // A virtual call made while the base is being constructed would not reach rebuildContent()
    // below, so the first content is counted here. A window made once and rebuilt once therefore
    // logs two builds.
    FakePreferencesWindow(DockViewModel& viewModel, PreferencesWindowLog& log)
        : PreferencesWindowController(viewModel), log_(log) {
        ++log_.contentBuilds;
    }
    bool hasWindow() const override { return true; }
    bool isKeyWindow() const override { return key; }
    void showWindow() override {
        ++log_.shown;
        visible = true;
    }
    // Hides without calling onClose, which separates hiding the window from closing it in the log.
    void orderOut() override {
        ++log_.orderedOut;
        visible = false;
    }
    // Marks the window invisible before onClose runs, so the callback already sees it closed. The
    // check is needed because calling an empty std::function throws.
    void close() override {
        ++log_.closed;
        visible = false;
        if (onClose) {
            onClose();
        }
    }

    bool key = false;
    bool visible = false;

protected:
    void rebuildContent() override { ++log_.contentBuilds; }

private:
    // Refers to the fixture's log, which must outlive this window; the counts remain after the app
    // has destroyed it.
    PreferencesWindowLog& log_;
};

// Mail composition that works, or not, as the test says; keeps every draft.
class FakeSharingService final : public platform::SharingService {
public:
    bool shareViaAirDrop(const std::vector<std::filesystem::path>&) override { return false; }
    // A refused draft is not kept, so the size of drafts is the number of mails that were really
    // started. Returning false is what sends the app to its way without a compose service.
    bool composeEmail(const platform::EmailDraft& draft) override {
        if (!composeAvailable) {
            return false;
        }
        drafts.push_back(draft);
        return true;
    }

    bool composeAvailable = true;
    std::vector<platform::EmailDraft> drafts;
};

// The welcome guide's windows and the About panels, which the test drives by hand: the real
// guide behind the last window, its buttons, and the windows' own close buttons.
class FakeWelcomeAndAboutWindows final : public WelcomeAndAboutWindows {
public:
    // Returning null tells the app that no guide can be shown. The guide handed over is then
    // destroyed with the parameter, and welcomeWindowsMade does not move.
    std::unique_ptr<WelcomeWindow> makeWelcomeWindow(
        std::unique_ptr<WelcomeExperience> newGuide,
        std::function<bool()> windowShouldClose) override {
        if (!guideAvailable) {
            return nullptr;
        }
        ++welcomeWindowsMade;
        return std::make_unique<Window>(*this, std::move(newGuide), std::move(windowShouldClose));
    }

    // Keeps a copy of the content for the test, while the close callback passes through the panel
    // into aboutCloseButton.
    std::unique_ptr<AboutPanel> makeAboutPanel(const AboutPanelContent& content,
                                               std::function<void()> close) override {
        ++aboutPanelsMade;
        aboutContent = content;
        return std::make_unique<Panel>(*this, std::move(close));
    }

    // The guide's own end.
    void finish() { guide->skipGuide(); }
    // The welcome window's close button: closes only when the controller lets it.
    void pressWelcomeCloseButton() {
        // With no live window the callback is empty and the press does nothing. When the
        // controller refuses, welcomeOpen stays as it was. Agreement changes the flag alone:
        // welcomeCloses counts calls of close(), not presses.
        if (welcomeShouldClose && welcomeShouldClose()) {
            welcomeOpen = false;
        }
    }
    // The About panel's own Close button.
    void pressAboutClose() { aboutCloseButton(); }

    bool guideAvailable = true;
    bool welcomeOpen = false;
    int welcomeWindowsMade = 0;
    int welcomeShows = 0;
    int welcomeCloses = 0;
    int welcomeOrderOuts = 0;
    // The guide of the live window; null once that window is gone.
    WelcomeExperience* guide = nullptr;
    // The controller's veto on closing. It is set and cleared together with the live window, so it
    // is empty whenever no window exists.
    std::function<bool()> welcomeShouldClose;

    int aboutPanelsMade = 0;
    int aboutShows = 0;
    int aboutCloses = 0;
    int aboutOrderOuts = 0;
    bool aboutVisible = false;
    AboutPanelContent aboutContent;
    // The close callback of the panel made last. It is empty until the first panel is made, so
    // pressAboutClose() needs a panel before it.
    std::function<void()> aboutCloseButton;

private:
    // Owns the guide and lends the owner a raw pointer to it for as long as the window lives. Test
    // code reaches the guide through the owner, since the window itself belongs to the app.
    class Window final : public WelcomeWindow {
    public:
        Window(FakeWelcomeAndAboutWindows& owner, std::unique_ptr<WelcomeExperience> guide,
               std::function<bool()> shouldClose)
            : owner_(owner), guide_(std::move(guide)) {
            // Reads the member, not the parameter: the initialiser list has already moved the
            // guide out, which leaves the parameter null.
            owner_.guide = guide_.get();
            owner_.welcomeShouldClose = std::move(shouldClose);
        }
        // The body runs before guide_ is destroyed, so the owner's pointer is cleared while the
        // guide still exists. It clears whatever the owner holds, so one window has to go before
        // the next is made.
        ~Window() override {
            owner_.guide = nullptr;
            owner_.welcomeShouldClose = nullptr;
            owner_.welcomeOpen = false;
        }
        void show() override {
            ++owner_.welcomeShows;
            owner_.welcomeOpen = true;
        }
        void orderOut() override {
            ++owner_.welcomeOrderOuts;
            owner_.welcomeOpen = false;
        }
        // Ends the showing but not the object: guide stays set until the app destroys the window.
        void close() override {
            ++owner_.welcomeCloses;
            owner_.welcomeOpen = false;
        }

    private:
        FakeWelcomeAndAboutWindows& owner_;
        std::unique_ptr<WelcomeExperience> guide_;
    };

    class Panel final : public AboutPanel {
    public:
        Panel(FakeWelcomeAndAboutWindows& owner, std::function<void()> close) : owner_(owner) {
            owner_.aboutCloseButton = std::move(close);
        }
        void makeKeyAndOrderFront() override {
            ++owner_.aboutShows;
            owner_.aboutVisible = true;
        }
        void orderOut() override {
            ++owner_.aboutOrderOuts;
            owner_.aboutVisible = false;
        }
        void close() override {
            ++owner_.aboutCloses;
            owner_.aboutVisible = false;
        }

    private:
        FakeWelcomeAndAboutWindows& owner_;
    };
};

// The base fixture supplies the run loop, disk, prompter, screens and controllers; this one adds
// what the application itself needs. Members are destroyed in reverse order, so app, declared
// last, goes while the fakes it was given still exist.
class LumoraAppFixture : public DockWindowControllerFixture {
protected:
    // The defaults share the store's disk: filling it refuses their writes too.
    LumoraAppFixture() { defaults.setWriteFault(disk.fault()); }

    // Without this flag launch() opens the guide and builds no strip, so tests about strips call
    // it first.
    void completeWelcome() { defaults.setBool(LumoraApp::hasCompletedWelcomeKey, true); }

    // Ends the run that is going and readies a later start, the guide done, on a desktop with
    // or without a tray.
    void restartOnADesktop(bool trayAvailable) {
        // The old app goes first, while the host it was started with still has its state. Clearing
        // fakes then makes stripWindow() mean the first strip of the next run. Settings already on
        // the disk are kept.
        app.reset();
        fakes.clear();
        // Assigning a fresh value resets the counters, menus and front window in place; the tray
        // answer has to follow, since it is reset as well.
        host = FakeApplicationHost{};
        host.trayAvailable = trayAvailable;
        completeWelcome();
    }

    // The result refers to the app held by the fixture and is good until the next launch or reset.
    // Assigning builds the new app before the old one is destroyed, so a test that starts again
    // resets app first.
    LumoraApp& launch(LaunchContext context = {}) {
        app = std::make_unique<LumoraApp>(
            LumoraAppServices{
                .host = host,
                .runLoop = runLoop,
                .notificationCenter = notifications,
                .workspace = desktop,
                .defaults = defaults,
                .executor = *executor,
                .storage = storage(),
                .updater = updater,
                .makePrimaryStrip =
                    [this] {
                        // The new controller lands at the back of controllers, and moving it out
                        // hands ownership to the app. The emptied slot stays behind, so the next
                        // strip is again found at the back.
                        makeController();
                        ++stripsMade;
                        return std::move(controllers.back());
                    },
                .prepareAutomationAccess =
                    [this] {
                        // The answer is read at the time of the call, so a test can change
                        // consentAnswer between two requests of one run.
                        ++consentRequests;
                        return consentAnswer;
                    },
                .screens = screens,
                .prompter = prompter,
                .sharing = mail,
                .loginItemManager = loginItems,
                .makeSecondaryStrip =
                    [this](const SecondaryStripRequest& request) {
                        ++secondStripsMade;
                        // Recorded before the controller is built, so tests can check which strip,
                        // screen and set slot the app asked for.
                        secondStripRequests.push_back(request);
                        makeController(DockWindowRole::secondarySessionSlot,
                                       request.placementReference, request.screen,
                                       request.startingSetSlot);
                        return std::move(controllers.back());
                    },
                .makePreferencesWindow =
                    [this](DockViewModel& viewModel, const std::string& autosaveName) {
                        ++preferences.created;
                        preferences.autosaveName = autosaveName;
                        auto window =
                            std::make_unique<FakePreferencesWindow>(viewModel, preferences);
                        // The app takes ownership on return. This plain pointer lets the test
                        // reach the window and holds as long as the app keeps it.
                        preferencesWindow = window.get();
                        return window;
                    },
                .bugReportSources = bugReportSources(),
                .welcomeAndAboutWindows = windows,
                .bundle = bundle,
            },
            context);
        app->applicationDidFinishLaunching();
        // Lets the work queued by the launch run before the test looks. Longer sequences need
        // more: a test waits for those with advanceUntil().
        runLoop.advance(0.5);
        return *app;
    }

    // The first strip made since fakes was last cleared, or null before there is one. It keeps
    // meaning that strip even when a later one is promoted to primary.
    FakeDockWindow* stripWindow() { return fakes.empty() ? nullptr : fakes.front(); }
    // The window of the strip the controller owns.
    FakeDockWindow* windowOf(DockWindowController* controller) {
        return controller ? static_cast<FakeDockWindow*>(controller->window()) : nullptr;
    }

    // Fixed facts on this test's folders: the cache folder under the temporary folder.
    BugReportSources bugReportSources() {
        // Time comes from the test's clock, so two reports without a clock change between them
        // carry the same time.
        return BugReportSources{
            .now = [this] { return clock.now(); },
            .localTime =
                [](std::chrono::system_clock::time_point instant) {
                    // Breaking the time down as UTC keeps the result independent of the time zone
                    // of the machine that runs the tests.
                    const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
                    std::tm utc{};
                    gmtime_r(&seconds, &utc);
                    return utc;
                },
            .system =
                [] {
                    // Differs on purpose from bundle, which says 2.4 and 318: text with 1.4 (140)
                    // shows that it was built from these facts.
                    return SystemFacts{.version = "1.4",
                                       .build = "140",
                                       .bundleIdentifier = "lumora",
                                       .operatingSystemVersion = "Debian GNU/Linux 12"};
                },
            .displays = [] { return std::vector<DisplayFacts>{}; },
            .recentLogEntries =
                [] {
                    return std::expected<std::vector<log::Entry>, std::string>(
                        log::recentEntries());
                },
            .home = folder / "home",
            .cachesFolder = folder / "cache",
            .temporaryFolder = folder / "tmp",
            .storageRoot = root(),
            .crashReportsFolder = folder / "crash",
        };
    }

    FakeApplicationHost host;
    FakeWelcomeAndAboutWindows windows;
    BundleInfo bundle{.shortVersion = "2.4", .buildVersion = "318"};
    platform::MemoryDefaults defaults;
    // Built from prompter and defaults, so defaults has to stay declared above it: members are
    // initialised in the order of declaration.
    PackageManagerUpdater updater{prompter, defaults};
    CaptureOneAutomationAccessStatus consentAnswer = CaptureOneAutomationAccessStatus::allowed;
    int consentRequests = 0;
    int stripsMade = 0;
    int secondStripsMade = 0;
    std::vector<SecondaryStripRequest> secondStripRequests;
    platform::FakeLoginItem loginItem;
    // Wraps loginItem, which must be declared first. Tests change loginItem.current and then ask
    // this manager what the app has noticed.
    LoginItemManager loginItems{loginItem};
    FakeSharingService mail;
    PreferencesWindowLog preferences;
    FakePreferencesWindow* preferencesWindow = nullptr;
    // Goes before the controllers it owns.
    std::unique_ptr<LumoraApp> app;
};

}  // namespace lumora::testing
