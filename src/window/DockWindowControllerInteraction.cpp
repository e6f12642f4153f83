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

}  // namespace

void DockWindowController::scheduleSettle() {
    scheduleWorkItem(settleWorkItem_, settleDelay,
                     [](DockWindowController& self) { self.settleWhenReleased(); });
}

bool DockWindowController::isInteractionUnderWay() const {
    return isPointerDownInDockWindow_ || isLeftMouseButtonHeld() || isLiveResizing_;
}

std::optional<int> DockWindowController::currentScreenNumber() const {
    if (auto screen = windowScreen()) {
        return screen->number;
    }
    return std::nullopt;
}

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
    if (!isPointerDownInDockWindow_ && !needsScreenFitAfterInteraction_ &&
        !needsHeightFixAfterInteraction_ && !pendingReservedAreaRefresh_) {
        return;
    }
    if (window_ && interactionStartScreenID_) {
        const auto endScreen = currentScreenNumber();
        if (!endScreen || *endScreen != *interactionStartScreenID_) {
            needsScreenFitAfterInteraction_ = true;
        }
    }
    const bool wasDragging = isDraggingDockWindow_;
    isPointerDownInDockWindow_ = false;
    isDraggingDockWindow_ = false;
    interactionStartScreenID_.reset();
    if (wasDragging || needsScreenFitAfterInteraction_ || needsHeightFixAfterInteraction_) {
        post([](DockWindowController& self) { self.settleAfterInteraction(); });
        return;
    }
    if (pendingReservedAreaRefresh_) {
        pendingReservedAreaRefresh_ = false;
        scheduleReservedAreaRefresh(0);
    }
}

void DockWindowController::windowDidMove() {
    if (!isInteractionUnderWay()) {
        scheduleReservedAreaRefresh(quietRefreshDelay);
        return;
    }
    pendingReservedAreaRefresh_ = true;
}

void DockWindowController::windowWillStartLiveResize() {
    if (window_ && !isApplyingFrameChange_) {
        isLiveResizing_ = true;
    }
}

void DockWindowController::windowDidResize() {
    if (!window_ || isApplyingFrameChange_) {
        return;
    }
    if (isLiveResizing_) {
        pendingReservedAreaRefresh_ = true;
        return;
    }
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
    isLiveResizing_ = false;
    applyConstrainedFrame();
}

void DockWindowController::applyConstrainedFrame() {
    if (!window_ || isApplyingFrameChange_) {
        return;
    }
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
    settleWorkItem_.cancel();
    const auto frame = window_->frame();
    const auto screens = services_.screens.screens();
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
    const bool screenFitOwed = needsScreenFitAfterInteraction_;
    const bool heightFixOwed = needsHeightFixAfterInteraction_;
    needsScreenFitAfterInteraction_ = false;
    needsHeightFixAfterInteraction_ = false;
    pendingReservedAreaRefresh_ = false;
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

void DockWindowController::fitToScreenEdge(const std::optional<Screen>& screen, bool animated) {
    if (!window_ || isApplyingFrameChange_) {
        return;
    }
    const auto usable = usableFrame(services_.screens, screen);
    if (usable.width <= 0) {
        scheduleReservedAreaRefresh(quietRefreshDelay);
        return;
    }
    resetVisualScale();
    updateSizeLimits();
    applyFrame(screenEdgeFitFrame(window_->frame(), dockEdge(), usable), animated, true);
}

}  // namespace lumora
