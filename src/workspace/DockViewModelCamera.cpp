/*
 * Works out which camera belongs to the strip's workspace and how present it is, from the stored
 * assignment, the detected lists and the latest live reading. Two kinds of background read feed
 * that state: one fills the detected list and may create an assignment, the other refreshes the
 * live camera and its settings. Each read carries a request number, so a result that is no longer
 * wanted is dropped. Both share the miss counter: a successful read clears it, a failed live read
 * raises it, and the camera status is judged from it.
 */
#include "camera/values/CameraIdentity.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "storage/OrvoStorage.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

// The view-model side of camera detection and assignment. What is here so far serves the
// workspace core: which camera this strip uses and whether it is there.

namespace lumora {

std::optional<CameraAssignment> DockViewModel::currentCameraAssignment() const {
    auto found = state_.assignments.find(workspaceNumber());
    if (found == state_.assignments.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Prefers the identifier a camera reports now, first from the detected list and then from the live
// camera. The ID stored in the assignment is the last resort, so a result doesn't prove that the
// camera is present. It is empty only when no camera is assigned.
std::optional<std::string> DockViewModel::currentCameraID() const {
    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        return std::nullopt;
    }
    if (auto detected = cameraMatchingAssignment(*assignment, state_.detectedCameras, false)) {
        return detected->identifier;
    }
    if (state_.liveCamera && matches(*assignment, *state_.liveCamera, false)) {
        return state_.liveCamera->identifier;
    }
    return assignment->cameraID;
}

// The miss counter outranks the sightings: after enough failed live reads the camera counts as
// standby or disconnected even if a list still contains it. The disconnect threshold is tested
// first, since a count past both would otherwise stop at standby.
CameraSlotStatus DockViewModel::currentCameraStatus() const {
    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        return CameraSlotStatus::none;
    }
    if (cameraMissCount_ >= cameraDisconnectMissThreshold) {
        return CameraSlotStatus::disconnected;
    }
    if (cameraMissCount_ >= cameraStandbyMissThreshold) {
        return CameraSlotStatus::standby;
    }
    const bool seen =
        (state_.liveCamera && matches(*assignment, *state_.liveCamera, false)) ||
        cameraMatchingAssignment(*assignment, state_.detectedCameras, false) ||
        cameraMatchingAssignment(*assignment, state_.latestCaptureOneDetectedCameras, false);
    return seen ? CameraSlotStatus::active : CameraSlotStatus::disconnected;
}

std::optional<std::string> DockViewModel::captureOneIdentifierForCurrentCamera() const {
    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        return std::nullopt;
    }
    // Capture One's own list is searched first. A match without a Capture One identifier doesn't
    // end the search; the other list is tried next, and then the identifier stored in the
    // assignment, which may be empty too.
    for (const auto* cameras : {&state_.latestCaptureOneDetectedCameras, &state_.detectedCameras}) {
        if (auto camera = cameraMatchingAssignment(*assignment, *cameras, false);
            camera && camera->captureOneIdentifier) {
            return camera->captureOneIdentifier;
        }
    }
    return assignment->captureOneIdentifier;
}

// Call this after the new assignments are published, passing the old map, since it compares that
// map with the current state. With slots 1 and 2 before and an unchanged 1 plus a new 3 now, slot
// 1 is skipped while 2 (removed) and 3 (added) each cancel the lock retry. Capture verification is
// reset only if a changed slot is this strip's own workspace.
void DockViewModel::updateAssignments(const SlotMap<CameraAssignment>& previous) {
    std::set<int> slots;
    for (const auto& [slot, assignment] : previous) {
        slots.insert(slot);
    }
    for (const auto& [slot, assignment] : state_.assignments) {
        slots.insert(slot);
    }
    for (int slot : slots) {
        auto before = previous.find(slot);
        auto now = state_.assignments.find(slot);
        const bool same = before != previous.end() && now != state_.assignments.end() &&
                          before->second == now->second;
        if (same || (before == previous.end() && now == state_.assignments.end())) {
            continue;
        }
        cancelLockWatchdogRetry();
        if (slot == workspaceNumber()) {
            resetLockCaptureVerification();
        }
    }
}

void DockViewModel::checkCamera() {
    const int workspace = sets_.selectedSetWorkspace();
    const auto session = sessions_.sessionDescriptor(workspace);
    if (!session) {
        return;
    }
    publish(&DockViewModelState::statusMessage, std::string("Checking camera..."));
    resolveCameraAssignment(*session, workspace);
}

// Unlike checkCamera, this rescans the connected cameras and records their identity keys before
// the document is read.
void DockViewModel::refreshCameraList(const CaptureOneSessionDescriptor& session, int workspace) {
    cameraDiscoveryService_.refreshConnectedCameras();
    noteSeenPhysicalCameras(cameraDiscoveryService_.connectedCameras());
    resolveCameraAssignment(session, workspace);
}

