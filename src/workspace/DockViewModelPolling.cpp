#include <algorithm>

#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "storage/OrvoStorage.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

namespace {

constexpr double lockedRefreshTolerance = 0.005;
constexpr double unlockedRefreshTolerance = 0.03;

}  // namespace

void DockViewModel::startPolling() {
    isPollingLifecycleActive_ = true;
    refreshTimer_.cancel();
    refreshTimer_ = {};
    restartFolderRefreshTimer();
    sessions_.restartOpenSessionIdentityTimer();
    restartMoodboardAlbumWatchTimer();

    const auto interval = automaticPollInterval();
    if (!interval) {
        if (isCameraDiscoveryRunning_) {
            cameraDiscoveryService_.stop();
            isCameraDiscoveryRunning_ = false;
        }
        cancelLockWatchdogRetry();
        return;
    }
    if (!isCameraDiscoveryRunning_) {
        cameraDiscoveryService_.start();
        isCameraDiscoveryRunning_ = true;
    }
    const double tolerance = isAnyLockEnabled() ? lockedRefreshTolerance : unlockedRefreshTolerance;
    auto weak = weakSelf();
    refreshTimer_ = runLoop_.schedule(*interval, tolerance, true, [weak] {
        if (auto self = weak.lock()) {
            (*self)->spawnTimerTick([](DockViewModel& model) { model.refreshTick(); });
        }
    });
}

void DockViewModel::spawnTimerTick(std::function<void(DockViewModel&)> tick) {
    // A firing only starts the work; the timer never waits for a previous tick.
    post(std::move(tick));
}

void DockViewModel::refreshTick() {
    if (!isPollingLifecycleActive_ || !automaticPollInterval()) {
        return;
    }
    refreshLiveSettings();
    recordWiredLinkSample();
    if (role_ == DockViewModelRole::primary) {
        pollDualSessionLocks();
        verifyLockOnLastCapture();
    }
}

void DockViewModel::stopPolling() {
    isPollingLifecycleActive_ = false;
    launch_.cancel();
    cancelLockWatchdogRetry();
    sessions_.stopOpenSessionIdentityTimer();
    for (auto* timer : {&refreshTimer_, &folderRefreshTimer_, &moodboardAlbumWatchTimer_}) {
        timer->cancel();
        *timer = {};
    }
    if (role_ == DockViewModelRole::primary) {
        helperService_.stopHelperServer();
    }
    cameraDiscoveryService_.stop();
    isCameraDiscoveryRunning_ = false;
}

void DockViewModel::promoteToPrimary() {
    if (role_ != DockViewModelRole::secondaryWindow) {
        return;
    }
    role_ = DockViewModelRole::primary;
    storage_.writeSettings(settings_.state().orvoSettings);
    helperService_.startHelperServer();
    // Also restarts the folder refresh and album watch timers for the new role.
    startPolling();
    pollDualSessionLocks();
    verifyLockOnLastCapture();
}

void DockViewModel::releaseCamera(int workspace) {
    const auto& slots =
        detail::listOrEmpty(settings_.state().orvoSettings.sessionSetSlots, workspace);
    const auto assignment = state_.assignments.find(workspace);
    const auto& locked = settings_.state().orvoSettings.lockedSetSlots;
    const bool anyLocked =
        std::any_of(slots.begin(), slots.end(), [&](int slot) { return locked.contains(slot); });
    if (assignment == state_.assignments.end() && !anyLocked) {
        return;
    }
    if (assignment != state_.assignments.end()) {
        cachedLiveSettingsByCameraID_.erase(assignment->second.cameraID);
        pendingSettingAcknowledgmentByCameraID_.erase(assignment->second.cameraID);
    }
    const auto previous = state_.assignments;
    auto next = previous;
    next.erase(workspace);
    publish(&DockViewModelState::assignments, next);
    updateAssignments(previous);
    storage_.saveCameraAssignments(state_.assignments);

    const auto slotsCopy = slots;
    settings_.modifySettings([&](OrvoSettings& settings) {
        for (int slot : slotsCopy) {
            settings.lockedSetSlots.erase(slot);
        }
    });
    settings_.persistSettings();
    if (workspace == workspaceNumber()) {
        publish(&DockViewModelState::liveCamera, std::optional<CameraDescriptor>{});
        publish(&DockViewModelState::liveSettings, CameraSettings{});
        displayedLiveCameraID_.reset();
        publish(&DockViewModelState::resolvingCameraAssignmentSlot, std::optional<int>{});
        refreshSavedPreset();
    }
}

void DockViewModel::refreshAfterSessionChange() {
    refreshSavedPreset();
    if (isPollingLifecycleActive_) {
        startPolling();
    }
    syncSessionFolderSummary();
    if (sessions_.currentSessionAssignment()) {
        refreshActiveCameraForSelectedSet();
        refreshSessionFolders(true);
        checkCamera();
        refreshLiveSettings();
        return;
    }
    invalidateLiveRefresh();
    ++detectedCameraRefreshRequestID_;
    ++folderRefreshRequestGeneration_;
    pendingFolderRefreshRequested_ = false;
    pendingFolderRefreshAllowsRemovableVolumeAccess_ = false;
    cancelLockWatchdogRetry();
    resetLiveStateWithoutSession();
    publish(&DockViewModelState::detectedCameras, std::vector<CameraDescriptor>{});
    cachedLiveRefreshCameras_.clear();
    publish(&DockViewModelState::latestCaptureOneDetectedCameras, std::vector<CameraDescriptor>{});
}

void DockViewModel::refreshWorkspaceFromCaptureOne() {
    sessions_.startOpenSessionRefresh(true);
    checkCamera();
    refreshLiveSettings();
    refreshSessionFolders(true);
}

void DockViewModel::restartPollingAfterSharedChange(std::optional<double> previousInterval) {
    if (!isPollingLifecycleActive_) {
        return;
    }
    startPolling();
    if (!previousInterval && automaticPollInterval()) {
        sessions_.startOpenSessionRefresh(true);
    }
}

}  // namespace lumora
