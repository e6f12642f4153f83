/*
 * Keeps the strip's picture of which camera is present in step with what a read reports. A
 * disconnect empties the detected cameras and the live values, and decides whether automatic
 * assignment is held back. A read in dual-session mode is turned into one camera choice per
 * workspace, compared with both the assignments in memory and those on disk, and then published,
 * saved and followed by a clean-up of Locks and live values. Cached live values are found by the
 * assignment's camera ID, so a camera is translated to that key first.
 */
#include <algorithm>

#include "camera/CameraSlotController.h"
#include "camera/LiveCameraResolution.h"
#include "camera/values/CameraIdentity.h"
#include "camerabridge/LiveCameraRead.h"
#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureOneFastDocuments.h"
#include "model/TrimmedText.h"
#include "storage/OrvoStorage.h"
#include "text/Text.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"

namespace lumora {

// The message text steers the suppression flag. "No camera" clears it, since every camera is gone.
// With a camera assigned, the flag is then set afresh from whether the text contains
// "disconnected"; without one, a "disconnected" message leaves the flag as it was.
void CameraController::handleCameraDisconnected(const std::string& message) {
    cameraMissCount_ = 0;
    if (text::containsCaseInsensitive(message, "no camera")) {
        suppressAutoCameraAssignmentUntilNoCameras_ = false;
    }
    context_.publish(state_, &CameraState::detectedCameras, std::vector<CameraDescriptor>{});
    cachedLiveRefreshCameras_.clear();
    if (currentCameraAssignment()) {
        recordAssignedCameraDrop();
        // A camera that went away holds automatic assignment back until every camera is gone,
        // so another body is not taken for it.
        suppressAutoCameraAssignmentUntilNoCameras_ =
            text::containsCaseInsensitive(message, "disconnected");
    }
    clearLiveState();
    context_.showStatus(steps_.isLockEnabledForCurrentSet() ? message + " - Lock remains armed"
                                                            : message);
}

// A camera with nothing cached gets blank settings, so the values of the camera shown before it do
// not linger under its name.
void CameraController::showCachedLiveSettings(const CameraAssignment& assignment,
                                              const CameraDescriptor& camera) {
    context_.publish(state_, &CameraState::liveCamera, std::optional<CameraDescriptor>(camera));
    const auto found = cachedLiveSettingsByCameraID_.find(assignment.cameraID);
    context_.publish(
        state_, &CameraState::liveSettings,
        found == cachedLiveSettingsByCameraID_.end() ? CameraSettings{} : found->second);
    displayedLiveCameraID_ = assignment.cameraID;
}

// The first assignment that matches wins. An unassigned camera falls back to its own identifier,
// so the caller always gets a key, though one no assignment holds.
std::string CameraController::assignedCameraKey(const CameraDescriptor& camera) const {
    for (const auto& [slot, assignment] : state_.assignments) {
        if (matches(assignment, camera, isDualSession())) {
            return assignment.cameraID;
        }
    }
    return camera.identifier;
}

// Capture One's own identifier is preferred over the general one, both trimmed. A missing camera
// is recorded as an empty selection instead of removing the document's entry.
void CameraController::rememberSelectedCamera(const std::optional<CameraDescriptor>& camera,
                                              const std::optional<std::string>& documentID) {
    const auto document = trimmedNonEmpty(documentID.value_or(""));
    if (!isDualSession() || !document) {
        return;
    }
    std::string selected;
    if (camera) {
        selected = trimmedNonEmpty(camera->captureOneIdentifier.value_or(""))
                       .value_or(trimmedNonEmpty(camera->identifier).value_or(""));
    }
    auto selections = state_.multiSessionSelectedCameraIdentifiersByDocumentID;
    // An unchanged selection is not published again.
    if (auto found = selections.find(*document);
        found != selections.end() && found->second == selected) {
        return;
    }
    selections[*document] = std::move(selected);
    context_.publish(state_, &CameraState::multiSessionSelectedCameraIdentifiersByDocumentID,
                     std::move(selections));
}

void CameraController::syncDualSessionCameraAssignments(
    const std::optional<CameraDescriptor>& camera, const std::vector<CameraDescriptor>& cameras,
    const std::optional<std::string>& documentID, int setSlot,
    const std::optional<std::map<std::string, CaptureOneDocumentCameraState>>& documentStates) {
    const auto document = trimmedNonEmpty(documentID.value_or(""));
    if (!isDualSession() || !document) {
        return;
    }
    // The reading counts only if the workspace of the Set it was made for still lists the same
    // session. After a switch to another session it is dropped here, before it can touch an
    // assignment.
    const int readWorkspace = steps_.workspaceSlotForSet(setSlot).value_or(cameraSlot());
    const auto readSession = steps_.sessionDescriptor(readWorkspace);
    if (!readSession || readSession->sessionID != *document) {
        return;
    }

    // Cameras from this read come ahead of those detected earlier.
    auto candidates = cameras;
    candidates.insert(candidates.end(), state_.detectedCameras.begin(),
                      state_.detectedCameras.end());
    std::map<std::int64_t, CameraDescriptor> choices;
    for (int workspace : steps_.assignedSessionWorkspaces()) {
        const auto session = steps_.sessionDescriptor(workspace);
        if (!session) {
            continue;
        }
        // Sources in order of preference: the states handed in, the camera just read for its own
        // document, then a cached state that is recent enough. A workspace with no source, or
        // whose session reports no camera, gets no entry in the choices.
        std::optional<CameraDescriptor> used;
        if (documentStates && documentStates->contains(session->sessionID)) {
            used = documentStates->at(session->sessionID).camera;
        } else if (session->sessionID == *document) {
            used = camera;
        } else if (auto cached = captureOneService_.fastDocuments().cachedDocumentCameraState(
                       session->sessionID, liveDocumentStatesMaximumAge)) {
            used = cached->camera;
        } else {
            continue;
        }
        if (used) {
            choices[workspace] = matchCaptureOneCamera(*used, candidates);
        }
    }

    const auto stored = storage_.loadCameraAssignments();
    auto next = CameraSlotController::assignments(choices, stored);
    // Both comparisons are needed: the strip may already be right while the file is behind, or the
    // other way round.
    if (next == state_.assignments && next == stored) {
        return;
    }
    replaceAssignments(next);
    // Unsaved, the next poll finds the file behind the strip and writes it again.
    if (next != stored) {
        saveAssignmentsAutomatically();
    }
    // A Set keeps its Lock while the workspace that lists it still has a camera.
    const auto withoutCamera = [&](int set) {
        const auto workspace = steps_.workspaceSlotForSet(set);
        return !workspace || !next.contains(*workspace);
    };
    // Checked first so that the settings are changed and stored only when a Lock really has to go.
    // With cameras left only in workspace 1, a locked Set listed in workspace 2 loses its Lock,
    // and so does one listed in no workspace.
    if (std::ranges::any_of(settings_.read().lockedSetSlots, withoutCamera)) {
        settings_.changeAndTryStore(
            [&](OrvoSettings& settings) { std::erase_if(settings.lockedSetSlots, withoutCamera); });
    }
    // The selected slot may have just lost its camera; its old live values must not stay on show.
    if (!state_.assignments.contains(cameraSlot())) {
        context_.publish(state_, &CameraState::liveCamera, std::optional<CameraDescriptor>{});
        context_.publish(state_, &CameraState::liveSettings, CameraSettings{});
        displayedLiveCameraID_.reset();
    }
    steps_.refreshSavedPreset();
}

}  // namespace lumora