void DockViewModel::resolveCameraAssignment(const CaptureOneSessionDescriptor& session,
                                            int workspace) {
    // One read at a time: a call made while another is running is dropped, not queued.
    if (isRefreshingCameraList_) {
        return;
    }
    isRefreshingCameraList_ = true;
    const auto requestID = ++detectedCameraRefreshRequestID_;
    auto& service = captureOneService_;
    // The document ID is copied into the job because the session reference may be gone by the time
    // it runs. The service is held by reference and must outlive the job.
    runInBackground(
        [&service, documentID = session.sessionID] {
            return service.cameraReads().readDocumentCameraState(
                documentID, CameraSettingsReadMode::fastPolling);
        },
        [workspace, requestID](DockViewModel& self, auto reading) {
            // Cleared before the checks below, so that a failed or outdated read can't block later
            // ones.
            self.isRefreshingCameraList_ = false;
            if (requestID != self.detectedCameraRefreshRequestID_ || !reading) {
                return;
            }
            const auto& camera = reading->camera;
            // The read may have been for a workspace other than this strip's. Such a result must
            // not touch the strip's detected list or miss counter, though it can still assign a
            // camera to its own workspace below.
            if (workspace == self.workspaceNumber()) {
                self.publish(&DockViewModelState::latestCaptureOneDetectedCameras,
                             std::vector<CameraDescriptor>{camera});
                self.cameraMissCount_ = 0;
            }
            // Manual camera slots are assigned by the user only.
            if (self.settings_.state().orvoSettings.cameraSlotMode != CameraSlotMode::auto_ ||
                self.state_.assignments.contains(workspace) || camera.identifier.empty()) {
                return;
            }
            // Keeps the old map for the comparison in updateAssignments. The new map has to be
            // published before that call and before the save, as both read it from the state.
            const auto previous = self.state_.assignments;
            auto next = previous;
            next[workspace] = CameraAssignment{.slot = workspace,
                                               .cameraID = camera.identifier,
                                               .modelName = camera.modelName,
                                               .displayName = camera.displayName,
                                               .captureOneIdentifier = camera.captureOneIdentifier};
            self.publish(&DockViewModelState::assignments, next);
            self.updateAssignments(previous);
            self.storage_.saveCameraAssignments(self.state_.assignments);
            if (workspace == self.workspaceNumber()) {
                self.refreshSavedPreset();
            }
        });
}

void DockViewModel::refreshLiveSettings() {
    // Skipped while another live read runs or while a command is using the camera.
    if (state_.isRefreshingLiveSettings || busyOwners_.isApplyingToCamera() ||
        busyOwners_.isBusy(Busy::captureModeCommand) || busyOwners_.isBusy(Busy::plateProtocol)) {
        return;
    }
    const int workspace = sets_.selectedSetWorkspace();
    const auto session = sessions_.sessionDescriptor(workspace);
    if (!session) {
        return;
    }
    const auto requestID = ++liveRefreshRequestID_;
    activeLiveRefreshRequestID_ = requestID;
    publish(&DockViewModelState::isRefreshingLiveSettings, true);
    auto& service = captureOneService_;
    runInBackground(
        [&service, documentID = session->sessionID] {
            return service.cameraReads().readDocumentCameraState(
                documentID, CameraSettingsReadMode::fastPolling);
        },
        [requestID](DockViewModel& self, auto reading) {
            // A recall or a session change made this read stale while it ran.
            if (self.activeLiveRefreshRequestID_ != requestID) {
                return;
            }
            self.activeLiveRefreshRequestID_.reset();
            self.publish(&DockViewModelState::isRefreshingLiveSettings, false);
            if (!reading) {
                // A failed read leaves the last live camera and settings in place and only counts
                // a miss; currentCameraStatus turns the count into standby or disconnected.
                ++self.cameraMissCount_;
                return;
            }
            self.cameraMissCount_ = 0;
            self.publish(&DockViewModelState::liveCamera,
                         std::optional<CameraDescriptor>(reading->camera));
            self.publishLiveSettings(reading->settings, reading->camera.identifier,
                                     CameraSettingsReadMode::fastPolling);
        });
}

// Abandons a running read without stopping it. If read 7 is active, the counter moves to 8 and the
// active number is emptied, so 7 no longer matches when it returns. The next read takes 9 and can
// start at once because the refreshing flag is down.
void DockViewModel::invalidateLiveRefresh() {
    ++liveRefreshRequestID_;
    activeLiveRefreshRequestID_.reset();
    publish(&DockViewModelState::isRefreshingLiveSettings, false);
}

void DockViewModel::recordWiredLinkSample() {}

// Returns true when there is no session, after emptying the live fields and publishing the reason,
// so the caller can simply stop. With a session it changes nothing.
bool DockViewModel::resetLiveStateWithoutSession() {
    const int workspace = sets_.selectedSetWorkspace();
    if (sessions_.sessionDescriptor(workspace)) {
        return false;
    }
    publish(&DockViewModelState::resolvingCameraAssignmentSlot, std::optional<int>{});
    publish(&DockViewModelState::liveCamera, std::optional<CameraDescriptor>{});
    publish(&DockViewModelState::liveSettings, CameraSettings{});
    publish(&DockViewModelState::statusMessage, sessions_.sessionUnavailableMessage());
    return true;
}

void DockViewModel::noteSeenPhysicalCameras(const std::vector<CameraDescriptor>& cameras) {
    for (const auto& camera : cameras) {
        const auto keys = identityKeys(camera);
        seenPhysicalCameraIDs_.insert(keys.begin(), keys.end());
        // Once true this stays true; a camera without identity keys doesn't set it.
        hasSeenPhysicalCameraThisLaunch_ = hasSeenPhysicalCameraThisLaunch_ || !keys.empty();
    }
}

CameraDescriptor DockViewModel::cameraDescriptor(const CameraAssignment& assignment,
                                                 bool strictIdentity) const {
    // A detected camera supplies the full, current descriptor. Otherwise one is built from the
    // assignment, with only the four fields stored there filled in.
    if (auto camera =
            cameraMatchingAssignment(assignment, state_.detectedCameras, strictIdentity)) {
        return *camera;
    }
    CameraDescriptor built;
    built.identifier = assignment.cameraID;
    built.modelName = assignment.modelName;
    built.displayName = assignment.displayName;
    built.captureOneIdentifier = assignment.captureOneIdentifier;
    return built;
}

}  // namespace lumora
