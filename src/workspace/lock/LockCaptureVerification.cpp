#include "camera/settings/CaptureDonePayload.h"
#include "camera/settings/LockFieldStates.h"
#include "camera/settings/LockMessages.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraAttributes.h"
#include "platform/Clock.h"
#include "storage/OrvoStorage.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/lock/LockController.h"

namespace lumora {

namespace {

using Busy = WorkspaceBusyOwners::Activity;

// A capture that finished this long before the Lock was armed is not held to it.
constexpr std::chrono::milliseconds armingLeeway{500};

bool isConnected(CameraSlotStatus status) {
    return status == CameraSlotStatus::active || status == CameraSlotStatus::standby;
}

}  // namespace

bool LockController::isCaptureModeCapture(const std::optional<Date>& finished) const {
    const auto& busy = context_.busyOwners();
    const auto ended = busy.captureModeCapturingEndedAt();
    return busy.isCaptureModeCapturing() || (finished && ended && *finished < *ended);
}

void LockController::verifyLockOnLastCapture() {
    auto& busy = context_.busyOwners();
    if (!isLockEnabledForCurrentSet() || !isConnected(camera_.currentCameraStatus())) {
        return;
    }
    const auto target = lockTarget();
    if (!target || busy.isBusy(Busy::lockCaptureVerification)) {
        return;
    }
    const auto now = context_.clock().now();
    if (std::chrono::duration<double>(now - lastLockCaptureVerificationPollAt_).count() <
        lockCaptureVerificationPollInterval) {
        return;
    }
    // Stamped before the read, so an unusable file is read again only after the interval.
    lastLockCaptureVerificationPollAt_ = now;
    if (!canHearCaptures()) {
        return;
    }
    const auto payload = readCaptureDonePayload(captureDonePayloadURL(storage_.rootURL()));
    if (!payload) {
        return;
    }
    const auto finished = payload->finishedDate();
    if (finished && *finished < lockArmedAt_ - armingLeeway) {
        return;
    }
    const auto path = standardizedPath(payload->rawFilePath);
    if (lastLockVerifiedCapturedPath_ == path) {
        return;
    }
    // A capture mode's shots differ from the Lock's values on purpose: passed over, never
    // warned about, and the first shot after the run is checked as usual.
    if (isCaptureModeCapture(finished)) {
        lastLockVerifiedCapturedPath_ = path;
        return;
    }
    busy.begin(Busy::lockCaptureVerification);
    auto& service = camera_.cameraBridge().captureOneService();
    const auto documentID = selectedSetDocumentID();
    context_.runInBackground(
        [&service, path = payload->rawFilePath, documentID] {
            return service.cameraAttributes().capturedExposureSnapshot(path, documentID);
        },
        [this, documentID, armedAt = lockArmedAt_,
         target = *target](const std::optional<CaptureOneCapturedExposureSnapshot>& snapshot) {
            finishLockCaptureVerification(snapshot, documentID, armedAt, target);
        });
}

bool LockController::canHearCaptures() {
    // Capture One's hook writes its report into the storage root: while the root takes no
    // file, no capture reaches the check, and the photographer must know the Lock is blind to
    // captures (its correction of live drift needs no file and goes on).
    const auto problem = storage_.rootWriteProblem();
    if (problem && !captureReportBlocked_) {
        context_.showStanding(lockCannotCheckCapturesText(*problem));
    } else if (!problem && captureReportBlocked_ &&
               context_.endStanding(lockCannotCheckCapturesText(*captureReportBlocked_))) {
        context_.showStatus("Lock checks captures again", StatusKind::confirmation);
    }
    captureReportBlocked_ = problem;
    return !problem;
}

void LockController::finishLockCaptureVerification(
    const std::optional<CaptureOneCapturedExposureSnapshot>& snapshot,
    const std::optional<std::string>& documentID, Date armedAt, const CameraSettings& target) {
    auto& busy = context_.busyOwners();
    busy.end(Busy::lockCaptureVerification);
    // The Lock went off, the camera went away, the Set's session changed or the Lock was armed
    // anew while Capture One looked the capture up: the answer belongs to another watch. A
    // capture mode that took the camera meanwhile drives its values on purpose.
    if (!isLockEnabledForCurrentSet() || !isConnected(camera_.currentCameraStatus()) ||
        selectedSetDocumentID() != documentID || lockArmedAt_ != armedAt || !snapshot ||
        busy.isCaptureModeCapturing()) {
        return;
    }
    if (snapshot->capturedAt && *snapshot->capturedAt < armedAt - armingLeeway) {
        return;
    }
    const auto path = standardizedPath(snapshot->filePath);
    if (lastLockVerifiedCapturedPath_ == path) {
        return;
    }
    lastLockVerifiedCapturedPath_ = path;
    const auto fields = mismatchedCameraFields(snapshot->settings, target);
    if (fields.empty()) {
        context_.showStatus("Lock verified on last capture", StatusKind::confirmation);
        return;
    }
    context_.showFailure(lockWarningMessage(fields, snapshot->settings, target));
    lastAutoPilotApplyAt_ = distantPast();
    restoreLockTarget(true);
}

}  // namespace lumora
