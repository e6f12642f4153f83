#pragma once

#include <memory>
#include <vector>

#include "app/LoginItemManager.h"
#include "app/LumoraApp.h"
#include "platform/Defaults.h"
#include "platform/SharingService.h"
#include "support/FakeLoginItem.h"
#include "support/MemoryDefaults.h"
#include "window/DockWindowControllerFixture.h"

namespace lumora::testing {

// Records what the delegate asked of the desktop.
class FakeApplicationHost final : public ApplicationHost {
public:
    void setMainMenu(const std::vector<MenuItem>& menus) override {
        mainMenu = menus;
        ++mainMenuBuilds;
    }
    bool isStatusItemAvailable() const override { return trayAvailable; }
    void installStatusItem(const std::vector<MenuItem>& menu) override {
        statusMenu = menu;
        ++statusItemInstalls;
        statusItemShown = true;
    }
    void removeStatusItem() override { statusItemShown = false; }
    void activateApplication() override { ++activations; }
    void hideApplication() override { hidden = true; }
    bool isApplicationHidden() const override { return hidden; }
    FrontWindow frontWindow() const override { return front; }
    void closeFrontWindow() override { ++frontWindowCloses; }
    void sendEditCommand(MenuCommand command) override { editCommands.push_back(command); }
    void terminate() override { ++terminations; }
    void beep() override { ++beeps; }

    bool trayAvailable = true;
    bool statusItemShown = false;
    bool hidden = false;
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

// A welcome guide the test finishes by hand.
class FakePanels final : public ApplicationPanels {
public:
    bool showWelcomeGuide(const SrgbColor& accent, std::function<void()> finished) override {
        if (!guideAvailable) {
            return false;
        }
        welcomeOpen = true;
        welcomeAccent = accent;
        finishWelcome = std::move(finished);
        return true;
    }
    bool hasWelcomeWindow() const override { return welcomeOpen; }
    bool isWelcomeFinished() const override { return welcomeFinished; }
    void closeWelcomeUnfinished() override {
        welcomeOpen = false;
        ++welcomeClosedUnfinished;
    }
    void dropWelcomeWindow() override { welcomeOpen = false; }
    void showAboutPanel() override { ++aboutShown; }
    void orderOutPanels() override { ++panelsOrderedOut; }
    void closePanels() override { ++panelsClosed; }

    // The guide's own end.
    void finish() {
        welcomeFinished = true;
        finishWelcome();
    }

    bool guideAvailable = true;
    bool welcomeOpen = false;
    bool welcomeFinished = false;
    SrgbColor welcomeAccent;
    std::function<void()> finishWelcome;
    int welcomeClosedUnfinished = 0;
    int aboutShown = 0;
    int panelsOrderedOut = 0;
    int panelsClosed = 0;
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
    void orderOut() override {
        ++log_.orderedOut;
        visible = false;
    }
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
    PreferencesWindowLog& log_;
};

// Mail composition that works, or not, as the test says; keeps every draft.
class FakeSharingService final : public platform::SharingService {
public:
    bool shareViaAirDrop(const std::vector<std::filesystem::path>&) override { return false; }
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

class LumoraAppFixture : public DockWindowControllerFixture {
protected:
    void completeWelcome() { defaults.setBool(LumoraApp::hasCompletedWelcomeKey, true); }

    LumoraApp& launch(LaunchContext context = {}) {
        app = std::make_unique<LumoraApp>(
            LumoraAppServices{
                .host = host,
                .panels = panels,
                .runLoop = runLoop,
                .notificationCenter = notifications,
                .workspace = desktop,
                .defaults = defaults,
                .executor = *executor,
                .storage = storage(),
                .updater = updater,
                .makePrimaryStrip =
                    [this] {
                        makeController();
                        ++stripsMade;
                        return std::move(controllers.back());
                    },
                .prepareAutomationAccess =
                    [this] {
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
                        preferencesWindow = window.get();
                        return window;
                    },
                .bugReportSources = bugReportSources(),
            },
            context);
        app->applicationDidFinishLaunching();
        runLoop.advance(0.5);
        return *app;
    }

    FakeDockWindow* stripWindow() { return fakes.empty() ? nullptr : fakes.front(); }
    // The window of the strip the controller owns.
    FakeDockWindow* windowOf(DockWindowController* controller) {
        return controller ? static_cast<FakeDockWindow*>(controller->window()) : nullptr;
    }

    // Fixed facts on this test's folders: the cache folder under the temporary folder.
    BugReportSources bugReportSources() {
        return BugReportSources{
            .now = [this] { return clock.now(); },
            .localTime =
                [](std::chrono::system_clock::time_point instant) {
                    const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
                    std::tm utc{};
                    gmtime_r(&seconds, &utc);
                    return utc;
                },
            .system =
                [] {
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
    FakePanels panels;
    platform::MemoryDefaults defaults;
    PackageManagerUpdater updater{prompter};
    CaptureOneAutomationAccessStatus consentAnswer = CaptureOneAutomationAccessStatus::allowed;
    int consentRequests = 0;
    int stripsMade = 0;
    int secondStripsMade = 0;
    std::vector<SecondaryStripRequest> secondStripRequests;
    platform::FakeLoginItem loginItem;
    LoginItemManager loginItems{loginItem};
    FakeSharingService mail;
    PreferencesWindowLog preferences;
    FakePreferencesWindow* preferencesWindow = nullptr;
    // Goes before the controllers it owns.
    std::unique_ptr<LumoraApp> app;
};

}  // namespace lumora::testing
