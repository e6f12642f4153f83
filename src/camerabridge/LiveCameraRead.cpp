/*
 * Carries out one live refresh: it settles the document, obtains the camera list, resolves that
 * against the detected cameras and then reads the values, and the first obstacle on the way
 * decides the outcome. run() fills the shared members before outcome() and its helpers use them,
 * so its order is fixed. Values are read in the fast mode first; a second read in the snapshot's
 * own mode follows when the first is not good enough. The snapshot itself is never changed.
 */
#include "camerabridge/LiveCameraRead.h"

#include <algorithm>

#include "camera/CameraSlotController.h"
#include "camera/LiveCameraResolution.h"
#include "camera/values/CameraIdentity.h"
#include "camerabridge/CaptureOneCameraBridge.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/documents/CaptureOneFastDocuments.h"

namespace lumora {

namespace {

constexpr std::string_view noDocumentMessage = "No Capture One document is open";
constexpr std::string_view checkingCameraMessage = "Checking camera...";
constexpr std::string_view cameraDisconnectedMessage = "Camera disconnected";
constexpr std::string_view assignmentChangedMessage = "Camera assignment changed in Capture One";

// Both sides of a comparison must go through this key; a camera without a Capture One identifier
// falls back to its plain one.
std::string captureOneNameKey(const CameraDescriptor& camera) {
    return normalizedCameraNameKey(camera.captureOneIdentifier.value_or(camera.identifier));
}

// Everything past the document and the list works on what those two gave.
class LiveRead {
public:
    LiveRead(const LiveRefreshSnapshot& snapshot, CaptureOneCameraBridge& bridge)
        : snapshot_(snapshot), service_(bridge.captureOneService()), bridge_(bridge) {}

    // Runs once per object, because the result is moved out at the end.
    LiveRefreshResult run() {
        result_.documentID = snapshot_.documentID;
        // With cached cameras in use, a missing document is no obstacle and the later calls
        // receive none. Otherwise a single session asks for the current document, whereas a dual
        // session fails at once, since the current document need not be the one of this workspace.
        if (!result_.documentID && !snapshot_.useCachedCameras) {
            if (!snapshot_.dualSession) {
                result_.documentID = service_.fastDocuments().currentDocumentID();
            }
            if (!result_.documentID) {
                return {.outcome = LiveRefreshFailure{.message = std::string(noDocumentMessage)}};
            }
        }
        // An empty cache forces a query even when the list is not due.
        if (!snapshot_.cameraListDue && !snapshot_.cachedCameras.empty()) {
            list_ = snapshot_.cachedCameras;
        } else if (snapshot_.dualSession) {
            auto cameras = bridge_.captureOneCameras(result_.documentID);
            // No list is reported as a failure that keeps the cached cameras. An empty list passes
            // this test and ends in outcome() as a disconnected session, because nothing in it is
            // selected.
            if (!cameras) {
                return {.outcome = LiveRefreshFailure{.message = std::string(checkingCameraMessage),
                                                      .cameras = snapshot_.cachedCameras},
                        .documentID = result_.documentID};
            }
            list_ = std::move(*cameras);
            refreshedList_ = true;
        } else {
            list_ = service_.cameras().refreshAvailableCameraIdentifiers(result_.documentID);
            refreshedList_ = true;
        }

        if (const auto selected = std::ranges::find_if(
                list_, [](const CameraDescriptor& camera) { return camera.isSelected; });
            selected != list_.end()) {
            result_.selectedCaptureOneCamera = *selected;
        }
        // Set only after the early returns above, so a failed list query leaves the selection
        // marked as unknown. A cached list counts as known too.
        result_.cameraSelectionKnown = snapshot_.dualSession;
        if (snapshot_.dualSession) {
            result_.documentCameraStates =
                service_.fastDocuments().cachedDocumentCameraStates(liveDocumentStatesMaximumAge);
        }
        // Compares with the unfiltered list. Both this flag and resolved_ must be set before
        // outcome(), which reads them.
        selectedMatchesAssignment_ = assignmentMatchesSelectedCamera(snapshot_.assignment, list_);
        resolved_ = resolvedCameras();
        result_.outcome = outcome();
        return std::move(result_);
    }

private:
    std::vector<CameraDescriptor> resolvedCameras() const {
        // Without a fresh list the cached cameras are returned as they are; filtering and merging
        // with the detected ones happen only after a query.
        if (!refreshedList_) {
            return snapshot_.cachedCameras;
        }
        const auto listed = removingGenericCaptureOneCameras(list_);
        if (snapshot_.dualSession) {
            return CameraSlotController::resolveCamerasForDualSession(
                snapshot_.detectedCameras, listed, snapshot_.physicalCameraSeen,
                snapshot_.allAssignments);
        }
        return CameraSlotController::resolveCameras(snapshot_.detectedCameras, listed,
                                                    snapshot_.physicalCameraSeen);
    }

    LiveRefreshOutcome outcome() {
        // The order of these checks decides which message wins: a dual session with no selected
        // camera is reported as disconnected even if it has no assignment either.
        if (snapshot_.dualSession && !result_.selectedCaptureOneCamera) {
            return LiveRefreshSessionDisconnected{
                .cameras = resolved_, .message = std::string(cameraDisconnectedMessage)};
        }
        if (snapshot_.dualSessionOrManualSlots && !snapshot_.assignment) {
            return LiveRefreshUnassigned{
                .cameras = resolved_,
                .message = resolved_.empty() ? "No camera connected" : "Assign Camera"};
        }
        // An empty resolved list counts as a lost camera only when it comes from a fresh query and
        // Capture One's selection does not match the assignment. A missing locked camera ends the
        // refresh in either kind of session.
        if ((snapshot_.dualSession && refreshedList_ && resolved_.empty() &&
             !selectedMatchesAssignment_) ||
            snapshot_.lockedCameraMissing) {
            return LiveRefreshDisconnected{.message = std::string(cameraDisconnectedMessage)};
        }
        if (auto first = firstRead()) {
            return std::move(*first);
        }
        return secondRead();
    }

