#include "camera/values/CameraIdentity.h"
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
    for (const auto* cameras : {&state_.latestCaptureOneDetectedCameras, &state_.detectedCameras}) {
        if (auto camera = cameraMatchingAssignment(*assignment, *cameras, false);
            camera && camera->captureOneIdentifier) {
            return camera->captureOneIdentifier;
        }
    }
    return assignment->captureOneIdentifier;
}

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
        if (lockWatchdogRetryTask_) {
            lockWatchdogRetryTask_->cancel();
            lockWatchdogRetryTask_.reset();
        }
        if (slot == workspaceNumber()) {
            resetLockCaptureVerification();
        }
    }
}

void DockViewModel::checkCamera() {
    // Capture One's camera list is read by the camera feature.
}

void DockViewModel::refreshCameraList(const CaptureOneSessionDescriptor& /*session*/,
                                      int /*workspace*/) {
    cameraDiscoveryService_.refreshConnectedCameras();
    noteSeenPhysicalCameras(cameraDiscoveryService_.connectedCameras());
}

void DockViewModel::refreshLiveSettings() {
    // The live read belongs to the camera settings feature; it stands back while an apply, a
    // Lock correction, a capture-mode command or the plate protocol holds the camera.
}

void DockViewModel::recordWiredLinkSample() {}

bool DockViewModel::resetLiveStateWithoutSession() {
    const int workspace = workspaceSlot(selectedSetSlot()).value_or(workspaceNumber());
    if (sessionDescriptor(workspace)) {
        return false;
    }
    publish(&DockViewModelState::resolvingCameraAssignmentSlot, std::optional<int>{});
    publish(&DockViewModelState::liveCamera, std::optional<CameraDescriptor>{});
    publish(&DockViewModelState::liveSettings, CameraSettings{});
    publish(&DockViewModelState::statusMessage, sessionUnavailableMessage());
    return true;
}

void DockViewModel::noteSeenPhysicalCameras(const std::vector<CameraDescriptor>& cameras) {
    for (const auto& camera : cameras) {
        const auto keys = identityKeys(camera);
        seenPhysicalCameraIDs_.insert(keys.begin(), keys.end());
        hasSeenPhysicalCameraThisLaunch_ = hasSeenPhysicalCameraThisLaunch_ || !keys.empty();
    }
}

CameraDescriptor DockViewModel::cameraDescriptor(const CameraAssignment& assignment,
                                                 bool strictIdentity) const {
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
