#pragma once

#include <memory>
#include <vector>

#include "app/LumoraApp.h"
#include "platform/Defaults.h"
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

    bool trayAvailable = true;
    bool statusItemShown = false;
    bool hidden = false;
    FrontWindow front = FrontWindow::none;
    int statusItemInstalls = 0;
    int mainMenuBuilds = 0;
    int activations = 0;
    int frontWindowCloses = 0;
    int terminations = 0;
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
    void showPreferences(DockViewModel*) override { ++preferencesShown; }
    void contactSupport() override {}
    void reportBug() override {}
    void orderOutPanels() override { ++panelsOrderedOut; }
    void orderOutPreferences() override { ++preferencesOrderedOut; }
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
    int preferencesShown = 0;
    int panelsOrderedOut = 0;
    int preferencesOrderedOut = 0;
    int panelsClosed = 0;
};

class LumoraAppFixture : public DockWindowControllerFixture {
protected:
    void completeWelcome() { defaults.setBool(LumoraApp::hasCompletedWelcomeKey, true); }

    LumoraApp& launch(LaunchContext context = {}) {
        app = std::make_unique<LumoraApp>(LumoraAppServices{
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
                                          },
                                          context);
        app->applicationDidFinishLaunching();
        runLoop.advance(0.5);
        return *app;
    }

    FakeDockWindow* stripWindow() { return fakes.empty() ? nullptr : fakes.front(); }

    FakeApplicationHost host;
    FakePanels panels;
    platform::MemoryDefaults defaults;
    PackageManagerUpdater updater{prompter};
    CaptureOneAutomationAccessStatus consentAnswer = CaptureOneAutomationAccessStatus::allowed;
    int consentRequests = 0;
    int stripsMade = 0;
    // Goes before the controllers it owns.
    std::unique_ptr<LumoraApp> app;
};

}  // namespace lumora::testing