    // None when the second read must decide.
    std::optional<LiveRefreshOutcome> firstRead() {
        LiveRefreshSuccess success{.readMode = CameraSettingsReadMode::fastPolling,
                                   .refreshedCameraList = refreshedList_};
        // With a Lock target, reading and correcting are one call, and its failure ends the
        // refresh as a retry without trying the second read. Without a target, a failed read
        // returns none and the second read follows.
        if (snapshot_.lockTarget) {
            auto watched = service_.cameraWrites().readAndCorrectCameraSettings(
                *snapshot_.lockTarget, result_.documentID, snapshot_.preferredCameraIdentifier);
            if (!watched) {
                return LiveRefreshLockRetry{
                    .cameras = resolved_,
                    .captureOneConfirmsAssignment = selectedMatchesAssignment_};
            }
            success.camera = std::move(watched->camera);
            success.settings = std::move(watched->observedSettings);
            success.lockCorrectionSent = watched->correctionSent;
            success.lockCorrectionFailure = std::move(watched->correctionFailure);
        } else {
            auto reading = service_.cameraReads().readDocumentCameraState(
                result_.documentID, CameraSettingsReadMode::fastPolling);
            if (!reading) {
                return std::nullopt;
            }
            success.camera = std::move(reading->camera);
            success.settings = std::move(reading->settings);
        }
        // Settings without exposure values, or read from another camera, are not reported from
        // here; the second read then decides.
        if (!success.settings.hasExposureValues() || !isConfirmed(success.camera)) {
            return std::nullopt;
        }
        // Resolved anew rather than taken from resolved_, because the camera just read now takes
        // part.
        success.cameras = resolveLiveRefreshCameras(
            snapshot_.detectedCameras, list_, success.camera, snapshot_.physicalCameraSeen,
            snapshot_.dualSession, snapshot_.allAssignments);
        return success;
    }

    LiveRefreshOutcome secondRead() {
        // Spares the read when an assignment with a hardware key has no present camera. The
        // assignment test must come before assignedCameraPresent(), which dereferences it
        // unchecked.
        if (snapshot_.dualSession && snapshot_.assignment &&
            isHardwareCameraKey(snapshot_.assignment->cameraID) && !assignedCameraPresent()) {
            return LiveRefreshDisconnected{.message = std::string(cameraDisconnectedMessage)};
        }
        auto reading =
            service_.cameraReads().readDocumentCameraState(result_.documentID, snapshot_.readMode);
        if (!reading) {
            return LiveRefreshFailure{.message = reading.error().description(),
                                      .cameras = resolved_};
        }
        // This is the last attempt, so a camera that is not the expected one becomes a failure
        // here. Missing exposure values, unlike in firstRead(), do not stop a success.
        if (!isConfirmed(reading->camera)) {
            return LiveRefreshFailure{.message = std::string(assignmentChangedMessage),
                                      .cameras = resolved_};
        }
        return LiveRefreshSuccess{.cameras = resolved_,
                                  .camera = std::move(reading->camera),
                                  .settings = std::move(reading->settings),
                                  .readMode = snapshot_.readMode,
                                  .refreshedCameraList = snapshot_.cameraListDue};
    }

    // The camera read is the one this workspace stands for.
    bool isConfirmed(const CameraDescriptor& camera) const {
        // A dual session compares with Capture One's selected camera, not with the assignment.
        // outcome() has already returned when nothing is selected, so the assignment test below
        // serves manual slots. With neither, whichever camera answered is accepted.
        if (snapshot_.dualSession && result_.selectedCaptureOneCamera) {
            return captureOneNameKey(*result_.selectedCaptureOneCamera) ==
                   captureOneNameKey(camera);
        }
        if (snapshot_.dualSessionOrManualSlots && snapshot_.assignment) {
            return matches(*snapshot_.assignment, camera, snapshot_.dualSession);
        }
        return true;
    }

    bool assignedCameraPresent() const {
        const auto& assignment = *snapshot_.assignment;
        // One sign of presence is enough: a detected camera that matches by identity or by the
        // looser comparison, or Capture One's selection matching the assignment.
        return std::ranges::any_of(snapshot_.detectedCameras,
                                   [&](const CameraDescriptor& camera) {
                                       return matchesIdentity(assignment, camera) ||
                                              matches(assignment, camera, true);
                                   }) ||
               selectedMatchesAssignment_;
    }

    // Held by reference, so the caller's snapshot must outlive the run.
    const LiveRefreshSnapshot& snapshot_;
    CaptureOneService& service_;
    CaptureOneCameraBridge& bridge_;
    LiveRefreshResult result_;
    // The list as obtained, before generic entries are removed; firstRead() passes this one on,
    // while the other outcomes that carry cameras use resolved_.
    std::vector<CameraDescriptor> list_;
    bool refreshedList_ = false;
    bool selectedMatchesAssignment_ = false;
    std::vector<CameraDescriptor> resolved_;
};

}  // namespace

LiveRefreshResult readLiveCameraState(const LiveRefreshSnapshot& snapshot,
                                      CaptureOneCameraBridge& bridge) {
    // The temporary lives just for this call, so the references it holds stay valid throughout.
    return LiveRead(snapshot, bridge).run();
}

}  // namespace lumora
