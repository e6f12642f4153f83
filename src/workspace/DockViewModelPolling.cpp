/*
 * Follows which Capture One sessions are open and keeps the workspaces bound to them. A timer in
 * the primary strip compares the open session keys with the known ones, and a difference starts a
 * full read. Its result goes through applyOpenSessions and reconcileSessionAssignments, which
 * publish and save the new bindings and release or look up cameras. The reads run in the
 * background, and a flag for each kind keeps two of them from overlapping. Where polling is
 * active, it is started again after the result is applied.
 */
#include <algorithm>

#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "storage/OrvoStorage.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

namespace {

constexpr double openSessionIdentityTolerance = 0.75;

}  // namespace

void DockViewModel::restartOpenSessionIdentityTimer() {
    // The old timer is cancelled before the conditions are tested, so a call made when polling is
    // off or in a secondary strip simply stops the checks.
    openSessionIdentityTimer_.cancel();
    openSessionIdentityTimer_ = {};
    if (!polling_.isPollingLifecycleActive() || role_ != DockViewModelRole::primary ||
        !polling_.automaticPollInterval()) {
        return;
    }
    // The weak handle lets a tick that arrives after the model is gone do nothing.
    auto weak = weakSelf();
    openSessionIdentityTimer_ = runLoop_.schedule(
        openSessionIdentityPollInterval, openSessionIdentityTolerance, true, [weak] {
            if (auto self = weak.lock()) {
                auto* model = *self;
                model->polling_.spawnTimerTick([model] { model->checkOpenSessionIdentities(); });
            }
        });
}

void DockViewModel::checkOpenSessionIdentities() {
    // A tick that falls into a refresh, a camera write or a running workflow is skipped, not
    // queued; the repeating timer brings the next chance.
    if (!polling_.isPollingLifecycleActive() || !polling_.automaticPollInterval() ||
        isCheckingOpenSessionIdentities_ || isRefreshingOpenCaptureOneSessions_ ||
        camera_.state().isRefreshingLiveSettings || busyOwners_.isApplyingToCamera() ||
        busyOwners_.isBusy(Busy::workflow)) {
        return;
    }
    isCheckingOpenSessionIdentities_ = true;
    std::set<std::string> known;
    for (const auto& session : state_.openCaptureOneSessions) {
        known.insert(session.sessionID);
    }
    auto& service = captureOneService_;
    runInBackground([&service] { return service.sessions().openSessionKeys(); },
                    [known](DockViewModel& self, auto keys) {
                        // Cleared before the early returns below, or one failed read would block
                        // the later checks.
                        self.isCheckingOpenSessionIdentities_ = false;
                        // Polling may have stopped while the read ran, so it is tested again. A
                        // failed read also ends here and is not mistaken for having no open
                        // sessions.
                        if (!self.polling_.isPollingLifecycleActive() ||
                            !self.polling_.automaticPollInterval() || !keys) {
                            return;
                        }
                        // Compared as sets, so the order of the keys and repeats do not count as a
                        // change.
                        const std::set<std::string> remote(keys->begin(), keys->end());
                        if (remote == known) {
                            return;
                        }
                        if (!remote.empty()) {
                            self.startOpenSessionRefresh(false);
                        } else {
                            // Capture One quit or closed every session.
                            self.applyOpenSessions({}, false);
                        }
                    });
}

// The flag goes up before the refresh is posted, so further requests are dropped until the read
// has returned, whatever their forceRefresh says.
void DockViewModel::startOpenSessionRefresh(bool forceRefresh) {
    if (isRefreshingOpenCaptureOneSessions_) {
        return;
    }
    isRefreshingOpenCaptureOneSessions_ = true;
    post([forceRefresh](DockViewModel& self) { self.refreshOpenCaptureOneSessions(forceRefresh); });
}

void DockViewModel::refreshOpenCaptureOneSessions(bool forceRefresh) {
    isRefreshingOpenCaptureOneSessions_ = true;
    auto& service = captureOneService_;
    runInBackground([&service] { return service.sessions().openSessionDocuments(); },
                    [forceRefresh](DockViewModel& self, auto sessions) {
                        self.isRefreshingOpenCaptureOneSessions_ = false;
                        // A failed read leaves every binding as it was.
                        if (sessions) {
                            self.applyOpenSessions(*sessions, forceRefresh);
                        }
                    });
}

// Takes over a list of open sessions and decides whether this strip must refresh. Gaining or
// losing its session leads to a refresh, as does a changed assignment or forceRefresh. The earlier
// assignment has to be read before reconcileSessionAssignments replaces it.
void DockViewModel::applyOpenSessions(const std::vector<CaptureOneSessionDescriptor>& sessions,
                                      bool forceRefresh) {
    const auto before = currentSessionAssignment();
    setOpenCaptureOneSessions(sessions);
    const auto changed = reconcileSessionAssignments(sessions);
    const auto after = currentSessionAssignment();
    const bool ownChanged = changed.contains(workspaceNumber());
    bool refresh = false;
    if (before.has_value() != after.has_value()) {
        refresh = true;
    } else if (before) {
        refresh = forceRefresh || *before != *after || ownChanged;
    } else {
        refresh = forceRefresh || ownChanged;
    }
    if (refresh) {
        refreshAfterSessionChange();
    }
    if (polling_.isPollingLifecycleActive()) {
        polling_.startPolling();
    }
}

