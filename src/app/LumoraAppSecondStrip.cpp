/*
 * Runs the optional second strip beside the primary one, following the session workflow mode.
 * Opening it takes three steps: updateSecondaryDockWindow posts the request,
 * createSecondaryDockWindow has the sessions prepared, and didCreateSecondaryDockWindow checks the
 * mode again before building the strip. isCreatingSecondaryDockWindow_ stays set across these
 * steps to hold back further requests, so the exits on the way clear it. Going back to single mode
 * closes the second strip, or makes it the primary one if the change came from there. Controllers
 * no longer needed pass through retire.
 */
#include "app/LumoraApp.h"
#include "window/DockGeometry.h"
#include "window/DockWindowController.h"
#include "workspace/DockViewModel.h"

namespace lumora {

// Workspace 2 is the second strip and every other number means the primary one. The result is null
// while that strip doesn't exist.
DockViewModel* LumoraApp::workspaceViewModel(int workspace) {
    auto& strip = workspace == 2 ? secondaryDockWindowController_ : dockWindowController_;
    return strip ? &strip->viewModel() : nullptr;
}

void LumoraApp::provideWorkspaces(DockViewModel& viewModel) {
    // The view model holds only a weak handle to the application, so a call made after the
    // application is gone gets null instead of a dangling pointer.
    viewModel.helperProfileWorkspaceProvider = [weak = weakSelf()](int workspace) {
        auto self = weak.lock();
        return self ? (*self)->workspaceViewModel(workspace) : nullptr;
    };
    // Chosen with no tray, System Tray would hide the strip with nothing to show it again by:
    // the strip stays as it is, with the keyboard where it was, and says why.
    viewModel.preferences().setWindowBehaviorRefusal(
        [weak = weakSelf()](WindowStackingMode mode) -> std::optional<std::string> {
            auto self = weak.lock();
            // No value means the mode is accepted. Only menuBar without an available tray gets the
            // message; menuBar with a tray, or another mode, passes.
            if (!self || mode != WindowStackingMode::menuBar ||
                (*self)->services_.host.isStatusItemAvailable()) {
                return std::nullopt;
            }
            return std::string(noTrayForMenuBarMessage);
        });
}

// Destruction is put off because a controller can be retired from inside its own
// onSecondaryWindowClose callback, and destroying it there would free the callback while it runs.
// One posted task clears the whole list, so a later one may find it empty.
void LumoraApp::retire(std::unique_ptr<DockWindowController> controller) {
    if (!controller) {
        return;
    }
    // Kept by the delegate, so it never outlives the services it was built on.
    retiredControllers_.push_back(std::move(controller));
    post([](LumoraApp& self) { self.retiredControllers_.clear(); });
}

void LumoraApp::updateSecondaryDockWindow(DockViewModel* changedViewModel) {
    if (!dockWindowController_) {
        closeSecondaryDockWindow();
        return;
    }
    // The changed view model's own state is looked at before the stored settings, since which
    // strip asked for single mode decides which one survives. Without a changed view model, the
    // stored mode alone decides.
    if (changedViewModel && changedViewModel->settings().state().orvoSettings.sessionWorkflowMode ==
                                SessionWorkflowMode::single) {
        if (secondaryDockWindowController_ &&
            &secondaryDockWindowController_->viewModel() == changedViewModel) {
            promoteSecondaryDockWindow();
        } else {
            closeSecondaryDockWindow();
        }
        return;
    }
    if (readStoredSettings().sessionWorkflowMode != SessionWorkflowMode::multi) {
        closeSecondaryDockWindow();
        return;
    }
    if (!secondaryDockWindowController_ && !isCreatingSecondaryDockWindow_) {
        isCreatingSecondaryDockWindow_ = true;
        post([](LumoraApp& self) { self.createSecondaryDockWindow(); });
    }
}

void LumoraApp::createSecondaryDockWindow() {
    // The primary strip may have gone since this was posted. Leaving the flag set here would block
    // later attempts to open a second strip.
    if (!dockWindowController_) {
        isCreatingSecondaryDockWindow_ = false;
        return;
    }
    auto weak = weakSelf();
    dockWindowController_->viewModel().sessions().prepareSecondSessionWorkspace(
        [weak](int startingSetSlot) {
            if (auto self = weak.lock()) {
                (*self)->didCreateSecondaryDockWindow(startingSetSlot);
            }
        });
}

void LumoraApp::didCreateSecondaryDockWindow(int startingSetSlot) {
    // The mode may have been switched back, or the strip closed, while the sessions were read.
    if (!dockWindowController_ ||
        dockWindowController_->viewModel().settings().state().orvoSettings.sessionWorkflowMode !=
            SessionWorkflowMode::multi) {
        isCreatingSecondaryDockWindow_ = false;
        return;
    }
    SecondaryStripRequest request{.startingSetSlot = startingSetSlot,
                                  .placementReference = dockWindowController_.get()};
    // The screen is chosen in steps: the one the primary window overlaps most, then the one the
    // window itself names, then the main screen.
    if (const auto* window = dockWindowController_->window()) {
        request.screen = screenOverlappingMost(services_.screens.screens(), window->frame());
        if (!request.screen) {
            request.screen = window->screen();
        }
    }
    if (!request.screen) {
        request.screen = services_.screens.mainScreen();
    }
    // Having no factory and a factory that returns nothing are treated alike: the primary strip
    // carries on alone.
    auto strip = services_.makeSecondaryStrip ? services_.makeSecondaryStrip(request) : nullptr;
    if (!strip) {
        isCreatingSecondaryDockWindow_ = false;
        return;
    }
    auto weak = weakSelf();
    strip->onSecondaryWindowClose = [weak] {
        auto self = weak.lock();
        if (!self || !(*self)->dockWindowController_) {
            return;
        }
        // Closing the second strip's window ends Vura Zezarud.
        auto& app = **self;
        // The member is already empty when the mode changes, so an update set off by that change
        // finds no second strip to close again.
        app.retire(std::move(app.secondaryDockWindowController_));
        app.dockWindowController_->viewModel().sessions().setSessionWorkflowMode(
            SessionWorkflowMode::single);
    };
    secondaryDockWindowController_ = std::move(strip);
    auto& viewModel = secondaryDockWindowController_->viewModel();
    viewModel.launch().startLaunchEstablishment();
    provideWorkspaces(viewModel);
    isCreatingSecondaryDockWindow_ = false;
    // A strip created while the windows are hidden has to stay hidden too, so its window behavior
    // is suspended and it is never shown here.
    if (bannerWindowsHidden_) {
        secondaryDockWindowController_->suspendWindowBehavior();
        if (auto* window = secondaryDockWindowController_->window()) {
            window->orderOut();
        }
    } else {
        secondaryDockWindowController_->showWindow();
    }
}

void LumoraApp::closeSecondaryDockWindow() {
    if (secondaryDockWindowController_) {
        auto& second = secondaryDockWindowController_->viewModel();
        // The preferences window may be working on the second strip's view model. It is moved to
        // the primary one before that view model's controller is retired.
        if (preferencesWindowController_ && &preferencesWindowController_->viewModel() == &second &&
            dockWindowController_ && &dockWindowController_->viewModel() != &second) {
            preferencesWindowController_->switchViewModel(dockWindowController_->viewModel());
        }
        // Closing it from here leaves the session workflow mode alone.
        secondaryDockWindowController_->onSecondaryWindowClose = nullptr;
        secondaryDockWindowController_->closeSecondaryWindow();
        retire(std::move(secondaryDockWindowController_));
    }
    isCreatingSecondaryDockWindow_ = false;
}

// Needs an existing second strip, which the caller checks; it is used here without a test. Both
// controllers move into locals first, so dockWindowController_ already holds the promoted strip
// when the old one closes.
void LumoraApp::promoteSecondaryDockWindow() {
    auto promoted = std::move(secondaryDockWindowController_);
    auto replaced = std::move(dockWindowController_);
    // As the primary strip, closing its window must no longer end the second workspace. From now
    // on it reports hiding, which hides all banner windows together.
    promoted->onSecondaryWindowClose = nullptr;
    promoted->onPrimaryWindowHide = [weak = weakSelf()] {
        if (auto self = weak.lock()) {
            (*self)->hideBannerWindows();
        }
    };
    dockWindowController_ = std::move(promoted);
    auto& viewModel = dockWindowController_->viewModel();
    // Has to come before the old controller is retired, or the preferences window would keep
    // referring to a view model about to be destroyed.
    if (preferencesWindowController_ && replaced &&
        &preferencesWindowController_->viewModel() == &replaced->viewModel() &&
        &replaced->viewModel() != &viewModel) {
        preferencesWindowController_->switchViewModel(viewModel);
    }
    provideWorkspaces(viewModel);
    isCreatingSecondaryDockWindow_ = false;
    if (replaced) {
        replaced->closeSecondaryWindow();
        retire(std::move(replaced));
    }
    dockWindowController_->promoteToPrimary();
    if (bannerWindowsHidden_) {
        dockWindowController_->suspendWindowBehavior();
        if (auto* window = dockWindowController_->window()) {
            window->orderOut();
        }
    } else if (auto* window = dockWindowController_->window()) {
        window->makeKeyAndOrderFront();
        services_.host.activateApplication();
    }
}

}  // namespace lumora
