/*
 * Runs the life of the reservation: it stores the reserved rectangle, connects to the window
 * system, tracks the running applications, and gives windows back at the end. start and update
 * normalise the rectangle, raise reservationRevision_ when it really changes, and schedule an
 * expanding pass followed by a clamped one. stop invalidates pending work before it restores the
 * moved windows on the serial queue, and disconnects last. The suppression deadlines at the end
 * are shared between the queue, which sets them, and the main thread, which tests them, so they
 * have their own lock.
 */
#include "window/reservation/WindowReservationManager.h"

#include <algorithm>

#include "text/Text.h"

namespace lumora {

using platform::ForeignApplication;
using reservation::framesNearlyEqual;
using reservation::integral;
using reservation::standardized;

namespace {

// A change of the reserved rectangle below this is no change.
constexpr double reservedRectTolerance = 0.75;
constexpr double maintenanceTolerance = 1.5;

}  // namespace

// lifeline_ owns a pointer to this object, not the object itself; callbacks hold it weakly. The
// queue is made from the services_ member because the parameter has been moved from by then, which
// relies on services_ being declared first.
WindowReservationManager::WindowReservationManager(WindowReservationManagerServices services)
    : services_(std::move(services)),
      lifeline_(std::make_shared<WindowReservationManager*>(this)),
      reservationQueue_(services_.queues.makeSerialQueue("Lumora.WindowReservation")) {}

WindowReservationManager::~WindowReservationManager() {
    // stop still needs the queue and the connection, so it runs before the members go. Releasing
    // lifeline_ afterwards turns any callback still left into a no-op.
    stop();
    lifeline_.reset();
}

bool WindowReservationManager::start(const Rect& reserved, bool /*prompt*/) {
    const Rect rect = integral(standardized(reserved));
    const bool same = framesNearlyEqual(reservedRectCocoa_, rect, reservedRectTolerance);
    reservedRectCocoa_ = rect;
    if (!same) {
        ++reservationRevision_;
    }
    // The window system asks no consent: being able to reach it is the permission. The
    // connection is our own, opened for as long as the reservation runs.
    if (!isConnected_) {
        Weak weak = lifeline_;
        isConnected_ = services_.foreignWindows.connect([weak](const auto& event) {
            if (auto self = weak.lock()) {
                (*self)->handleEvent(event);
            }
        });
    }
    if (!isConnected_) {
        return false;
    }
    if (isRunning_) {
        observeRunningApplications();
        // A repeated start with the same rectangle schedules no passes. After a stop the passes
        // are scheduled even for an unchanged rectangle, as the windows were given back.
        if (same) {
            return true;
        }
    } else {
        isRunning_ = true;
        if (!maintenanceTimer_.isActive()) {
            Weak weak = lifeline_;
            maintenanceTimer_ =
                services_.runLoop.schedule(maintenanceInterval, maintenanceTolerance, true, [weak] {
                    if (auto self = weak.lock()) {
                        (*self)->observeRunningApplications();
                    }
                });
        }
        observeRunningApplications();
        // Before the desktop learns of the band: a window manager moves the windows in it
        // itself, and those are given back too.
        const PushContext context = pushContext(false);
        // The queue works on a copy of the set, which belongs to the main thread.
        const auto pids = observedPids_;
        const auto note = [this, &context, &pids] { noteFramesBeforeTheBand(pids, context); };
        // Waiting synchronously from the queue's own worker would wait for itself, so the work is
        // then done directly. Elsewhere the wait is what keeps the captured references valid.
        if (reservationQueue_->isCurrent()) {
            note();
        } else {
            reservationQueue_->sync(note);
        }
    }
    // Passes left from an earlier rectangle go first. The expanding pass is due at once, the
    // clamped one 0.35 s later.
    cancelScheduledPushes();
    schedulePush(true, reservationRevision_, expandedPassDelay);
    schedulePush(false, reservationRevision_, clampedPassDelay);
    return true;
}

void WindowReservationManager::update(const Rect& reserved) {
    const Rect rect = integral(standardized(reserved));
    // A rectangle judged equal is not stored, so small shifts add up against the last accepted one
    // instead of slipping by one at a time.
    if (framesNearlyEqual(reservedRectCocoa_, rect, reservedRectTolerance)) {
        return;
    }
    const Rect previous = reservedRectCocoa_;
    reservedRectCocoa_ = rect;
    ++reservationRevision_;
    if (!isRunning_) {
        return;
    }
    // Before the new band's pushes: what the old band alone needed moved goes back first.
    Weak weak = lifeline_;
    // The test is isRunning, not the revision: if the band goes from A to B to C in quick
    // succession, both steps must still give back what they left behind, each with its own
    // previous rectangle.
    reservationQueue_->async([weak, previous, rect,
                              layout = reservation::ScreenLayout{services_.screens.screens(),
                                                                 services_.screens.mainScreen()}] {
        if (auto self = weak.lock(); self && (*self)->isRunning()) {
            (*self)->giveBackLeftBehind(previous, rect, layout);
        }
    });
    observeRunningApplications();
    if (isRunning_) {
        cancelScheduledPushes();
        schedulePush(true, reservationRevision_, expandedPassDelay);
        schedulePush(false, reservationRevision_, clampedPassDelay);
    }
}

void WindowReservationManager::stop() {
    // Raising the revision and clearing the flag come first, so that pushes already queued give up
    // early and the restore below is not held up behind them.
    ++reservationRevision_;
    isRunning_ = false;
    deferredPushWorkItem_.cancel();
    deferredPushPids_.clear();
    cancelScheduledPushes();
    for (auto& [pid, item] : settledWindowPushWorkItems_) {
        item.cancel();
    }
    settledWindowPushWorkItems_.clear();
    settledWindowPushGenerations_.clear();
    for (auto& [key, item] : transientPreviewPushWorkItems_) {
        item.cancel();
    }
    transientPreviewPushWorkItems_.clear();
    {
        std::lock_guard lock(selfMutationSuppressionLock_);
        selfMutationSuppressionsByPid_.clear();
    }
    maintenanceTimer_.cancel();
    maintenanceTimer_ = {};
    // forgetApplication erases from observedPids_, so the loop walks a copy.
    const auto observed = observedPids_;
    for (const ProcessID pid : observed) {
        forgetApplication(pid);
    }
    observedPids_.clear();
    observedWindowKeysByPid_.clear();

    // The screens are read here, on the main thread, for the queue to use.
    const reservation::ScreenLayout layout{services_.screens.screens(),
                                           services_.screens.mainScreen()};
    // The restore runs on the queue after any push already there, and stop waits for it, since the
    // connection it uses is closed right after.
    if (reservationQueue_->isCurrent()) {
        restoreManagedWindows(layout);
    } else {
        reservationQueue_->sync([this, &layout] { restoreManagedWindows(layout); });
    }
    if (isConnected_) {
        services_.foreignWindows.disconnect();
        isConnected_ = false;
    }
}

// ---- Applications

void WindowReservationManager::observeRunningApplications() {
    for (const auto& application : services_.foreignWindows.applications()) {
        observeApplication(application);
    }
}

void WindowReservationManager::observeApplication(const ForeignApplication& application) {
    if (!isRunning_ || application.processID <= 0 || application.processID == services_.ownPid) {
        return;
    }
    const std::string bundle = text::lowercased(application.bundleIdentifier);
    // Another copy of this application, also one that does not say what it is when neither
    // do we.
    if (services_.ownBundleIdentifier ? bundle == *services_.ownBundleIdentifier : bundle.empty()) {
        return;
    }
    if (!application.regular && !isQuickLookApplication(application)) {
        return;
    }
    // A known application is not searched again, which keeps the repeated maintenance pass cheap;
    // its later windows are registered through events.
    if (!observedPids_.insert(application.processID).second) {
        return;
    }
    observeApplicationWindows(application.processID);
}

// Drops what is kept under the process id, so that a new process given the same id starts afresh.
// The frames of moved windows are not touched here; they belong to the queue.
void WindowReservationManager::forgetApplication(ProcessID pid) {
    if (auto item = settledWindowPushWorkItems_.find(pid);
        item != settledWindowPushWorkItems_.end()) {
        item->second.cancel();
        settledWindowPushWorkItems_.erase(item);
    }
    settledWindowPushGenerations_.erase(pid);
    clearSelfMutationSuppression(pid);
    observedPids_.erase(pid);
    observedWindowKeysByPid_.erase(pid);
}

std::optional<ForeignApplication> WindowReservationManager::runningApplication(
    ProcessID pid) const {
    for (auto& application : services_.foreignWindows.applications()) {
        if (application.processID == pid) {
            return application;
        }
    }
    return std::nullopt;
}

// ---- Self-mutation suppression

void WindowReservationManager::noteSelfMutation(ProcessID pid) {
    const double until = services_.clock.uptime() + selfMutationSuppressionDuration;
    std::lock_guard lock(selfMutationSuppressionLock_);
    // A new entry starts at 0, and max keeps a deadline from moving back. Writes at uptime 100 and
    // 100.5 give 101.25 and then 101.75, so an event at 101.5 is still ignored.
    auto& deadline = selfMutationSuppressionsByPid_[pid];
    deadline = std::max(deadline, until);
}

bool WindowReservationManager::isSelfMutationSuppressed(ProcessID pid) {
    const double now = services_.clock.uptime();
    std::lock_guard lock(selfMutationSuppressionLock_);
    const auto entry = selfMutationSuppressionsByPid_.find(pid);
    if (entry == selfMutationSuppressionsByPid_.end()) {
        return false;
    }
    // At exactly the deadline the silence is over, and the expired entry is removed on the way.
    if (entry->second > now) {
        return true;
    }
    selfMutationSuppressionsByPid_.erase(entry);
    return false;
}

void WindowReservationManager::clearSelfMutationSuppression(ProcessID pid) {
    std::lock_guard lock(selfMutationSuppressionLock_);
    selfMutationSuppressionsByPid_.erase(pid);
}

}  // namespace lumora
