#include "camera/values/CameraDisplayNames.h"
#include "camera/values/CameraIdentity.h"
#include "model/TrimmedText.h"
#include "storage/OrvoStorage.h"
#include "text/Text.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

void DockViewModel::reloadSelectedSetStores() {
    refreshSavedPreset();
    lightTable_.reloadLightSettingsTable();
    publish(&DockViewModelState::captureOneAdjustState,
            storage_.loadCaptureOneAdjustState(sets_.selectedSetSlot()));
}

void DockViewModel::syncSessionFolderSummary() {
    const auto session = sessions_.currentSessionDescriptor();
    std::optional<std::string> path;
    if (session && session->documentFolderPath) {
        path = standardizedPath(*session->documentFolderPath);
    }
    if (path != folderCompareDefaultRootPath_) {
        folderCompareDefaultRootPath_ = path;
        publish(&DockViewModelState::compareCaptureRootPath, path);
        ++folderCompareSyncRevision_;
    }

    auto summary = SessionFolderSummary::empty();
    if (session) {
        const auto& current = state_.sessionSummary;
        if (current.sessionName == session->sessionName &&
            current.capturePath == session->capturePath &&
            current.selectsPath == session->selectsPath &&
            current.outputPath == session->outputPath) {
            return;
        }
        summary.sessionName = session->sessionName;
        summary.capturePath = session->capturePath;
        summary.selectsPath = session->selectsPath;
        summary.outputPath = session->outputPath;
    } else {
        summary.sessionName = "Select Session";
    }
    publish(&DockViewModelState::sessionSummary, summary);
}

void DockViewModel::refreshActiveCameraForSelectedSet() {
    if (settings_.state().orvoSettings.sessionWorkflowMode != SessionWorkflowMode::multi) {
        publish(&DockViewModelState::resolvingCameraAssignmentSlot, std::optional<int>{});
        return;
    }
    invalidateLiveRefresh();
    cameraMissCount_ = 0;

    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        publish(&DockViewModelState::liveCamera, std::optional<CameraDescriptor>{});
        publish(&DockViewModelState::liveSettings, CameraSettings{});
        displayedLiveCameraID_.reset();
        publish(&DockViewModelState::resolvingCameraAssignmentSlot, std::optional<int>{});
        return;
    }
    publish(&DockViewModelState::resolvingCameraAssignmentSlot, std::optional<int>{});
    cameraDiscoveryService_.refreshConnectedCameras();
    const auto connected = cameraDiscoveryService_.connectedCameras();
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
        publish(&DockViewModelState::disconnectedAfterSeenCameraIDs, disconnected);
        showCachedLiveSettings(*assignment, *chosen);
        publish(&DockViewModelState::statusMessage,
                displayTitle(*chosen) + " active - refreshing settings");
        return;
    }
    showCachedLiveSettings(*assignment, cameraDescriptor(*assignment, true));
    publish(&DockViewModelState::statusMessage,
            "Refreshing Session " + std::to_string(sets_.selectedSetSlot()) + " camera...");
}

}  // namespace lumora
