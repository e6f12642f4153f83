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

// Preferences and support as the delegate reaches them.
class FakePanels final : public ApplicationPanels {
public:
    void showPreferences(DockViewModel*) override { ++preferencesShown; }
    void contactSupport() override {}
    void reportBug() override {}
    void orderOutPanels() override { ++panelsOrderedOut; }
    void orderOutPreferences() override { ++preferencesOrderedOut; }
    void closePanels() override { ++panelsClosed; }

    int preferencesShown = 0;
    int panelsOrderedOut = 0;
    int preferencesOrderedOut = 0;
    int panelsClosed = 0;
};

// The welcome guide's windows and the About panels, which the test drives by hand: the real
// guide behind the last window, its buttons, and the windows' own close buttons.
class FakeWelcomeAndAboutWindows final : public WelcomeAndAboutWindows {
public:
    std::unique_ptr<WelcomeWindow> makeWelcomeWindow(
        std::unique_ptr<WelcomeExperience> newGuide,
        std::function<bool()> windowShouldClose) override {
        if (!guideAvailable) {
            return nullptr;
        }
        ++welcomeWindowsMade;
        return std::make_unique<Window>(*this, std::move(newGuide), std::move(windowShouldClose));
    }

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
    std::function<bool()> welcomeShouldClose;

    int aboutPanelsMade = 0;
    int aboutShows = 0;
    int aboutCloses = 0;
    int aboutOrderOuts = 0;
    bool aboutVisible = false;
    AboutPanelContent aboutContent;
    std::function<void()> aboutCloseButton;

private:
    class Window final : public WelcomeWindow {
    public:
        Window(FakeWelcomeAndAboutWindows& owner, std::unique_ptr<WelcomeExperience> guide,
               std::function<bool()> shouldClose)
            : owner_(owner), guide_(std::move(guide)) {
            owner_.guide = guide_.get();
            owner_.welcomeShouldClose = std::move(shouldClose);
        }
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
                                              .welcomeAndAboutWindows = windows,
                                              .bundle = bundle,
                                          },
                                          context);
        app->applicationDidFinishLaunching();
        runLoop.advance(0.5);
        return *app;
    }

    FakeDockWindow* stripWindow() { return fakes.empty() ? nullptr : fakes.front(); }

    FakeApplicationHost host;
    FakePanels panels;
    FakeWelcomeAndAboutWindows windows;
    BundleInfo bundle{.shortVersion = "2.4", .buildVersion = "318"};
    platform::MemoryDefaults defaults;
    PackageManagerUpdater updater{prompter};
    CaptureOneAutomationAccessStatus consentAnswer = CaptureOneAutomationAccessStatus::allowed;
    int consentRequests = 0;
    int stripsMade = 0;
    // Goes before the controllers it owns.
    std::unique_ptr<LumoraApp> app;
};

}  // namespace lumora::testing
