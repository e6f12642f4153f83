#include "workspace/camera/CameraController.h"

#include "camera/values/CameraDisplayNames.h"
#include "camera/values/CameraIdentity.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "model/TrimmedText.h"
#include "storage/OrvoStorage.h"
#include "text/Text.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/WorkspaceServices.h"
#include "workspace/camera/CurrentCameraLookups.h"

namespace lumora {

using Busy = WorkspaceBusyOwners::Activity;

CameraController::CameraController(const WorkspaceContext& context,
                                   CaptureOneService& captureOneService,
                                   CameraDiscovery& cameraDiscovery, OrvoStorage& storage,
                                   SettingsAccess settings, CameraLinkPlatform link,
                                   CameraSteps steps)
    : context_(context),
      captureOneService_(captureOneService),
      cameraDiscovery_(cameraDiscovery),
      storage_(storage),
      settings_(std::move(settings)),
      steps_(std::move(steps)),
      linkHealth_(link.usbSource, link.background, link.runLoop, context.clock()) {
    state_.assignments = storage_.loadCameraAssignments();
    linkHealthChanges_ = linkHealth_.changes().subscribe([this] { context_.announceChange(); });
}

std::optional<CameraAssignment> CameraController::currentCameraAssignment() const {
    auto found = state_.assignments.find(steps_.workspaceNumber());
    if (found == state_.assignments.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> CameraController::currentCameraID() const {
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

bool CameraController::isDualSession() const {
    return settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi;
}

std::optional<CaptureOneSessionDescriptor> CameraController::selectedSetSession() const {
    return steps_.sessionDescriptor(steps_.selectedSetWorkspace());
}

template <typename Lookup>
auto CameraController::lookUp(Lookup lookup) const {
    static const std::vector<CameraDescriptor> noCameras;
    const auto session = selectedSetSession();
    const auto* sessionCameras = &state_.latestCaptureOneDetectedCameras;
    if (session) {
        const auto found = state_.captureOneCamerasByDocumentID.find(session->sessionID);
        sessionCameras =
            found == state_.captureOneCamerasByDocumentID.end() ? &noCameras : &found->second;
    }
    const auto connected = cameraDiscovery_.connectedCameras();
    return lookup(CameraLookupFacts{
        .assignment = currentCameraAssignment(),
        .strictIdentity = isDualSession(),
        .detectedCameras = state_.detectedCameras,
        .liveCamera = state_.liveCamera,
        .hasLiveExposureValues = state_.liveSettings.hasExposureValues(),
        .hasSeenPhysicalCameraThisLaunch = hasSeenPhysicalCameraThisLaunch_,
        .disconnectedAfterSeenCameraIDs = state_.disconnectedAfterSeenCameraIDs,
        .dualSessionCameraSelectionPresent = dualSessionCameraSelectionPresent(),
        .sessionCaptureOneCameras = *sessionCameras,
        .connectedCameras = connected,
    });
}

CameraSlotStatus CameraController::currentCameraStatus() const {
    return lookUp(
        [](const CameraLookupFacts& facts) { return lumora::currentCameraStatus(facts); });
}

std::optional<std::string> CameraController::captureOneIdentifierForCurrentCamera() const {
    return lookUp([](const CameraLookupFacts& facts) {
        return lumora::captureOneIdentifierForCurrentCamera(facts);
    });
}

std::optional<bool> CameraController::dualSessionCameraSelectionPresent() const {
    if (!isDualSession()) {
        return std::nullopt;
    }
    const auto session = selectedSetSession();
    if (!session) {
        return std::nullopt;
    }
    const auto& selections = state_.multiSessionSelectedCameraIdentifiersByDocumentID;
    const auto found = selections.find(session->sessionID);
    if (found == selections.end()) {
        return std::nullopt;
    }
    return !found->second.empty();
}

CameraDescriptor CameraController::cameraDescriptor(const CameraAssignment& assignment,
                                                    bool strictIdentity) const {
    return lumora::cameraDescriptor(assignment, state_.detectedCameras, isDualSession(),
                                    strictIdentity);
}

void CameraController::replaceAssignments(SlotMap<CameraAssignment> next) {
    const auto previous = state_.assignments;
    context_.publish(state_, &CameraState::assignments, std::move(next));
    updateAssignments(previous);
}

void CameraController::updateAssignments(const SlotMap<CameraAssignment>& previous) {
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
        steps_.onAssignmentChanged(slot);
    }
}

void CameraController::checkCamera() {
    const int workspace = steps_.selectedSetWorkspace();
    const auto session = steps_.sessionDescriptor(workspace);
    if (!session) {
        return;
    }
    context_.showStatus("Checking camera...");
    resolveCameraAssignment(*session, workspace);
}

void CameraController::refreshCameraList(const CaptureOneSessionDescriptor& session,
                                         int workspace) {
    cameraDiscovery_.refreshConnectedCameras();
    noteSeenPhysicalCameras(cameraDiscovery_.connectedCameras());
    resolveCameraAssignment(session, workspace);
}

void CameraController::resolveCameraAssignment(const CaptureOneSessionDescriptor& session,
                                               int workspace) {
    if (isRefreshingCameraList_) {
        return;
    }
    isRefreshingCameraList_ = true;
    const auto requestID = ++detectedCameraRefreshRequestID_;
    auto& service = captureOneService_;
    context_.runInBackground(
        [&service, documentID = session.sessionID] {
            return service.cameraReads().readDocumentCameraState(
                documentID, CameraSettingsReadMode::fastPolling);
        },
        [this, workspace, requestID](auto reading) {
            isRefreshingCameraList_ = false;
            if (requestID != detectedCameraRefreshRequestID_ || !reading) {
                return;
            }
            const auto& camera = reading->camera;
            if (workspace == steps_.workspaceNumber()) {
                context_.publish(state_, &CameraState::latestCaptureOneDetectedCameras,
                                 std::vector<CameraDescriptor>{camera});
                cameraMissCount_ = 0;
            }
            // Manual camera slots are assigned by the user only.
            if (settings_.read().cameraSlotMode != CameraSlotMode::auto_ ||
                state_.assignments.contains(workspace) || camera.identifier.empty()) {
                return;
            }
            auto next = state_.assignments;
            next[workspace] = CameraAssignment{.slot = workspace,
                                               .cameraID = camera.identifier,
                                               .modelName = camera.modelName,
                                               .displayName = camera.displayName,
                                               .captureOneIdentifier = camera.captureOneIdentifier};
            replaceAssignments(std::move(next));
            storage_.saveCameraAssignments(state_.assignments);
            steps_.onCameraAutoAssigned(workspace);
        });
}

void CameraController::refreshActiveCameraForSelectedSet() {
    if (settings_.read().sessionWorkflowMode != SessionWorkflowMode::multi) {
        context_.publish(state_, &CameraState::resolvingCameraAssignmentSlot, std::optional<int>{});
        return;
    }
    invalidateLiveRefresh();
    cameraMissCount_ = 0;

    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        clearLiveValues();
        return;
    }
    context_.publish(state_, &CameraState::resolvingCameraAssignmentSlot, std::optional<int>{});
    cameraDiscovery_.refreshConnectedCameras();
    const auto connected = cameraDiscovery_.connectedCameras();
    noteSeenPhysicalCameras(connected);

    std::optional<CameraDescriptor> byIdentity;
    for (const auto& camera : connected) {
        if (matchesIdentity(*assignment, camera)) {
            byIdentity = camera;
            break;
        }
    }
    std::optional<CameraDescriptor> byMatch;
    for (const auto& camera : state_.detectedCameras) {
        if (matches(*assignment, camera, true)) {
            byMatch = camera;
            break;
        }
    }
    const auto key = text::lowercased(trimmedNonEmpty(assignment->cameraID).value_or(""));
    std::optional<CameraDescriptor> chosen;
    if (key.starts_with("serial:") || key.starts_with("uuid:") || key.starts_with("name:")) {
        if (byIdentity) {
            chosen = byMatch && matches(*assignment, *byMatch, true) ? byMatch : byIdentity;
        }
    } else {
        chosen = byMatch ? byMatch : byIdentity;
    }

    if (chosen) {
        auto disconnected = state_.disconnectedAfterSeenCameraIDs;
        for (const auto& identity : identityKeys(*assignment)) {
            disconnected.erase(identity);
        }
        for (const auto& identity : identityKeys(*chosen)) {
            disconnected.erase(identity);
        }
        context_.publish(state_, &CameraState::disconnectedAfterSeenCameraIDs, disconnected);
        showCachedLiveSettings(*assignment, *chosen);
        context_.showStatus(displayTitle(*chosen) + " active - refreshing settings");
        return;
    }
    showCachedLiveSettings(*assignment, cameraDescriptor(*assignment, true));
    context_.showStatus("Refreshing Session " + std::to_string(steps_.selectedSetSlot()) +
                        " camera...");
}

void CameraController::refreshLiveSettings() {
    const auto& busy = context_.busyOwners();
    if (state_.isRefreshingLiveSettings || busy.isApplyingToCamera() ||
        busy.isBusy(Busy::captureModeCommand) || busy.isBusy(Busy::plateProtocol)) {
        return;
    }
    const int workspace = steps_.selectedSetWorkspace();
    const auto session = steps_.sessionDescriptor(workspace);
    if (!session) {
        return;
    }
    const auto requestID = ++liveRefreshRequestID_;
    activeLiveRefreshRequestID_ = requestID;
    context_.publish(state_, &CameraState::isRefreshingLiveSettings, true);
    auto& service = captureOneService_;
    context_.runInBackground(
        [&service, documentID = session->sessionID] {
            return service.cameraReads().readDocumentCameraState(
                documentID, CameraSettingsReadMode::fastPolling);
        },
        [this, requestID](auto reading) {
            // A recall or a session change made this read stale while it ran.
            if (activeLiveRefreshRequestID_ != requestID) {
                return;
            }
            activeLiveRefreshRequestID_.reset();
            context_.publish(state_, &CameraState::isRefreshingLiveSettings, false);
            if (!reading) {
                // Values read before the camera went away no longer show it as there.
                if (++cameraMissCount_ >= cameraDisconnectMissThreshold) {
                    clearLiveCameraAndSettings();
                }
                return;
            }
            cameraMissCount_ = 0;
            context_.publish(state_, &CameraState::liveCamera,
                             std::optional<CameraDescriptor>(reading->camera));
            publishLiveSettings(reading->settings, reading->camera.identifier,
                                CameraSettingsReadMode::fastPolling);
        });
}

void CameraController::invalidateLiveRefresh() {
    ++liveRefreshRequestID_;
    activeLiveRefreshRequestID_.reset();
    context_.publish(state_, &CameraState::isRefreshingLiveSettings, false);
}

void CameraController::recordWiredLinkSample() {
    if (!steps_.sessionDescriptor(steps_.selectedSetWorkspace())) {
        return;
    }
    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        return;
    }
    const bool strict = settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi;
    linkHealth_.recordWiredLinkSample(cameraDescriptor(*assignment, strict), currentCameraStatus());
}

std::optional<CameraConnectionHealth> CameraController::connectionHealth(
    const CameraDescriptor& camera, CameraConnectionTetherState tetherState,
    const std::optional<CameraAssignment>& assignment) const {
    return linkHealth_.connectionHealth(camera, tetherState, assignment,
                                        state_.cameraLinkDropCountsByID);
}

std::optional<CameraConnectionHealth> CameraController::currentCameraConnectionHealth() const {
    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        return std::nullopt;
    }
    const bool strict = settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi;
    return connectionHealth(cameraDescriptor(*assignment, strict),
                            tetherState(currentCameraStatus()), assignment);
}

