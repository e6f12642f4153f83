/*
 * Carries the application from launch through showing and hiding its strips, with the welcome
 * guide, the About panel and the automation consent request. Launch registers the observers and
 * posts presentInitialInterface, which shows the guide or goes to presentBannerWindows, where the
 * primary strip is built on first need. Observers post their work to the run loop, and callbacks
 * reach the delegate through a weak pointer to lifeline_, doing nothing once it is gone.
 * currentSettings prefers the live view model, while launch and stacking changes go by the stored
 * settings.
 */
#include "app/LumoraApp.h"

#include "captureone/runner/BridgeContext.h"
#include "loginitem/LoginItemManager.h"
#include "model/NotificationNames.h"
#include "platform/Defaults.h"
#include "platform/Executor.h"
#include "platform/Log.h"
#include "platform/Workspace.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "ui/ThemePalette.h"
#include "window/DockWindowController.h"
#include "workspace/DockViewModel.h"

namespace lumora {

// lifeline_ owns just a pointer to this object, so weak copies can tell whether the delegate still
// exists without keeping it alive. Copying is deleted, so the pointer stays right.
LumoraApp::LumoraApp(LumoraAppServices services, LaunchContext launchContext)
    : services_(std::move(services)),
      launchContext_(launchContext),
      lifeline_(std::make_shared<LumoraApp*>(this)) {}

LumoraApp::~LumoraApp() {
    // Reset before the members are destroyed, so that a callback fired meanwhile finds no
    // delegate.
    lifeline_.reset();
    if (initialAutomationTask_) {
        *initialAutomationTask_ = false;
    }
}

// Hands the delegate to the work as an argument, so callers need to capture neither this nor a
// weak pointer. Work still waiting when the delegate goes is dropped.
void LumoraApp::post(std::function<void(LumoraApp&)> work) {
    auto weak = weakSelf();
    services_.runLoop.post([weak, work = std::move(work)] {
        if (auto self = weak.lock()) {
            work(**self);
        }
    });
}

void LumoraApp::applicationDidFinishLaunching() {
    // Set before startUpdater, so that the handler is in place from the updater's first action.
    services_.updater.updaterWillRelaunchApplication = [weak = weakSelf()] {
        if (auto self = weak.lock()) {
            (*self)->updaterWillRelaunchApplication();
        }
    };
    services_.updater.startUpdater();
    services_.loginItemManager.refreshStatus();
    buildMainMenu();

    auto weak = weakSelf();
    auto& runLoop = services_.runLoop;
    closeMainWindowObserver_ = services_.notificationCenter.addObserver(
        std::string(notifications::closeMainWindowRequested),
        [weak, &runLoop](const platform::Notification&) {
            runLoop.post([weak] {
                if (auto self = weak.lock()) {
                    (*self)->closeBannerWindows();
                }
            });
        });
    windowBehaviorObserver_ = services_.notificationCenter.addObserver(
        std::string(notifications::windowStackingModeDidChange),
        [weak, &runLoop](const platform::Notification& notification) {
            // A notice without a mode, or with one that fromRawValue does not know, is dropped
            // before anything is posted.
            const auto mode =
                notification.userInfo.find(std::string(notifications::modeUserInfoKey));
            if (mode == notification.userInfo.end()) {
                return;
            }
            const auto parsed = fromRawValue(WindowStackingMode{}, mode->second);
            if (!parsed) {
                return;
            }
            runLoop.post([weak, stacking = *parsed] {
                if (auto self = weak.lock()) {
                    (*self)->applyWindowStackingModeChange(stacking);
                }
            });
        });
    captureOneLaunchObserver_ = services_.workspace.notificationCenter().addObserver(
        std::string(platform::applicationDidLaunchNotification),
        [weak, &runLoop](const platform::Notification& notification) {
            // The pointer form of any_cast gives null for another type instead of throwing, so a
            // notice with a different object is passed over.
            const auto* launched =
                std::any_cast<platform::RunningApplication>(&notification.object);
            if (!launched || !BridgeContext::isCaptureOneApplication(*launched)) {
                return;
            }
            // Does nothing unless a request is still marked as pending; the method called here
            // checks that itself.
            runLoop.post([weak] {
                if (auto self = weak.lock()) {
                    (*self)->requestInitialAutomationPermissionIfNeeded(
                        PendingRequest::clearedByTheAnswer);
                }
            });
        });
    multiWindowObserver_ = services_.notificationCenter.addObserver(
        std::string(notifications::multiWindowDidChange),
        [weak, &runLoop](const platform::Notification& notification) {
            // Any other sender counts as none: the stored settings decide.
            auto* const* sender = std::any_cast<DockViewModel*>(&notification.object);
            DockViewModel* changed = sender ? *sender : nullptr;
            runLoop.post([weak, changed] {
                if (auto self = weak.lock()) {
                    (*self)->updateSecondaryDockWindow(changed);
                }
            });
        });
    // Posted after the observers are registered, so they are in place before the first window
    // shows.
    post([](LumoraApp& self) { self.presentInitialInterface(); });
}

void LumoraApp::presentInitialInterface() {
    if (!services_.defaults.boolValue(hasCompletedWelcomeKey).value_or(false)) {
        showWelcomeWindow();
        // showWelcomeWindow returns no result; an empty controller is the sign that no guide could
        // be built.
        if (welcomeWindowController_) {
            return;
        }
        // No guide to show: the strip comes up as it would after the guide, and the guide stays
        // unfinished for the build that has one.
        presentBannerWindows(true);
        return;
    }
    const auto stored = readStoredSettings();
    // Without a tray icon a strip hidden at launch could not be reached again.
    const bool helperPossible = services_.host.isStatusItemAvailable();
    // With a tray icon, a start by the user in normalWindow mode shows the strip, while a start at
    // login or the menuBar mode leaves it hidden. Without a tray icon it shows in every case.
    const bool visible =
        !helperPossible || (!launchContext_.launchedAsLoginItem &&
                            stored.windowStackingMode != WindowStackingMode::menuBar);
    presentBannerWindows(visible);
}

void LumoraApp::showWelcomeWindow() {
    if (!welcomeWindowController_) {
        const auto accent = accentColor(currentSettings().themeColor);
        auto weak = weakSelf();
        auto& windows = services_.welcomeAndAboutWindows;
        // The window builder refers to services_.welcomeAndAboutWindows, which therefore has to
        // outlive the controller.
        welcomeWindowController_ = WelcomeWindowController::make(
            accent,
            [weak] {
                if (auto self = weak.lock()) {
                    (*self)->finishWelcome();
                }
            },
            [&windows](std::unique_ptr<WelcomeExperience> guide,
                       std::function<bool()> windowShouldClose) {
                return windows.makeWelcomeWindow(std::move(guide), std::move(windowShouldClose));
            });
        if (!welcomeWindowController_) {
            return;
        }
    }
    welcomeWindowController_->showWindow();
    services_.host.activateApplication();
    log::line("Lumora shows its welcome guide");
}

void LumoraApp::finishWelcome() {
    platform::DefaultsWriteOutcome saved;
    // A guide that was completed before marks no new consent request.
    if (!services_.defaults.boolValue(hasCompletedWelcomeKey).value_or(false)) {
        saved = services_.defaults.setBool(initialAutomationPermissionPendingKey, true);
    }
    // Without the consent request kept, the guide is not recorded as done either: the next start
    // shows it again and asks then, rather than never.
    if (saved) {
        saved = services_.defaults.setBool(hasCompletedWelcomeKey, true);
    }
    // Has to follow the writes above: it ends in requestInitialAutomationPermissionIfNeeded, which
    // asks only when it finds the pending mark. It also builds the strip whose view model reports
    // a failed write below.
    presentBannerWindows(true);
    if (dockWindowController_) {
        dockWindowController_->viewModel().preferences().showUnsavedChange(
            saved, "the welcome guide as finished");
    }
    // The guide closes its window right after this returns; the next request builds a new one.
    post([](LumoraApp& self) { self.welcomeWindowController_.reset(); });
}

void LumoraApp::showAboutPanel() {
    if (!aboutPanel_) {
        auto weak = weakSelf();
        // Bundle facts and accent colour are read when the panel is built; a repeated request
        // brings the same panel to the front.
        auto content = AboutPanelContent::fromBundle(services_.bundle);
        content.accentColor = accentColor(currentSettings().themeColor);
        aboutPanel_ = services_.welcomeAndAboutWindows.makeAboutPanel(content, [weak] {
            if (auto self = weak.lock()) {
                (*self)->closeAboutPanel();
            }
        });
        if (!aboutPanel_) {
            return;
        }
    }
    aboutPanel_->makeKeyAndOrderFront();
    services_.host.activateApplication();
}

void LumoraApp::closeAboutPanel() {
    if (aboutPanel_) {
        aboutPanel_->close();
        aboutPanel_.reset();
    }
}

// Defaults stand in when storage yields no value, so callers need no case for missing settings.
OrvoSettings LumoraApp::readStoredSettings() const {
    return services_.storage.readStoredValue<OrvoSettings>(services_.storage.settingsURL())
        .value_or(OrvoSettings{});
}

OrvoSettings LumoraApp::currentSettings() const {
    if (dockWindowController_) {
        return dockWindowController_->viewModel().settings().state().orvoSettings;
    }
    return readStoredSettings();
}

// Builds the primary strip on the first call and reuses it afterwards; a failed build leaves the
// controller empty, and the next call tries again. With visible false the strip is still built and
// its launch work started, so it is ready to be shown later.
void LumoraApp::presentBannerWindows(bool visible) {
    if (!dockWindowController_) {
        dockWindowController_ = services_.makePrimaryStrip();
        if (!dockWindowController_) {
            log::line("Lumora could not build its strip window");
            return;
        }
        auto weak = weakSelf();
        dockWindowController_->onPrimaryWindowHide = [weak] {
            if (auto self = weak.lock()) {
                (*self)->closeBannerWindows();
            }
        };
        provideWorkspaces(dockWindowController_->viewModel());
    }
    // Comes before the strip can be closed, as closeBannerWindows chooses between hiding and
    // quitting by hasHelperStatusItem_.
    installHelperStatusItem();
    auto& viewModel = dockWindowController_->viewModel();
    viewModel.launch().startLaunchEstablishment();
    // Leaves before the settings changes below, so a hidden start keeps its menuBar mode.
    if (!visible) {
        hideBannerWindows();
        updateSecondaryDockWindow(nullptr);
        return;
    }
    viewModel.settings().takeStoredWindowSettings();
    viewModel.settings().modifySettings(
        [](OrvoSettings& settings) { settings.keepAboveOtherWindows = false; });
    // Showing the strip always leaves the menu-bar-only behaviour.
    if (viewModel.settings().state().orvoSettings.windowStackingMode ==
        WindowStackingMode::menuBar) {
        viewModel.preferences().setWindowStackingMode(WindowStackingMode::normalWindow);
    }
    // The cleared flag and the shown window both have to come before the consent request, which
    // gives up when either says that the strip is hidden.
    bannerWindowsHidden_ = false;
    dockWindowController_->showWindow();
    if (secondaryDockWindowController_) {
        secondaryDockWindowController_->showWindow();
    }
    requestInitialAutomationPermissionIfNeeded();
    updateSecondaryDockWindow(nullptr);
}

void LumoraApp::hideBannerWindows() {
    bannerWindowsHidden_ = true;
    // Both strips are suspended before either window goes, so neither still acts on its window
    // behaviour while the other is put away. The controllers stay, ready to be shown again.
    for (auto* strip : {dockWindowController_.get(), secondaryDockWindowController_.get()}) {
        if (strip) {
            strip->suspendWindowBehavior();
        }
    }
    for (auto* strip : {dockWindowController_.get(), secondaryDockWindowController_.get()}) {
        if (strip && strip->window()) {
            strip->window()->orderOut();
        }
    }
}

void LumoraApp::closeBannerWindows() {
    // Once Lumora is quitting, the desktop closing every window on its way out only puts the
    // strips away: a refusal would keep the event loop running.
    if (hasTerminated_ || hasHelperStatusItem_ || !dockWindowController_) {
        hideBannerWindows();
        return;
    }
    requestTermination(QuitReason::userRequest);
}

// Runs after the notice was sent, so the setting may have moved on. After a quick change to
// menuBar and back to normalWindow, the first notice says menuBar against a stored normalWindow
// and is dropped. Otherwise menuBar hides the strips, and another mode presents them only if they
// were hidden.
void LumoraApp::applyWindowStackingModeChange(WindowStackingMode mode) {
    // A notice that no longer matches the stored behaviour is stale.
    if (readStoredSettings().windowStackingMode != mode) {
        return;
    }
    if (mode == WindowStackingMode::menuBar) {
        installHelperStatusItem();
        if (!hasHelperStatusItem_) {
            // No tray to live in: the strip stays on the screen as a normal window.
            if (dockWindowController_) {
                dockWindowController_->viewModel().preferences().setWindowStackingMode(
                    WindowStackingMode::normalWindow);
            }
            presentBannerWindows(true);
            buildMainMenu();
            return;
        }
        if (preferencesWindowController_) {
            preferencesWindowController_->orderOut();
        }
        hideBannerWindows();
    } else if (bannerWindowsHidden_) {
        presentBannerWindows(true);
    }
    buildMainMenu();
}

// Runs the consent request on the executor, because prepareAutomationAccess may block, and handles
// the answer on the run loop. initialAutomationTask_ marks a request under way and keeps a second
// one from starting. When a condition fails, the stored mark is left alone, so a later call can
// still ask.
void LumoraApp::requestInitialAutomationPermissionIfNeeded(PendingRequest pending) {
    if (initialAutomationTask_ || !services_.prepareAutomationAccess ||
        !services_.defaults.boolValue(initialAutomationPermissionPendingKey).value_or(false) ||
        !dockWindowController_ || !dockWindowController_->window() ||
        !dockWindowController_->window()->isVisible() || bannerWindowsHidden_) {
        return;
    }
    // Held by the closures as well as the member, so the flag outlives the delegate.
    auto task = std::make_shared<bool>(true);
    initialAutomationTask_ = task;
    auto weak = weakSelf();
    auto& runLoop = services_.runLoop;
    // Copied, since the worker may run after services_ is gone. The run loop is held by reference
    // and has to outlive that work.
    auto prepare = services_.prepareAutomationAccess;
    services_.executor.submit([weak, task, &runLoop, prepare, pending] {
        const auto status = prepare();
        // Delegate and flag are looked at only back on the run loop, so the worker never touches
        // the delegate's state.
        runLoop.post([weak, task, status, pending] {
            auto self = weak.lock();
            if (!self || !*task) {
                return;
            }
            (*self)->initialAutomationTask_.reset();
            // With keptUntilCaptureOneRuns, the answer needsCaptureOneRunning leaves the mark for
            // the launch observer to retry on. Another answer removes it, and with
            // clearedByTheAnswer so does this one.
            if (status != CaptureOneAutomationAccessStatus::needsCaptureOneRunning ||
                pending == PendingRequest::clearedByTheAnswer) {
                // Kept on a full disk, the request is only made again at the next start.
                (void)(*self)->services_.defaults.remove(initialAutomationPermissionPendingKey);
            }
        });
    });
}

void LumoraApp::applicationShouldHandleReopen() {
    bannerWindowsHidden_ = false;
    // As long as the guide exists it comes up in place of the strips.
    if (welcomeWindowController_) {
        showWelcomeWindow();
        return;
    }
    presentBannerWindows(true);
    // Still empty when the strip could not be built.
    if (dockWindowController_) {
        dockWindowController_->refitToScreen(false);
    }
    services_.host.activateApplication();
}

// bannerWindowsHidden_ stays as it is here, so that applicationDidUnhide can tell an application
// hidden as a whole from strips put away by hideBannerWindows.
void LumoraApp::applicationDidHide() {
    if (dockWindowController_) {
        dockWindowController_->suspendWindowBehavior();
    }
}

void LumoraApp::applicationDidBecomeActive() {
    // The login item may have been changed outside Lumora while it was in the background.
    services_.loginItemManager.refreshStatus();
}

void LumoraApp::applicationDidUnhide() {
    // Strips that were put away stay suspended when the application comes back.
    if (bannerWindowsHidden_) {
        return;
    }
    if (dockWindowController_) {
        dockWindowController_->reapplyWindowBehavior();
    }
}

}  // namespace lumora
