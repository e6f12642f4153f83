#include <chrono>

#include "window/DockWindowController.h"
#include "workspace/DockViewModel.h"

namespace lumora {

namespace {

constexpr double reservePermissionInterval = 2.0;
constexpr double reservePermissionTolerance = 0.3;
// The prompt is not repeated within this many seconds.
constexpr double accessibilityPromptInterval = 600;
constexpr double reservationRecheckDelays[] = {1.5, 4.0, 8.0};

}  // namespace

WindowStackingMode DockWindowController::effectiveWindowBehavior() const {
    const auto mode = viewModel_->settings().state().orvoSettings.windowStackingMode;
    // Only the primary strip keeps its area free.
    if (windowRole_ == DockWindowRole::secondarySessionSlot &&
        mode == WindowStackingMode::reserveArea) {
        return WindowStackingMode::normalWindow;
    }
    return mode;
}

bool DockWindowController::isWindowShownAndActive() const {
    return !isWindowBehaviorSuspended_ && window_ && window_->isVisible() && !isApplicationHidden();
}

Rect DockWindowController::currentReservedRectangle() const {
    return window_ ? reservedRectangle(window_->frame()) : Rect{};
}

void DockWindowController::stopReservation() {
    // Every way out of the reserved area also gives the desktop its band back, before the
    // pushed windows go back: while the band is reserved, a window manager keeps a window's
    // move inside what is left of the screen, short of where the window was.
    if (window_) {
        window_->setDesktopPanel(std::nullopt);
    }
    if (reservationManager_) {
        reservationManager_->stop();
        reservationManager_.reset();
    }
}

void DockWindowController::applyWindowBehavior(WindowStackingMode mode,
                                               bool promptForAccessibility) {
    if (!window_) {
        return;
    }
    if (mode == WindowStackingMode::menuBar) {
        suspendWindowBehavior();
        window_->orderOut();
        return;
    }
    if (isWindowBehaviorSuspended_ || !window_->isVisible() || isApplicationHidden()) {
        stopReservation();
        window_->setLevel(WindowLevel::normal);
        return;
    }
    if (mode == WindowStackingMode::normalWindow) {
        stopReservePermissionTimer();
        hasRequestedAccessibilityPermission_ = false;
        lastAccessibilityPermissionRequestAt_.reset();
        window_->setLevel(WindowLevel::normal);
        window_->setOnAllWorkspaces(true);
        stopReservation();
        return;
    }
    startReservePermissionTimer();
    window_->setLevel(WindowLevel::normal);
    window_->setOnAllWorkspaces(true);
    if (!reservationManager_ && services_.makeReservation) {
        reservationManager_ = services_.makeReservation();
    }
    // Started before the desktop learns of the band, so that it sees where the windows the
    // window manager then moves out of the band were.
    bool started = false;
    const auto reserved = currentReservedRectangle();
    if (reservationManager_) {
        started = reservationManager_->start(reserved, false);
        if (!started && promptForAccessibility) {
            requestAccessibilityPermission(true);
            started = reservationManager_->start(reserved, false);
        }
    }
    // A move of a maximised window is ignored by the window manager: only the desktop's own
    // reservation keeps maximised windows, and windows maximised or placed later, out of the
    // band. The push still clears the band of the windows the desktop leaves in it.
    window_->setDesktopPanel(dockEdge());
    if (!reservationManager_) {
        scheduleReservationRechecks();
        return;
    }
    if (started) {
        reservationManager_->update(reserved);
        stopReservePermissionTimer();
        return;
    }
    stopReservation();
    scheduleReservationRechecks();
}

void DockWindowController::startReservePermissionTimer() {
    if (windowRole_ != DockWindowRole::primary || reservePermissionTimer_.isActive()) {
        return;
    }
    auto weak = weakSelf();
    auto& runLoop = services_.runLoop;
    reservePermissionTimer_ = services_.runLoop.schedule(
        reservePermissionInterval, reservePermissionTolerance, true, [weak, &runLoop] {
            runLoop.post([weak] {
                if (auto self = weak.lock()) {
                    (*self)->handleReservePermissionTimer();
                }
            });
        });
}

void DockWindowController::stopReservePermissionTimer() {
    reservePermissionTimer_.cancel();
    reservePermissionTimer_ = {};
}

void DockWindowController::requestAccessibilityPermission(bool prompt) {
    if (!prompt || services_.accessPermission.isTrusted() || hasRequestedAccessibilityPermission_) {
        return;
    }
    const auto now = services_.clock.now();
    if (lastAccessibilityPermissionRequestAt_ &&
        std::chrono::duration<double>(now - *lastAccessibilityPermissionRequestAt_).count() <
            accessibilityPromptInterval) {
        return;
    }
    hasRequestedAccessibilityPermission_ = true;
    lastAccessibilityPermissionRequestAt_ = now;
    if (services_.activateApplication) {
        services_.activateApplication();
    }
    services_.accessPermission.requestTrust();
}

void DockWindowController::scheduleReservationRechecks() {
    auto weak = weakSelf();
    for (const double delay : reservationRecheckDelays) {
        services_.runLoop.schedule(delay, 0, false, [weak] {
            if (auto self = weak.lock()) {
                (*self)->recheckReservation();
            }
        });
    }
}

void DockWindowController::recheckReservation() {
    if (!isWindowShownAndActive()) {
        return;
    }
    if (readStoredSettings().windowStackingMode == WindowStackingMode::reserveArea &&
        services_.accessPermission.isTrusted()) {
        applyWindowBehavior(WindowStackingMode::reserveArea, false);
    }
}

void DockWindowController::handleReservePermissionTimer() {
    if (!isWindowShownAndActive()) {
        stopReservePermissionTimer();
        return;
    }
    if (readStoredSettings().windowStackingMode == WindowStackingMode::reserveArea) {
        if (!services_.accessPermission.isTrusted()) {
            stopReservation();
            window_->setLevel(WindowLevel::normal);
            requestAccessibilityPermission(true);
            scheduleReservationRechecks();
            return;
        }
        if (!reservationManager_) {
            applyWindowBehavior(WindowStackingMode::reserveArea, false);
            return;
        }
    }
    stopReservePermissionTimer();
}

void DockWindowController::refreshReservedArea() {
    if (!isWindowShownAndActive() || windowRole_ != DockWindowRole::primary) {
        return;
    }
    reservedAreaRefreshWorkItem_.cancel();
    if (readStoredSettings().windowStackingMode != WindowStackingMode::reserveArea) {
        return;
    }
    if (reservationManager_) {
        reservationManager_->update(currentReservedRectangle());
        return;
    }
    if (services_.accessPermission.isTrusted()) {
        applyWindowBehavior(WindowStackingMode::reserveArea, false);
        return;
    }
    // Without the permission the strip at least stays above the windows that would cover it.
    window_->setLevel(WindowLevel::floating);
    scheduleReservationRechecks();
}

void DockWindowController::suspendWindowBehavior() {
    isWindowBehaviorSuspended_ = true;
    cancelWorkItems();
    pendingReservedAreaRefresh_ = false;
    stopReservePermissionTimer();
    hasRequestedAccessibilityPermission_ = false;
    lastAccessibilityPermissionRequestAt_.reset();
    stopReservation();
    if (window_) {
        window_->setLevel(WindowLevel::normal);
        window_->setOnAllWorkspaces(true);
    }
}

void DockWindowController::reapplyWindowBehavior() {
    synchronizeWindowSettings();
    if (window_ && window_->isVisible() && !isApplicationHidden()) {
        isWindowBehaviorSuspended_ = false;
        applyWindowBehavior(effectiveWindowBehavior(), false);
    }
}

}  // namespace lumora