void CameraController::publishLiveSettings(const CameraSettings& settings,
                                           const std::optional<std::string>& cameraID,
                                           std::optional<CameraSettingsReadMode> /*readMode*/) {
    context_.publish(state_, &CameraState::liveSettings, settings);
    if (cameraID) {
        displayedLiveCameraID_ = cameraID;
        cachedLiveSettingsByCameraID_[*cameraID] = settings;
    }
}

void CameraController::showCachedLiveSettings(const CameraAssignment& assignment,
                                              const CameraDescriptor& camera) {
    context_.publish(state_, &CameraState::liveCamera, std::optional<CameraDescriptor>(camera));
    CameraSettings cached;
    for (const auto& key : {camera.identifier, assignment.cameraID}) {
        if (auto found = cachedLiveSettingsByCameraID_.find(key);
            found != cachedLiveSettingsByCameraID_.end()) {
            cached = found->second;
            break;
        }
    }
    context_.publish(state_, &CameraState::liveSettings, cached);
    displayedLiveCameraID_ = camera.identifier;
}

bool CameraController::resetLiveStateWithoutSession() {
    const int workspace = steps_.selectedSetWorkspace();
    if (steps_.sessionDescriptor(workspace)) {
        return false;
    }
    context_.publish(state_, &CameraState::resolvingCameraAssignmentSlot, std::optional<int>{});
    context_.publish(state_, &CameraState::liveCamera, std::optional<CameraDescriptor>{});
    context_.publish(state_, &CameraState::liveSettings, CameraSettings{});
    context_.showStatus(steps_.sessionUnavailableMessage());
    return true;
}

