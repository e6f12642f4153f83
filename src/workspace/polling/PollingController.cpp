/*
 * Runs one repeating timer per strip whose pace follows the bound sessions and the Lock.
 * startPolling cancels the old timer, works out the interval anew and either sets a timer or, with
 * no session, stops camera discovery and the Lock's retry. The interval is fixed when the timer is
 * set, so a change of pace takes effect only through another startPolling. The lifecycle flag
 * tells a strip that is waiting for a session from one that was stopped.
 */
#include "workspace/polling/PollingController.h"

#include <algorithm>
#include <vector>

#include "workspace/WorkspaceContext.h"
#include "workspace/WorkspaceServices.h"

namespace lumora {

namespace {

constexpr double lockedRefreshTolerance = 0.005;
constexpr double unlockedRefreshTolerance = 0.03;

}  // namespace

PollingController::PollingController(const WorkspaceContext& context,
                                     CameraDiscovery& cameraDiscovery, SettingsAccess settings,
                                     PollingSteps steps)
    : context_(context),
      cameraDiscovery_(cameraDiscovery),
      settings_(std::move(settings)),
      steps_(std::move(steps)) {}

PollingController::~PollingController() {
    refreshTimer_.cancel();
}

std::optional<double> PollingController::automaticPollInterval() const {
    std::vector<int> considered{steps_.workspaceNumber()};
    // In multi mode a session bound only in workspace 2 still keeps the primary strip polling;
    // other strips look at their own workspace alone.
    if (steps_.isPrimary() && settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi) {
        considered = {1, 2};
    }
    const bool anySession =
        std::any_of(considered.begin(), considered.end(), steps_.hasSessionAssigned);
    if (!anySession) {
        return std::nullopt;
    }
    return steps_.isAnyLockEnabled() ? lockedAutomaticPollInterval : unlockedAutomaticPollInterval;
}

void PollingController::startPolling() {
    isPollingLifecycleActive_ = true;
    refreshTimer_.cancel();
    refreshTimer_ = {};
    steps_.restartSessionTimers();

    const auto interval = automaticPollInterval();
    // The lifecycle stays active here, so a later shared change can start the timer once a session
    // is bound.
    if (!interval) {
        if (isCameraDiscoveryRunning_) {
            cameraDiscovery_.stop();
            isCameraDiscoveryRunning_ = false;
        }
        steps_.stopLock();
        return;
    }
    if (!isCameraDiscoveryRunning_) {
        cameraDiscovery_.start();
        isCameraDiscoveryRunning_ = true;
    }
    const double tolerance =
        steps_.isAnyLockEnabled() ? lockedRefreshTolerance : unlockedRefreshTolerance;
    // The timer is cancelled before this controller goes.
    refreshTimer_ = context_.every(*interval, tolerance, [this] { refreshTick(); });
}

void PollingController::refreshTick() {
    // Asked again on each tick, because the last session may have been unbound since the timer was
    // set.
    if (!isPollingLifecycleActive_ || !automaticPollInterval()) {
        return;
    }
    steps_.refreshCamera();
    if (steps_.isPrimary()) {
        steps_.pollLocks();
    }
    // Every strip polls its own plate protocol: the second strip's would otherwise stay on
    // without ever annotating a capture.
    steps_.pollPlateProtocol();
}

void PollingController::stopPolling() {
    // From here restartPollingAfterSharedChange does nothing until startPolling runs again.
    isPollingLifecycleActive_ = false;
    steps_.stopLock();
    refreshTimer_.cancel();
    refreshTimer_ = {};
    steps_.stopStripServices();
    cameraDiscovery_.stop();
    isCameraDiscoveryRunning_ = false;
}

void PollingController::promoteToPrimary() {
    if (!steps_.takePrimaryRole()) {
        return;
    }
    // Also restarts the session side's timers for the new role.
    startPolling();
    steps_.pollLocks();
    steps_.pollPlateProtocol();
}

void PollingController::restartPollingAfterSharedChange(std::optional<double> previousInterval) {
    if (!isPollingLifecycleActive_) {
        return;
    }
    startPolling();
    // Only a step from no interval to some rereads the open sessions; going from 0.22 to 0.1 just
    // resets the timer.
    if (!previousInterval && automaticPollInterval()) {
        steps_.refreshOpenSessions();
    }
}

}  // namespace lumora
