#include "platform/Screens.h"
#include "window/DockWindowController.h"
#include "workspace/DockViewModel.h"

namespace lumora {

namespace {

// Lets the views switch between the strip and the sidebar layout before the content shows.
constexpr double orientationChangeSecondPassDelay = 0.16;
// A new reservation first settles on the new frame.
constexpr double restartedReservationRefreshDelay = 0.12;

}  // namespace

void DockWindowController::handleWindowSettingsChange() {
    if (!window_) {
        return;
    }
    viewModel_->settings().takeStoredWindowSettings();
    viewModel_->settings().modifySettings(
        [](OrvoSettings& settings) { settings.keepAboveOtherWindows = false; });

    const auto settings = viewModel_->settings().state().orvoSettings;
    const DockEdge edge = settings.dockEdge;
    const WindowStackingMode mode = settings.windowStackingMode;
    const DockEdge applied = appliedDockEdge_.value_or(edge);

    if (mode == WindowStackingMode::menuBar) {
        // The edge stays unapplied, so the next visible behaviour moves the strip.
        applyWindowBehavior(WindowStackingMode::menuBar, false);
        return;
    }
    const auto behavior = effectiveWindowBehavior();
    if (applied != edge) {
        beginDockEdgeTransition(applied, edge, behavior);
        return;
    }
    resetVisualScale();
    updateSizeLimits();
    appliedDockEdge_ = edge;
    if (windowRole_ == DockWindowRole::secondarySessionSlot) {
        placeSecondaryWindow(true, std::nullopt, std::nullopt);
    } else {
        const auto screen = screenForFrame(services_.screens.screens(), window_->frame());
        applyFrame(dockedFrame(edge, usableFrame(services_.screens, screen)), true, false, false);
        scheduleReservedAreaRefresh(0);
    }
    applyWindowBehavior(behavior, windowRole_ == DockWindowRole::primary);
}

void DockWindowController::beginDockEdgeTransition(DockEdge from, DockEdge to,
                                                   WindowStackingMode behavior) {
    if (!window_) {
        return;
    }
    cancelWorkItems();
    isDockEdgeTransitioning_ = true;
    pendingReservedAreaRefresh_ = false;

    const bool flips = isVertical(from) != isVertical(to);
    // The windows pushed for the old edge go back before any is pushed for the new one, also
    // between opposite edges: a running reservation would only push for the new band and leave
    // the old one empty.
    const bool stopReservation = behavior == WindowStackingMode::reserveArea;

    // A change that arrives before the previous one finished takes over its second pass:
    // only one second pass runs, for the newest edge, and the content gets back the hidden
    // state it had before the first of the changes, not the one the earlier change gave it.
    PendingEdgeTransition transition;
    if (pendingEdgeTransition_) {
        edgeTransitionWorkItem_.cancel();
        transition = *pendingEdgeTransition_;
    } else {
        transition.contentHiddenBefore = window_->hasContentView() && window_->isContentHidden();
        // By the strip's own frame: the window system's idea of the window's screen may lag
        // behind a move, or favour a neighbour the strip only touches.
        if (const auto screen = screenForFrame(services_.screens.screens(), window_->frame())) {
            transition.screenNumber = screen->number;
        }
    }
    transition.edge = to;
    transition.behavior = behavior;
    transition.orientationFlipped = transition.orientationFlipped || flips;

    if (stopReservation) {
        this->stopReservation();
    }
    if (flips && window_->hasContentView()) {
        window_->setContentHidden(true);
        transition.contentHiddenByTransition = true;
    }

    applyFrame(edgeTransitionTarget(to, transition.screenNumber), false, false, false);
    appliedDockEdge_ = to;
    if (!stopReservation) {
        applyWindowBehavior(behavior, true);
    }

    pendingEdgeTransition_ = transition;
    const double delay = transition.orientationFlipped ? orientationChangeSecondPassDelay : 0;
    scheduleWorkItem(edgeTransitionWorkItem_, delay,
                     [](DockWindowController& self) { self.finishDockEdgeTransition(); });
}

Rect DockWindowController::edgeTransitionTarget(DockEdge edge, std::optional<int> screenNumber) {
    auto screen = screenNumber ? services_.screens.screen(*screenNumber) : std::nullopt;
    if (!screen) {
        screen = windowScreen();
    }
    resetVisualScale();
    updateSizeLimits();
    return stripFrame(edge, usableFrame(services_.screens, screen));
}

void DockWindowController::finishDockEdgeTransition() {
    if (!pendingEdgeTransition_) {
        return;
    }
    const auto transition = *pendingEdgeTransition_;
    pendingEdgeTransition_.reset();
    if (window_) {
        const auto target = edgeTransitionTarget(transition.edge, transition.screenNumber);
        if (!framesMatch(window_->frame(), target) && !isApplyingFrameChange_) {
            isApplyingFrameChange_ = true;
            window_->setFrame(target, false);
            isApplyingFrameChange_ = false;
        }
    }
    // A reservation stopped for the change starts again at the new edge.
    const bool reservationStopped = transition.behavior == WindowStackingMode::reserveArea;
    if (reservationStopped) {
        applyWindowBehavior(transition.behavior, true);
    }
    if (transition.contentHiddenByTransition && window_ && window_->hasContentView()) {
        window_->setContentHidden(transition.contentHiddenBefore);
    }
    isDockEdgeTransitioning_ = false;
    scheduleReservedAreaRefresh(reservationStopped ? restartedReservationRefreshDelay : 0);
}

}  // namespace lumora