void CameraController::clearLiveSettings() {
    context_.publish(state_, &CameraState::liveSettings, CameraSettings{});
    displayedLiveCameraID_.reset();
}

void CameraController::clearLiveCameraAndSettings() {
    context_.publish(state_, &CameraState::liveCamera, std::optional<CameraDescriptor>{});
    context_.publish(state_, &CameraState::liveSettings, CameraSettings{});
}

void CameraController::clearLiveValues() {
    context_.publish(state_, &CameraState::liveCamera, std::optional<CameraDescriptor>{});
    clearLiveSettings();
    context_.publish(state_, &CameraState::resolvingCameraAssignmentSlot, std::optional<int>{});
}

void CameraController::forgetCachedValues(int workspace) {
    if (auto camera = state_.assignments.find(workspace); camera != state_.assignments.end()) {
        cachedLiveSettingsByCameraID_.erase(camera->second.cameraID);
        pendingSettingAcknowledgmentByCameraID_.erase(camera->second.cameraID);
    }
}

void CameraController::forgetDetectedCameras() {
    ++detectedCameraRefreshRequestID_;
    context_.publish(state_, &CameraState::detectedCameras, std::vector<CameraDescriptor>{});
    cachedLiveRefreshCameras_.clear();
    context_.publish(state_, &CameraState::latestCaptureOneDetectedCameras,
                     std::vector<CameraDescriptor>{});
}

void CameraController::forgetSeenCameras() {
    context_.publish(state_, &CameraState::disconnectedAfterSeenCameraIDs, std::set<std::string>{});
    suppressAutoCameraAssignmentUntilNoCameras_ = false;
}

void CameraController::noteSeenPhysicalCameras(const std::vector<CameraDescriptor>& cameras) {
    for (const auto& camera : cameras) {
        const auto keys = identityKeys(camera);
        seenPhysicalCameraIDs_.insert(keys.begin(), keys.end());
        hasSeenPhysicalCameraThisLaunch_ = hasSeenPhysicalCameraThisLaunch_ || !keys.empty();
    }
}

}  // namespace lumora
