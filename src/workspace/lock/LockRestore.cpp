/*
 * Restores the saved camera settings of the current Set while its Lock is on. restoreLockTarget
 * compares verified live values with the saved ones and writes the correction in the background;
 * finishLockRestore then asks for a new live read to check the outcome. The watchdog retry leads
 * to such a read as well, after a short delay and once the camera is free. The lockApply busy mark
 * covers the time from the decision to the end of the write, and lastAutoPilotApplyAt_ spaces the
 * unforced restores.
 */
#include "camera/settings/LockFieldStates.h"
#include "camera/values/CameraIdentity.h"
#include "camera/values/CameraSettingValues.h"
#include "platform/Clock.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/lock/LockController.h"

namespace lumora {

namespace {

using Busy = WorkspaceBusyOwners::Activity;

// Both delays are in seconds: the first comes before a retry, the second between checks while the
// camera is busy.
constexpr double lockWatchdogRetryDelay = 0.02;
constexpr double lockWatchdogBusyDelay = 0.025;
constexpr std::string_view noValidTargetMessage = "Lock has no valid saved camera settings";

}  // namespace

bool LockController::autoPilotApplyInProgress() const {
    return context_.busyOwners().isBusy(Busy::lockApply);
}

// Tested when a retry is scheduled and again each time it wakes, since the Lock, the saved
// settings or a workflow may have changed between.
bool LockController::lockWatchdogConditionsHold() const {
    const auto& busy = context_.busyOwners();
    return isLockEnabledForCurrentSet() && !busy.isBusy(Busy::workflow) &&
           !busy.isBusy(Busy::plateProtocol) && state_.savedPreset.has_value();
}

// Gives a copy, so the caller's target stays the same if the saved settings are replaced later.
std::optional<CameraSettings> LockController::lockTarget() const {
    if (!state_.savedPreset) {
        return std::nullopt;
    }
    const auto& saved = *state_.savedPreset;
    return CameraSettings{
        .iso = saved.iso, .shutter = saved.shutter, .aperture = saved.aperture, .lens = saved.lens};
}

// Empty when the selected Set's workspace has no session; the restore then passes no document ID
// on.
std::optional<std::string> LockController::selectedSetDocumentID() const {
    const auto session = steps_.sessionDescriptor(steps_.selectedSetWorkspace());
    return session ? std::optional(session->sessionID) : std::nullopt;
}

// Keeps at most one retry pending: the earlier one is cancelled even when the conditions no longer
// allow a new one.
void LockController::scheduleLockWatchdogRetry() {
    cancelLockWatchdogRetry();
    if (!lockWatchdogConditionsHold()) {
        return;
    }
    TaskHandle task;
    // Kept before the timer is set, so a cancel can reach the callback, which holds its own handle
    // to the same task.
    lockWatchdogRetryTask_ = task;
    context_.after(lockWatchdogRetryDelay, [this, task] { runLockWatchdogRetry(task); });
}

void LockController::runLockWatchdogRetry(const TaskHandle& task) {
    // A cancelled retry leaves the member alone, as that may already hold the handle of a newer
    // one.
    if (task.isCancelled()) {
        return;
    }
    if (!lockWatchdogConditionsHold()) {
        lockWatchdogRetryTask_.reset();
        return;
    }
    // The retry never overlaps a read, an apply or a restore: it waits for them in short steps.
    if (camera_.state().isRefreshingLiveSettings || state_.isApplyingSettings ||
        context_.busyOwners().isApplyingToCamera()) {
        // Waits again under the same handle, so a cancel still works during the wait. A camera
        // busy for 0.1 seconds costs about four of these steps.
        context_.after(lockWatchdogBusyDelay, [this, task] { runLockWatchdogRetry(task); });
        return;
    }
    // Cleared before the refresh: a retry scheduled in the course of it would otherwise lose its
    // handle.
    lockWatchdogRetryTask_.reset();
    camera_.refreshLiveSettings();
}

// Returns true once a write has been started, not once the camera has taken it. A forced restore
// skips the mismatch test and the cooldown, but still needs the Lock on, a free camera and
// verified live values.
bool LockController::restoreLockTarget(bool force) {
    auto& busy = context_.busyOwners();
    if (!isLockEnabledForCurrentSet() || busy.isBusy(Busy::workflow) ||
        busy.isBusy(Busy::plateProtocol) || state_.isApplyingSettings ||
        busy.isApplyingToCamera()) {
        return false;
    }
    const auto target = lockTarget();
    const auto assignment = camera_.currentCameraAssignment();
    const auto& live = camera_.state().liveCamera;
    // In multi-session mode the assigned camera has to match the live one by the strict
    // comparison.
    const bool strict = settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi;
    const auto& displayed = camera_.displayedLiveCameraID();
    if (!target || !assignment || !live || !matches(*assignment, *live, strict) || !displayed) {
        return false;
    }
    const auto verified = camera_.verifiedLiveSettings(*displayed);
    if (!verified) {
        return false;
    }
    const CameraControlRequest whole{
        .iso = target->iso, .shutter = target->shutter, .aperture = target->aperture};
    auto request = lockCorrectionRequest(*verified, *target);
    // Forced with nothing to correct: ISO, shutter and aperture are all sent again as saved.
    if (force && request.requestedFields().empty()) {
        request = whole;
    }
    // Still empty after the step above means, when forced, that the saved settings hold none of
    // the three values, which is worth a message. Unforced, it means there is nothing to correct,
    // and the restore ends silently.
    if (request.requestedFields().empty()) {
        if (force) {
            context_.showStatus(std::string(noValidTargetMessage));
        }
        return false;
    }
    if (!force && !lockTargetMismatch(camera_.verifiedLiveValues(), *target)) {
        return false;
    }
    if (whole.requestedFields().empty()) {
        context_.showStatus(std::string(noValidTargetMessage));
        return false;
    }
    const auto now = context_.clock().now();
    // With the last apply less than lockApplyCooldown seconds ago, an unforced restore gives up
    // without a message and leaves the next try to a later call.
    if (!force &&
        std::chrono::duration<double>(now - lastAutoPilotApplyAt_).count() < lockApplyCooldown) {
        return false;
    }
    // From here the mark has to be given back on both ways out, the early return below and
    // finishLockRestore. Left standing, it would make a named preset load wait until its time
    // limit.
    busy.begin(Busy::lockApply);
    lastAutoPilotApplyAt_ = now;
    camera_.invalidateLiveRefresh();
    if (camera_.resetLiveStateWithoutSession()) {
        busy.end(Busy::lockApply);
        return false;
    }
    auto& bridge = camera_.cameraBridge();
    // The request and the document ID are copied in, so a change of Set during the write does not
    // redirect it.
    context_.runInBackground(
        [&bridge, request, documentID = selectedSetDocumentID()] {
            return bridge.applyCameraControl(request, std::nullopt, documentID,
                                             lockApplyVerificationAttempts,
                                             lockApplyVerificationDelay, lockApplySendTimeout);
        },
        [this](const CameraControlApplyResult& result) { finishLockRestore(result); });
    return true;
}

// The mark goes down before the refresh at the end is asked for, and the time is reset so that the
// cooldown does not hold back a correction which that read calls for. Both happen for a failed
// write too.
void LockController::finishLockRestore(const CameraControlApplyResult& result) {
    context_.busyOwners().end(Busy::lockApply);
    lastAutoPilotApplyAt_ = distantPast();
    if (result.failureReason) {
        context_.showFailure("Lock restore failed - " + *result.failureReason);
    } else {
        // A step of its own after the capture check: the check's verdict stays on the line.
        context_.showStatus("Lock correction sent - verifying", StatusKind::note);
    }
    // The next read verifies the written values and corrects again if needed.
    camera_.refreshLiveSettings();
}

}  // namespace lumora
