/*
 * Drives one strip window, as the primary strip or as a secondary strip for a session slot, from
 * setup through showing to closing. Calls come in from outside, from the window as its delegate
 * and from the settings notification; starting frames come from the dock geometry functions. Work
 * that must wait goes through the run loop and reaches the controller by a weak handle, so it is
 * dropped once the controller is gone. Closing empties `window_` in a later run loop turn.
 */
#include "window/DockWindowController.h"

#include "model/NotificationNames.h"
#include "platform/Prompter.h"
#include "platform/Screens.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "workspace/DockViewModel.h"

namespace lumora {

Rect DockWindowController::initialPrimaryFrame(const platform::Screens& screens,
                                               const OrvoSettings& settings) {
    auto screen = screens.mainScreen();
    if (!screen) {
        const auto all = screens.screens();
        if (!all.empty()) {
            screen = all.front();
        }
    }
    return dockedFrame(settings.dockEdge, screen ? screen->visibleFrame : Rect{});
}

Rect DockWindowController::initialSecondaryFrame(const platform::Screens& screens,
                                                 const std::optional<Screen>& screen,
                                                 const std::optional<Rect>& referenceFrame,
                                                 DockEdge edge) {
    auto chosen = screen;
    if (!chosen) {
        chosen = screenOverlappingMost(screens.screens(), referenceFrame);
    }
    if (!chosen && referenceFrame) {
        // Reached when the reference overlaps no screen, so this yields the first screen in the
        // list; with no reference at all, `usableFrame` falls back to the main screen instead.
        chosen = screenForFrame(screens.screens(), *referenceFrame);
    }
    return secondaryStripFrame(referenceFrame, usableFrame(screens, chosen), edge);
}

DockWindowController::DockWindowController(DockWindowControllerServices services,
                                           DockWindowRole role,
                                           std::unique_ptr<DockViewModel> viewModel,
                                           std::unique_ptr<DockWindow> window,
                                           DockWindowOwnedServices ownedServices,
                                           const DockWindowController* placementReference,
                                           std::optional<Screen> initialPlacementScreen)
    : services_(std::move(services)),
      ownedServices_(std::move(ownedServices)),
      viewModel_(std::move(viewModel)),
      window_(std::move(window)),
      windowRole_(role),
      lifeline_(std::make_shared<DockWindowController*>(this)) {
    if (placementReference) {
        placementReference_ = placementReference->weakSelf();
    }
    if (role == DockWindowRole::secondarySessionSlot) {
        initialPlacementScreen_ = std::move(initialPlacementScreen);
    }
    // Comes last because it hands `this` to the window and posts work through the weak handle,
    // which needs `lifeline_` in place.
    configureWindow();
}

DockWindowController::~DockWindowController() {
    // With the lifeline dropped first, closures still waiting find their weak handle expired. The
    // delegate is cleared before the window goes, so its destruction cannot call back into a
    // half-destroyed controller.
    lifeline_.reset();
    cancelWorkItems();
    edgeTransitionWorkItem_.cancel();
    reservePermissionTimer_.cancel();
    if (reservationManager_) {
        reservationManager_->stop();
    }
    if (window_) {
        window_->setDelegate(nullptr);
    }
    // The window's views read the view model, so the window goes first.
    window_.reset();
    viewModel_.reset();
}

void DockWindowController::post(std::function<void(DockWindowController&)> work) {
    auto weak = weakSelf();
    services_.runLoop.post([weak, work = std::move(work)] {
        if (auto self = weak.lock()) {
            work(**self);
        }
    });
}

void DockWindowController::scheduleWorkItem(platform::TimerHandle& field, double delay,
                                            std::function<void(DockWindowController&)> action) {
    // A field holds one pending action: scheduling again replaces the earlier one, so a burst of
    // calls runs only the last, `delay` after it.
    field.cancel();
    auto weak = weakSelf();
    field = services_.runLoop.schedule(delay, 0, false, [weak, action = std::move(action)] {
        if (auto self = weak.lock()) {
            action(**self);
        }
    });
}

void DockWindowController::cancelWorkItems() {
    // The edge transition and permission timers are not touched here; the destructor cancels them
    // itself.
    settleWorkItem_.cancel();
    reservedAreaRefreshWorkItem_.cancel();
    screenRefitWorkItem_.cancel();
}

OrvoSettings DockWindowController::readStoredSettings() const {
    return services_.storage.readStoredValue<OrvoSettings>(services_.storage.settingsURL())
        .value_or(OrvoSettings{});
}

std::string DockWindowController::windowTitle() const {
    if (windowRole_ == DockWindowRole::primary) {
        return "Lumora";
    }
    return "Lumora - SLOT " + std::to_string(viewModel_->workspaceNumber());
}

void DockWindowController::configureWindow() {
    if (!window_) {
        return;
    }
    window_->setDelegate(this);
    window_->setTitle(windowTitle());
    window_->setLevel(WindowLevel::normal);
    window_->setOnAllWorkspaces(true);
    resetVisualScale();
    updateSizeLimits();
    appliedDockEdge_ = dockEdge();

    auto weak = weakSelf();
    auto& runLoop = services_.runLoop;
    windowModeObserver_ = services_.notificationCenter.addObserver(
        std::string(notifications::windowSettingsDidChange),
        [weak, &runLoop](const platform::Notification&) {
            // The change is handled in a later run loop turn, not inside the notification, and the
            // controller is looked up only then, as it may have gone in between. The loop is
            // captured by reference and has to outlive the observer.
            runLoop.post([weak] {
                if (auto self = weak.lock()) {
                    (*self)->handleWindowSettingsChange();
                }
            });
        });
    // The behaviour is first applied once the window is set up and the caller has returned.
    post([](DockWindowController& self) {
        self.applyWindowBehavior(self.effectiveWindowBehavior(), false);
    });
}

void DockWindowController::synchronizeWindowSettings() {
    viewModel_->settings().takeStoredWindowSettings();
}

void DockWindowController::showWindow() {
    synchronizeWindowSettings();
    if (!window_) {
        return;
    }
    if (viewModel_->settings().state().orvoSettings.windowStackingMode ==
        WindowStackingMode::menuBar) {
        suspendWindowBehavior();
        window_->orderOut();
        return;
    }
    isWindowBehaviorSuspended_ = false;
    // Copies, because the second placement below runs after this call has returned and must use
    // the same screen and reference frame, even if the reference strip has moved by then.
    const auto rememberedScreen = initialPlacementScreen_;
    const auto rememberedReference = placementReferenceFrame();
    window_->show();
    if (windowRole_ == DockWindowRole::secondarySessionSlot) {
        placeSecondaryWindow(false, rememberedScreen, rememberedReference);
    } else {
        fitToMainScreen(false);
    }
    applyWindowBehavior(effectiveWindowBehavior(), windowRole_ == DockWindowRole::primary);
    if (window_) {
        window_->orderFront();
    }
    if (windowRole_ == DockWindowRole::secondarySessionSlot && rememberedScreen) {
        // The window system may move a new window once it is on screen; place it once more.
        post([rememberedScreen, rememberedReference](DockWindowController& self) {
            // `promoteToPrimary` may have run before this step, and a primary strip must not be
            // put back in a slot's place.
            if (self.windowRole_ != DockWindowRole::secondarySessionSlot) {
                return;
            }
            self.placeSecondaryWindow(false, rememberedScreen, rememberedReference);
            // The placement hints serve the first showing only; with the screen cleared, a later
            // `showWindow` does not post this step again.
            self.initialPlacementScreen_.reset();
            self.placementReference_.reset();
        });
    }
}

bool DockWindowController::windowShouldClose() {
    if (windowRole_ == DockWindowRole::secondarySessionSlot) {
        return true;
    }
    // A primary strip is hidden, not closed. The handler takes the hiding over when one is set,
    // and the window is ordered out directly only without one.
    if (onPrimaryWindowHide) {
        onPrimaryWindowHide();
    } else if (window_) {
        window_->orderOut();
    }
    return false;
}

void DockWindowController::windowWillClose() {
    windowModeObserver_.reset();
    cancelWorkItems();
    stopReservePermissionTimer();
    stopReservation();
    if (windowRole_ == DockWindowRole::secondarySessionSlot) {
        viewModel_->polling().stopPolling();
        // Moved out so that a repeated close report finds nothing to call. The explicit null is
        // needed because a moved-from function has no guaranteed state.
        auto closed = std::move(onSecondaryWindowClose);
        onSecondaryWindowClose = nullptr;
        if (closed) {
            closed();
        }
    }
    // The window is closing from inside its own call; it is let go once that has returned.
    post([](DockWindowController& self) { self.window_.reset(); });
}

void DockWindowController::tearDown() {
    cancelWorkItems();
    stopReservePermissionTimer();
    stopReservation();
    viewModel_->polling().stopPolling();
}

void DockWindowController::closeSecondaryWindow() {
    // The caller asked for this close, so the close handler is dropped and not called. Removing
    // the delegate keeps `close` from reaching `windowWillClose`, which is why `tearDown` stops
    // the polling and the reservation here.
    onSecondaryWindowClose = nullptr;
    tearDown();
    if (!window_) {
        return;
    }
    window_->setDelegate(nullptr);
    window_->orderOut();
    window_->close();
    post([](DockWindowController& self) { self.window_.reset(); });
}

void DockWindowController::promoteToPrimary() {
    if (windowRole_ != DockWindowRole::secondarySessionSlot) {
        return;
    }
    // The role changes before anything else because `windowTitle` reads it and a pending placement
    // from `showWindow` checks it.
    windowRole_ = DockWindowRole::primary;
    placementReference_.reset();
    initialPlacementScreen_.reset();
    onSecondaryWindowClose = nullptr;
    viewModel_->polling().promoteToPrimary();
    if (window_) {
        window_->setDelegate(this);
        window_->setTitle(windowTitle());
    }
    updateSizeLimits();
    applyWindowBehavior(effectiveWindowBehavior(), false);
    refitToScreen(false);
}

bool DockWindowController::confirmQuit() {
    if (services_.activateApplication) {
        services_.activateApplication();
    }
    const platform::Alert question{
        .style = platform::Alert::Style::warning,
        .message = "Save a Lumora preset before quitting?",
        .informativeText =
            "Save & Quit asks you to name a preset containing the current Slot's Sets, camera "
            "settings, capture-mode presets, references, call sheets, shot lists, light tables, "
            "diagrams, and adjustment references.",
        .buttons = {"Save & Quit", "Quit Without Saving", "Cancel"},
    };
    // A preset that was not saved (its name box cancelled) does not quit; the user is back at
    // the question, with the keyboard in it, rather than at a strip the quit left unfocused.
    for (;;) {
        // The cases follow the order of `buttons`, so reordering the labels means reordering
        // these; any other index counts as Cancel.
        switch (services_.prompter.runModal(question).buttonIndex) {
            case 0:
                if (viewModel_->presets().promptSaveCurrentPreset()) {
                    return true;
                }
                // Leaves only the switch, so the loop asks again.
                break;
            case 1:
                viewModel_->presets().resetWorkspaceForQuitWithoutSaving();
                return true;
            default:
                return false;
        }
    }
}

void DockWindowController::resetInteractionState() {
    isPointerDownInDockWindow_ = false;
    isDraggingDockWindow_ = false;
    needsScreenFitAfterInteraction_ = false;
    needsHeightFixAfterInteraction_ = false;
    pendingReservedAreaRefresh_ = false;
    interactionStartScreenID_.reset();
    // The pending refresh flag and its timer are dropped together, so neither half of an old
    // interaction is carried into the next.
    cancelWorkItems();
}

void DockWindowController::windowDidRequestZoom() {
    // Zoom does not enlarge the strip freely; it makes the same refit as a promotion does.
    refitToScreen(false);
}

}  // namespace lumora