// Returns the workspaces whose assignment appeared, vanished or changed. State is published before
// the save, which writes what state holds.
std::set<int> DockViewModel::reconcileSessionAssignments(
    const std::vector<CaptureOneSessionDescriptor>& sessions) {
    const auto old = state_.sessionAssignments;
    const auto matched = matchSessionAssignments(old, sessions);
    std::set<int> changed;
    // Both maps are walked because either alone would miss cases: if a session moves from
    // workspace 1 to 2, the old map yields 1 and the matched map yields 2.
    for (const auto* map : {&old, &matched}) {
        for (const auto& [workspace, assignment] : *map) {
            auto before = old.find(workspace);
            auto now = matched.find(workspace);
            if (before == old.end() || now == matched.end() || before->second != now->second) {
                changed.insert(workspace);
            }
        }
    }
    if (matched != old) {
        publish(&DockViewModelState::sessionAssignments, matched);
        sessionAssignmentsDidChange(old);
        storage_.saveSessionAssignments(state_.sessionAssignments);
    }
    for (const auto& [workspace, assignment] : old) {
        if (!matched.contains(workspace)) {
            releaseCamera(workspace);
        }
    }
    for (const auto& [workspace, assignment] : matched) {
        // A workspace that already has a camera keeps it; only those without one get a camera
        // lookup, using the descriptor just read.
        if (camera_.state().assignments.contains(workspace)) {
            continue;
        }
        const auto descriptor = assignment.sessionDescriptor();
        for (const auto& open : sessions) {
            if (open.isSameSession(descriptor)) {
                camera_.refreshCameraList(open, workspace);
                break;
            }
        }
    }
    return changed;
}

// Drops the camera of a workspace that lost its session, along with the Locks on its Sets. With
// neither a camera nor a Lock there is nothing to drop, and the writes are skipped.
void DockViewModel::releaseCamera(int workspace) {
    const auto& slots = detail::listOrEmpty(state_.orvoSettings.sessionSetSlots, workspace);
    const auto assignment = camera_.state().assignments.find(workspace);
    const auto& locked = state_.orvoSettings.lockedSetSlots;
    const bool anyLocked =
        std::any_of(slots.begin(), slots.end(), [&](int slot) { return locked.contains(slot); });
    if (assignment == camera_.state().assignments.end() && !anyLocked) {
        return;
    }
    camera_.forgetCachedValues(workspace);
    auto next = camera_.state().assignments;
    next.erase(workspace);
    camera_.replaceAssignments(std::move(next));
    storage_.saveCameraAssignments(camera_.state().assignments);

    // slots may refer to a list inside the settings record, so the edit below works from a copy.
    const auto slotsCopy = slots;
    modifySettings([&](OrvoSettings& settings) {
        for (int slot : slotsCopy) {
            settings.lockedSetSlots.erase(slot);
        }
    });
    persistSettings();
    // The live values and the preset on show belong to this strip's own workspace, so releasing
    // the other one leaves them alone.
    if (workspace == workspaceNumber()) {
        camera_.clearLiveValues();
        lock_.refreshSavedPreset();
    }
}

// Brings the strip in line with its session. With one assigned, camera, folders and live settings
// are read again; without one, waiting work is dropped and the live state is reset.
void DockViewModel::refreshAfterSessionChange() {
    lock_.refreshSavedPreset();
    if (polling_.isPollingLifecycleActive()) {
        polling_.startPolling();
    }
    syncSessionFolderSummary();
    if (currentSessionAssignment()) {
        camera_.refreshActiveCameraForSelectedSet();
        refreshSessionFolders(true);
        camera_.checkCamera();
        camera_.refreshLiveSettings();
        return;
    }
    camera_.invalidateLiveRefresh();
    // Moving the generation on and clearing the pending request with its volume permission keeps
    // folder work for the old session from carrying over to the next.
    ++folderRefreshRequestGeneration_;
    pendingFolderRefreshRequested_ = false;
    pendingFolderRefreshAllowsRemovableVolumeAccess_ = false;
    lock_.cancelLockWatchdogRetry();
    camera_.resetLiveStateWithoutSession();
    camera_.forgetDetectedCameras();
}

// The session read is only started here, so the calls after it work with the present assignment.
// When that read succeeds, its forceRefresh brings another refresh with the bindings then in
// force.
void DockViewModel::refreshWorkspaceFromCaptureOne() {
    startOpenSessionRefresh(true);
    camera_.checkCamera();
    camera_.refreshLiveSettings();
    refreshSessionFolders(true);
}

}  // namespace lumora
