/*
 * Works out where the strip stands on a screen and moves its window there. The fitting methods
 * pick a screen, bring the visual scale back to 1 and renew the size limits, then hand a target
 * rectangle to applyFrame, where the window's frame is set. The isApplyingFrameChange_ flag is up
 * during that step, and the fitting methods return at once while it is, so one frame change cannot
 * start another inside itself. For the primary strip, a refresh of the reserved area then follows
 * through the run loop.
 */
#include <cmath>

#include "platform/Screens.h"
#include "window/DockWindowController.h"
#include "workspace/DockViewModel.h"

namespace lumora {

namespace {

constexpr double visualScaleTolerance = 0.001;
// After a frame that was already in place, the reservation still catches up shortly after.
constexpr double unchangedFrameRefreshDelay = 0.08;

}  // namespace

DockEdge DockWindowController::dockEdge() const {
    return viewModel_->settings().state().orvoSettings.dockEdge;
}

std::optional<Screen> DockWindowController::windowScreen() const {
    if (!window_) {
        return std::nullopt;
    }
    if (auto screen = window_->screen()) {
        return screen;
    }
    // Reached when the window reports no screen of its own; the search then goes by its frame.
    return screenForFrame(services_.screens.screens(), window_->frame());
}

void DockWindowController::resetVisualScale() {
    // A scale of 1.0005 is left alone, which spares the view model a change; 1.01 is set back to
    // exactly 1.
    if (std::abs(viewModel_->state().dockVisualScale - 1) > visualScaleTolerance) {
        viewModel_->setDockVisualScale(1);
    }
}

void DockWindowController::updateSizeLimits() {
    if (window_) {
        window_->setSizeLimits(sizeLimits(dockEdge()));
    }
}

bool DockWindowController::applyFrame(const Rect& target, bool animate, bool compare,
                                      bool scheduleRefresh) {
    if (!window_ || isApplyingFrameChange_) {
        return false;
    }
    if (compare && framesMatch(window_->frame(), target)) {
        // This refresh is asked for even when scheduleRefresh is false; that flag counts only once
        // the frame has been set.
        scheduleReservedAreaRefresh(unchangedFrameRefreshDelay);
        return false;
    }
    isApplyingFrameChange_ = true;
    window_->setFrame(target, animate);
    isApplyingFrameChange_ = false;
    if (scheduleRefresh) {
        scheduleReservedAreaRefresh(0);
    }
    return true;
}

// Unlike the other fitting methods, this one first drops any interaction state, sets the frame
// even if it already matches, and brings the window to the front whether or not the frame was set.
void DockWindowController::refitToScreen(bool animated) {
    if (!window_ || isApplyingFrameChange_) {
        return;
    }
    resetInteractionState();
    const auto frame = window_->frame();
    const auto screens = services_.screens.screens();
    // The screen holding the frame's midpoint wins, so a strip straddling two screens goes to the
    // one with its centre.
    auto screen = screenContaining(screens, frame.mid());
    if (!screen) {
        screen = screenForFrame(screens, frame);
    }
    resetVisualScale();
    updateSizeLimits();
    const auto target = dockedFrame(dockEdge(), usableFrame(services_.screens, screen));
    if (applyFrame(target, animated, false)) {
        // The redraw waits for the next turn of the run loop, by which time the window may have
        // closed, hence the second check.
        post([](DockWindowController& self) {
            if (self.window_) {
                self.window_->redrawContent();
            }
        });
        scheduleReservedAreaRefresh(0);
    }
    if (window_) {
        window_->makeKeyAndOrderFront();
    }
}

void DockWindowController::fitToMainScreen(bool animated) {
    if (!window_ || isApplyingFrameChange_) {
        return;
    }
    auto screen = services_.screens.mainScreen();
    if (!screen) {
        screen = windowScreen();
    }
    resetVisualScale();
    updateSizeLimits();
    applyFrame(dockedFrame(dockEdge(), usableFrame(services_.screens, screen)), animated, true);
}

void DockWindowController::placeSecondaryWindow(bool animated, std::optional<Screen> screen,
                                                std::optional<Rect> referenceFrame) {
    if (!window_ || isApplyingFrameChange_) {
        return;
    }
    auto reference = placementReference_.lock();
    DockWindow* referenceWindow = reference ? (*reference)->window_.get() : nullptr;
    // The caller's screen comes first, then the initial placement screen, the window's own, the
    // reference window's and the main one. While initialPlacementScreen_ holds a value it outranks
    // the window's current screen, also when fitToCurrentScreen passes none.
    if (!screen) {
        screen = initialPlacementScreen_;
    }
    if (!screen) {
        screen = windowScreen();
    }
    if (!screen && referenceWindow) {
        screen = referenceWindow->screen();
    }
    if (!screen) {
        screen = services_.screens.mainScreen();
    }
    resetVisualScale();
    updateSizeLimits();
    if (!referenceFrame && referenceWindow) {
        referenceFrame = referenceWindow->frame();
    }
    applyFrame(
        secondaryStripFrame(referenceFrame, usableFrame(services_.screens, screen), dockEdge()),
        animated, true);
}

void DockWindowController::fitToCurrentScreen(bool animated) {
    if (!window_ || isApplyingFrameChange_) {
        return;
    }
    if (windowRole_ == DockWindowRole::secondarySessionSlot) {
        placeSecondaryWindow(animated, std::nullopt, std::nullopt);
        return;
    }
    const auto screen = windowScreen();
    resetVisualScale();
    updateSizeLimits();
    applyFrame(dockedFrame(dockEdge(), usableFrame(services_.screens, screen)), animated, true);
}

// Returns the target without moving the window, but does reset the visual scale. Without a window,
// the screen is looked up with a default Rect.
Rect DockWindowController::standardFrame() {
    const auto frame = window_ ? window_->frame() : Rect{};
    const auto screen = screenForFrame(services_.screens.screens(), frame);
    resetVisualScale();
    return stripFrame(dockEdge(), usableFrame(services_.screens, screen));
}

std::optional<Rect> DockWindowController::placementReferenceFrame() const {
    if (auto reference = placementReference_.lock(); reference && (*reference)->window_) {
        return (*reference)->window_->frame();
    }
    return std::nullopt;
}

Rect DockWindowController::stripFrame(DockEdge edge, const Rect& usable) const {
    if (windowRole_ == DockWindowRole::secondarySessionSlot) {
        return secondaryStripFrame(placementReferenceFrame(), usable, edge);
    }
    return dockedFrame(edge, usable);
}

void DockWindowController::scheduleReservedAreaRefresh(double delay) {
    if (windowRole_ != DockWindowRole::primary) {
        return;
    }
    // During an edge transition the request is only remembered as a flag, and its delay is
    // dropped.
    if (isDockEdgeTransitioning_) {
        pendingReservedAreaRefresh_ = true;
        return;
    }
    // A newer request replaces the waiting one: 0.08 followed by 0 leaves a single refresh with no
    // delay.
    scheduleWorkItem(reservedAreaRefreshWorkItem_, delay,
                     [](DockWindowController& self) { self.refreshReservedArea(); });
}

}  // namespace lumora
