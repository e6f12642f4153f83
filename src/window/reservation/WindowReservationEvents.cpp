/*
 * Turns window system events into pushes that move other applications' windows clear of the
 * reserved rectangle. An accepted event registers new applications or windows and then leads to a
 * settled push after a quiet spell, a wait for the mouse button to come up, a short preview delay,
 * or a push queued at once. Timers go through scheduleWorkItem, and the work on windows is handed
 * to the serial queue with a PushContext snapshot. A changed rectangle or a stop raises
 * reservationRevision_, so pushes timed or queued under the old number drop out.
 */
#include "window/reservation/WindowReservationManager.h"

namespace lumora {

using platform::ForeignWindowEvent;
using platform::ForeignWindowEventKind;

void WindowReservationManager::handleEvent(const ForeignWindowEvent& event) {
    const ProcessID pid = event.processID;
    // start opens the connection before it sets isRunning_, so an event can arrive while the flag
    // is still false; it is ignored.
    if (!isRunning_ || pid < 1 || pid == services_.ownPid) {
        return;
    }
    switch (event.kind) {
        case ForeignWindowEventKind::applicationLaunched:
        case ForeignWindowEventKind::applicationActivated:
            // Registering first lets an application that has just launched pass the observedPids_
            // test below. One that is already known is left as it is.
            if (const auto application = runningApplication(pid)) {
                observeApplication(*application);
            }
            // Applications the reservation leaves alone (another copy of this one, helpers) are
            // not pushed when they come forward either.
            if (observedPids_.contains(pid)) {
                scheduleSettledWindowPush(pid);
            }
            return;
        case ForeignWindowEventKind::applicationTerminated:
            forgetApplication(pid);
            return;
        default:
            break;
    }
    // The window system reports every application's windows; only observed ones count.
    if (!observedPids_.contains(pid)) {
        return;
    }
    // An event without a window may concern any window of the application, so all of them are
    // looked at again. A window that can no longer be described is not registered, but its event
    // still goes on below.
    if (event.window && guardedInfo(*event.window)) {
        observeWindow(*event.window, pid);
    } else if (!event.window) {
        observeApplicationWindows(pid);
    }
    if (event.kind == ForeignWindowEventKind::windowMoved ||
        event.kind == ForeignWindowEventKind::windowResized) {
        // Our own writes raise move and resize events too; without this test a push would set off
        // the next one. It comes after the registration above, so new windows are still picked up
        // during the silence.
        if (isSelfMutationSuppressed(pid)) {
            return;
        }
        // A move of a dialog or menu ends here. If the window can no longer be described, the
        // application is pushed all the same.
        if (event.window && guardedInfo(*event.window) && !isManageableWindow(*event.window)) {
            return;
        }
        if (services_.foreignWindows.isMouseButtonPressed()) {
            deferPushUntilMouseUp(pid);
        } else {
            scheduleSettledWindowPush(pid);
        }
        return;
    }
    // A window that has gone since the event was sent is treated like an event without one, so the
    // application's remaining windows are still checked.
    if (event.window && guardedInfo(*event.window)) {
        handleWindowEvent(event, *event.window);
    } else {
        handleApplicationWindowEvent(event);
    }
}

void WindowReservationManager::handleWindowEvent(const ForeignWindowEvent& event, WindowId window) {
    if (!isManageableWindow(window)) {
        return;
    }
    // Previews are tested before the mouse button, so a held button does not put their push off.
    if (isQuickLookWindow(window)) {
        scheduleTransientPreviewPush(window);
    } else if (services_.foreignWindows.isMouseButtonPressed()) {
        deferPushUntilMouseUp(event.processID);
    } else {
        enqueueWindowPush(window);
    }
}

void WindowReservationManager::handleApplicationWindowEvent(const ForeignWindowEvent& event) {
    const ProcessID pid = event.processID;
    std::optional<WindowId> window;
    // A focus change without a usable window is narrowed to the application's active window. Other
    // kinds leave it empty, and the whole application is pushed.
    if (event.kind == ForeignWindowEventKind::focusedWindowChanged) {
        window = services_.foreignWindows.activeWindow(pid);
    }
    if (!window) {
        if (services_.foreignWindows.isMouseButtonPressed()) {
            deferPushUntilMouseUp(pid);
        } else {
            enqueueApplicationPush(pid, false);
        }
        return;
    }
    const auto info = guardedInfo(*window);
    if (!info || !isRunning_) {
        return;
    }
    const bool quickLook = isQuickLookWindow(*window);
    if (info->type == platform::ForeignWindowType::other && !quickLook) {
        return;
    }
    observeWindow(*window, pid);
    if (quickLook) {
        scheduleTransientPreviewPush(*window);
    } else if (services_.foreignWindows.isMouseButtonPressed()) {
        deferPushUntilMouseUp(pid);
    } else {
        enqueueWindowPush(*window);
    }
}

// ---- Scheduling

bool WindowReservationManager::isCurrent(std::uint64_t revision) const {
    return isRunning_ && reservationRevision_ == revision;
}

// Must run on the main thread: the rectangle and the screens are copied here so that the queue
// works on one consistent set of values.
WindowReservationManager::PushContext WindowReservationManager::pushContext(
    bool expandLargeWindows) const {
    return {expandLargeWindows,
            reservationRevision_,
            reservedRectCocoa_,
            {services_.screens.screens(), services_.screens.mainScreen()}};
}

void WindowReservationManager::scheduleWorkItem(
    platform::TimerHandle& field, double delay,
    std::function<void(WindowReservationManager&)> action) {
    // Cancelling what the field held makes a repeated call restart the delay. The callback holds a
    // weak reference, so it does nothing once the destructor has released lifeline_.
    field.cancel();
    Weak weak = lifeline_;
    field = services_.runLoop.schedule(delay, 0, false, [weak, action = std::move(action)] {
        if (auto self = weak.lock()) {
            action(**self);
        }
    });
}

void WindowReservationManager::cancelScheduledPushes() {
    for (auto& item : scheduledPushWorkItems_) {
        item.cancel();
    }
    scheduledPushWorkItems_.clear();
}

void WindowReservationManager::schedulePush(bool expandLargeWindows, std::uint64_t revision,
                                            double delay) {
    if (!isRunning_) {
        return;
    }
    scheduleWorkItem(scheduledPushWorkItems_.emplace_back(), delay,
                     [expandLargeWindows, revision](WindowReservationManager& self) {
                         self.runScheduledPush(expandLargeWindows, revision);
                     });
}

void WindowReservationManager::runScheduledPush(bool expandLargeWindows, std::uint64_t revision) {
    // A pass that comes due while the user holds a button is dropped: later events push.
    if (!isCurrent(revision) || services_.foreignWindows.isMouseButtonPressed()) {
        return;
    }
    // Applications that started without an event reaching us are picked up before the set is
    // walked.
    observeRunningApplications();
    for (const ProcessID pid : observedPids_) {
        if (!isRunning_) {
            return;
        }
        enqueueApplicationPush(pid, expandLargeWindows);
    }
}

void WindowReservationManager::scheduleSettledWindowPush(ProcessID pid) {
    if (!isRunning_) {
        return;
    }
    // Each call restarts the delay and outdates the previous generation. With events at 0, 0.1 and
    // 0.2 s the generations are 1, 2 and 3, and a single push runs at about 0.52 s.
    const std::uint64_t generation = ++settledWindowPushGenerations_[pid];
    const std::uint64_t revision = reservationRevision_;
    scheduleWorkItem(settledWindowPushWorkItems_[pid], externalWindowSettleDelay,
                     [pid, generation, revision](WindowReservationManager& self) {
                         self.runSettledWindowPush(pid, generation, revision);
                     });
}

void WindowReservationManager::runSettledWindowPush(ProcessID pid, std::uint64_t generation,
                                                    std::uint64_t revision) {
    const auto stored = settledWindowPushGenerations_.find(pid);
    // A missing entry means the application was forgotten or the reservation stopped; a different
    // number means a later event took over.
    if (stored == settledWindowPushGenerations_.end() || stored->second != generation) {
        return;
    }
    settledWindowPushWorkItems_.erase(pid);
    if (!isCurrent(revision)) {
        return;
    }
    if (services_.foreignWindows.isMouseButtonPressed()) {
        deferPushUntilMouseUp(pid);
        return;
    }
    enqueueApplicationPush(pid, false);
}

void WindowReservationManager::deferPushUntilMouseUp(ProcessID pid) {
    if (!isRunning_) {
        return;
    }
    // One timer polls for all waiting applications, and the set keeps an application once however
    // many events a drag produces.
    deferredPushPids_.insert(pid);
    if (!deferredPushWorkItem_.isActive()) {
        scheduleWorkItem(deferredPushWorkItem_, mousePollInterval,
                         [](WindowReservationManager& self) { self.runDeferredPush(); });
    }
}

void WindowReservationManager::runDeferredPush() {
    // Emptying the handle makes it inactive, so that deferPushUntilMouseUp can start a new poll.
    deferredPushWorkItem_ = {};
    if (!isRunning_) {
        return;
    }
    if (services_.foreignWindows.isMouseButtonPressed()) {
        scheduleWorkItem(deferredPushWorkItem_, mousePollInterval,
                         [](WindowReservationManager& self) { self.runDeferredPush(); });
        return;
    }
    // After the release the applications still go through the settle delay: with a poll every 0.12
    // s and a delay of 0.32 s, the push comes roughly 0.32 to 0.44 s after the button is let go.
    const auto pids = std::exchange(deferredPushPids_, {});
    for (const ProcessID pid : pids) {
        scheduleSettledWindowPush(pid);
    }
}

void WindowReservationManager::scheduleTransientPreviewPush(WindowId window) {
    if (!isRunning_) {
        return;
    }
    const std::uint64_t revision = reservationRevision_;
    scheduleWorkItem(transientPreviewPushWorkItems_[window], previewPushDelay,
                     [window, revision](WindowReservationManager& self) {
                         self.transientPreviewPushWorkItems_.erase(window);
                         if (self.isCurrent(revision)) {
                             self.enqueueWindowPush(window);
                         }
                     });
}

void WindowReservationManager::enqueueWindowPush(WindowId window) {
    if (!isRunning_) {
        return;
    }
    Weak weak = lifeline_;
    // The context is built while the task is being enqueued, on the calling thread, not when the
    // queue gets to it.
    reservationQueue_->async([weak, window, context = pushContext(false)] {
        if (auto self = weak.lock(); self && (*self)->isCurrent(context.revision)) {
            (*self)->pushWindow(window, context);
        }
    });
}

void WindowReservationManager::enqueueApplicationPush(ProcessID pid, bool expandLargeWindows) {
    if (!isRunning_) {
        return;
    }
    Weak weak = lifeline_;
    // No revision test is needed here, since pushApplicationWindows makes it on entry and again
    // before each window.
    reservationQueue_->async([weak, pid, context = pushContext(expandLargeWindows)] {
        if (auto self = weak.lock()) {
            (*self)->pushApplicationWindows(pid, context);
        }
    });
}

}  // namespace lumora
