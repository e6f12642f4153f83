/*
 * Turns pointer, window and screen events into corrections of the strip's frame, and holds them
 * back while the user still has hold of the window. During an interaction the move, resize and
 * screen handlers only set flags for owed work, and the pointer's release or a re-arming timer
 * later spends those flags in settleAfterInteraction. Outside an interaction the same handlers act
 * at once or through short delayed work items. The paths that constrain, settle or snap the strip
 * return early while isApplyingFrameChange_ is set, so the controller's own frame writes do not
 * start another round.
 */
#include "platform/Screens.h"
#include "window/DockWindowController.h"
#include "workspace/DockViewModel.h"

namespace lumora {

namespace {

// The settle step waits this long after a change seen during an interaction, and re-arms
// itself with it while the interaction lasts.
constexpr double settleDelay = 0.12;
// A screen configuration change is fitted at once and once more after this, since displays
// report their final arrangement in several steps.
constexpr double screenRefitDelay = 0.45;
constexpr double quietRefreshDelay = 0.08;
// A move away from the edge this soon after the strip snapped onto it is the window manager's.
constexpr double edgeSnapUndoneWithin = 1;

}  // namespace

// settleWorkItem_ is shared with the edge check that windowDidMove schedules, so a change to how
// one uses it affects the other.
void DockWindowController::scheduleSettle() {
    scheduleWorkItem(settleWorkItem_, settleDelay,
                     [](DockWindowController& self) { self.settleWhenReleased(); });
}

// The flag covers a press that reached handleLocalMouseEvent. The button query also covers presses
// that did not, such as the window manager's own drag.
bool DockWindowController::isInteractionUnderWay() const {
    return isPointerDownInDockWindow_ || isLeftMouseButtonHeld() || isLiveResizing_;
}

std::optional<int> DockWindowController::currentScreenNumber() const {
    if (auto screen = windowScreen()) {
        return screen->number;
    }
    return std::nullopt;
}

// True is returned only for the double click that refits the strip.
bool DockWindowController::handleLocalMouseEvent(const MouseEvent& event) {
    switch (event.type) {
        case MouseEventType::leftMouseDown: {
            if (!window_ || event.window != window_.get()) {
                return false;
            }
            if (event.clickCount == 2 && window_->hasContentView() &&
                isInRefitClickZone(event.locationInWindow, window_->contentBounds())) {
                resetInteractionState();
                refitToScreen(false);
                return true;
            }
            resetInteractionState();
            isPointerDownInDockWindow_ = true;
            // Remembered so that the release can tell whether the strip changed monitors in
            // between.
            interactionStartScreenID_ = currentScreenNumber();
            return false;
        }
        case MouseEventType::leftMouseUp:
            handlePointerReleased();
            return false;
        case MouseEventType::leftMouseDragged:
            if (isPointerDownInDockWindow_) {
                isDraggingDockWindow_ = true;
            }
            return false;
    }
    return false;
}

void DockWindowController::handleGlobalMouseUp() {
    post([](DockWindowController& self) { self.handlePointerReleased(); });
}

void DockWindowController::handlePointerReleased() {
    // The three flags count even without a press recorded in the window, since a drag by the
    // window manager sets them without one.
    if (!isPointerDownInDockWindow_ && !needsScreenFitAfterInteraction_ &&
        !needsHeightFixAfterInteraction_ && !pendingReservedAreaRefresh_) {
        return;
    }
    if (window_ && interactionStartScreenID_) {
        const auto endScreen = currentScreenNumber();
        // Ending on no screen counts as having changed screens. A press on screen 1 released on
        // screen 2 or on none owes a fit, while one released on screen 1 does not.
        if (!endScreen || *endScreen != *interactionStartScreenID_) {
            needsScreenFitAfterInteraction_ = true;
        }
    }
    // Saved before the reset because the choice below needs it. The press must be cleared before
    // anything is posted, or keepOnItsEdge would still see an interaction and only set its flag
    // again.
    const bool wasDragging = isDraggingDockWindow_;
    isPointerDownInDockWindow_ = false;
    isDraggingDockWindow_ = false;
    interactionStartScreenID_.reset();
    // pendingReservedAreaRefresh_ may stay set here, since settleAfterInteraction clears it and
    // covers the refresh.
    if (wasDragging || needsScreenFitAfterInteraction_ || needsHeightFixAfterInteraction_) {
        post([](DockWindowController& self) { self.settleAfterInteraction(); });
        return;
    }
    if (pendingReservedAreaRefresh_) {
        // The window manager moved the strip while the button was held (its own drag).
        pendingReservedAreaRefresh_ = false;
        if (windowRole_ == DockWindowRole::primary) {
            post([](DockWindowController& self) { self.keepOnItsEdge(0); });
            return;
        }
        scheduleReservedAreaRefresh(0);
    }
}

void DockWindowController::windowDidMove() {
    if (!isInteractionUnderWay()) {
        // Moved by another program or the window manager: the strip snaps back to its edge
        // as after a drag of its own, at an edge beside another monitor as at the screen's.
        if (windowRole_ == DockWindowRole::primary && !isApplyingFrameChange_) {
            scheduleWorkItem(settleWorkItem_, quietRefreshDelay, [](DockWindowController& self) {
                self.keepOnItsEdge(quietRefreshDelay);
            });
            return;
        }
        scheduleReservedAreaRefresh(quietRefreshDelay);
        return;
    }
    pendingReservedAreaRefresh_ = true;
}

void DockWindowController::windowWillStartLiveResize() {
    // A resize that begins during the controller's own frame change is not recorded as the user's.
    if (window_ && !isApplyingFrameChange_) {
        isLiveResizing_ = true;
    }
}

void DockWindowController::windowDidResize() {
    if (!window_ || isApplyingFrameChange_) {
        return;
    }
    // No settle is armed here, because windowDidEndLiveResize constrains the frame itself.
    if (isLiveResizing_) {
        pendingReservedAreaRefresh_ = true;
        return;
    }
    // The settle timer polls the button, so the height is fixed even if no release event reaches
    // the controller.
    if (isPointerDownInDockWindow_ || isLeftMouseButtonHeld()) {
        needsHeightFixAfterInteraction_ = true;
        pendingReservedAreaRefresh_ = true;
        scheduleSettle();
        return;
    }
    // A resize by the system or by another program.
    applyConstrainedFrame();
}

void DockWindowController::windowDidEndLiveResize() {
    // Cleared first, so that a move reported while the frame is corrected is not taken for part of
    // the resize.
    isLiveResizing_ = false;
    applyConstrainedFrame();
}

void DockWindowController::applyConstrainedFrame() {
    if (!window_ || isApplyingFrameChange_) {
        return;
    }
    // The screen is looked up from the present frame, so a strip that has moved to another monitor
    // is constrained to that one.
    const auto frame = window_->frame();
    const auto screen = screenForFrame(services_.screens.screens(), frame);
    applyFrame(constrainedFrame(frame, dockEdge(), usableFrame(services_.screens, screen)), false,
               true);
}

void DockWindowController::windowDidChangeScreen() {
    if (!isInteractionUnderWay()) {
        fitToCurrentScreen(false);
        return;
    }
    needsScreenFitAfterInteraction_ = true;
    pendingReservedAreaRefresh_ = true;
    scheduleSettle();
}

void DockWindowController::handleScreenParametersChange() {
    if (isInteractionUnderWay()) {
        needsScreenFitAfterInteraction_ = true;
        pendingReservedAreaRefresh_ = true;
        scheduleSettle();
        return;
    }
    fitToCurrentScreen(false);
    scheduleWorkItem(screenRefitWorkItem_, screenRefitDelay,
                     [](DockWindowController& self) { self.fitToCurrentScreen(false); });
}

void DockWindowController::handleActiveSpaceChange() {
    scheduleReservedAreaRefresh(quietRefreshDelay);
}

// Polls until the interaction ends. With the button held for 0.3 s after the change, the checks at
// about 0.12 s and 0.24 s re-arm the timer and the one at about 0.36 s settles.
void DockWindowController::settleWhenReleased() {
    if (isInteractionUnderWay()) {
        scheduleSettle();
        return;
    }
    settleAfterInteraction();
}

void DockWindowController::settleAfterInteraction() {
    if (!window_ || isApplyingFrameChange_) {
        return;
    }
    // When the release gets here before the timer, this keeps the timer from settling a second
    // time.
    settleWorkItem_.cancel();
    const auto frame = window_->frame();
    const auto screens = services_.screens.screens();
    // The strip belongs to the monitor that holds its centre, even when it straddles a seam. The
    // frame lookup serves only a centre that lies on no screen.
    auto screen = screenContaining(screens, frame.mid());
    if (!screen) {
        screen = screenForFrame(screens, frame);
    }
    resetVisualScale();
    updateSizeLimits();
    const auto usable = usableFrame(services_.screens, screen);
    if (windowRole_ == DockWindowRole::secondarySessionSlot) {
        needsScreenFitAfterInteraction_ = false;
        needsHeightFixAfterInteraction_ = false;
        pendingReservedAreaRefresh_ = false;
        applyFrame(constrainedFrame(frame, dockEdge(), usable), false, true);
        return;
    }
    const bool snap = isNearDockEdge(frame, dockEdge(), usable);
    // The flags are copied and cleared before any frame is applied, so that one set again by the
    // resulting events is not wiped.
    const bool screenFitOwed = needsScreenFitAfterInteraction_;
    const bool heightFixOwed = needsHeightFixAfterInteraction_;
    needsScreenFitAfterInteraction_ = false;
    needsHeightFixAfterInteraction_ = false;
    pendingReservedAreaRefresh_ = false;
    // The first case that holds wins. Snapping to the edge replaces an owed screen fit or height
    // fix, and a plain refresh runs only when nothing else is due.
    if (snap) {
        applyFrame(dockedFrame(dockEdge(), usable), false, false);
    } else if (screenFitOwed) {
        fitToScreenEdge(screen, false);
    } else if (heightFixOwed) {
        applyConstrainedFrame();
    } else {
        scheduleReservedAreaRefresh(quietRefreshDelay);
    }
}

// Snaps a strip lying near its edge flush with it, and otherwise only schedules the refresh after
// the given delay.
void DockWindowController::keepOnItsEdge(double refreshDelay) {
    if (!window_ || isApplyingFrameChange_) {
        return;
    }
    // A new press may have begun since this was scheduled. The flag hands the check to
    // handlePointerReleased.
    if (isInteractionUnderWay()) {
        pendingReservedAreaRefresh_ = true;
        return;
    }
    const auto frame = window_->frame();
    const auto screens = services_.screens.screens();
    auto screen = screenContaining(screens, frame.mid());
    if (!screen) {
        screen = screenForFrame(screens, frame);
    }
    const auto usable = usableFrame(services_.screens, screen);
    if (isNearDockEdge(frame, dockEdge(), usable)) {
        const auto target = flushWithEdge(frame, dockEdge(), usable);
        // A window manager that keeps the strip off its edge is not fought: a snap it undid
        // at once is not asked for again.
        const double now = services_.clock.uptime();
        // With a snap recorded at uptime 10.0, a strip found off the same target at 10.4 is left
        // there, while one found at 11.2 is snapped again.
        const bool undone = lastEdgeSnap_ && framesMatch(lastEdgeSnap_->frame, target) &&
                            now - lastEdgeSnap_->at < edgeSnapUndoneWithin;
        if (!framesMatch(target, frame) && !undone) {
            // Recorded before the write, so the next check can compare with it whether or not the
            // window manager let it stand. If applyFrame returns false, the refresh below still
            // runs.
            lastEdgeSnap_ = EdgeSnap{target, now};
            if (applyFrame(target, false, true)) {
                return;
            }
        }
    }
    scheduleReservedAreaRefresh(refreshDelay);
}

void DockWindowController::fitToScreenEdge(const std::optional<Screen>& screen, bool animated) {
    if (!window_ || isApplyingFrameChange_) {
        return;
    }
    const auto usable = usableFrame(services_.screens, screen);
    // Without usable width there is nothing to fit the strip to, so the frame stays and only a
    // refresh is scheduled.
    if (usable.width <= 0) {
        scheduleReservedAreaRefresh(quietRefreshDelay);
        return;
    }
    resetVisualScale();
    updateSizeLimits();
    applyFrame(screenEdgeFitFrame(window_->frame(), dockEdge(), usable), animated, true);
}

}  // namespace lumora
