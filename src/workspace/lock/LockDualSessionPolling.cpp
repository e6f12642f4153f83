/*
 * Polls the cameras of the other workspaces in multi-session mode and corrects those whose
 * selected Set is locked. A tick goes through pollDualSessionLocks, which picks the due workspaces
 * and snapshots what each poll needs; startDualSessionPoll then reads, and if needed writes, in
 * the background, and finishDualSessionLockCorrection takes the answer back into the controller.
 * The in-progress slots keep two polls of one workspace from overlapping, and the last-poll times
 * set the pace. The snapshot is compared with the present session and camera before an answer is
 * used.
 */
#include <utility>

#include "camera/values/CameraSettingValues.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "platform/Clock.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/lock/LockController.h"

namespace lumora {

namespace {

using Busy = WorkspaceBusyOwners::Activity;

// What one poll of a workspace found: the values read before any write, and the write.
struct DualSessionPollAnswer {
    // Empty when the read gave nothing; no write is tried then.
    std::optional<CameraSettings> values;
    // Empty when nothing was sent: the read failed, there was no target, or the values needed no
    // correction.
    std::optional<CameraControlApplyResult> result;
};

}  // namespace

// The strip's own workspace is never due here. The others need a camera, a session and no poll
// under way, and then enough time since their last one.
bool LockController::dualSessionPollDue(int workspace, Date now) const {
    const int set = steps_.selectedSetSlotForWorkspace(workspace);
    if (workspace == steps_.workspaceNumber() || !camera_.state().assignments.contains(workspace) ||
        !steps_.sessionDescriptor(workspace) ||
        state_.multiSessionLockApplyInProgressSlots.contains(workspace)) {
        return false;
    }
    // A workspace without an entry counts as polled in the distant past, so its first poll is due
    // at once.
    const auto last = multiSessionLastPollAtBySlot_.find(workspace);
    const Date since = last == multiSessionLastPollAtBySlot_.end() ? distantPast() : last->second;
    // The pace follows the Lock of the Set selected in that workspace, not of the Set selected on
    // this strip.
    const double interval = settings_.read().lockedSetSlots.contains(set)
                                ? lockedAutomaticPollInterval
                                : multiSessionUnlockedPollInterval;
    return std::chrono::duration<double>(now - since).count() >= interval;
}

// pollDualSessionLocks raises the mark and finishDualSessionLockCorrection takes it down. Both
// steps may be repeated without harm, as the slots form a set.
void LockController::setWorkspaceApplyInProgress(int workspace, bool inProgress) {
    auto& slots = state_.multiSessionLockApplyInProgressSlots;
    if (inProgress) {
        slots.insert(workspace);
    } else {
        slots.erase(workspace);
    }
}

// Does nothing while a workflow, a capture mode command, a plate protocol, a Set recall or an
// apply is running. A skipped tick leaves the last-poll times alone, so a workspace that was due
// stays due for the next tick.
void LockController::pollDualSessionLocks() {
    const auto& busy = context_.busyOwners();
    if (settings_.read().sessionWorkflowMode != SessionWorkflowMode::multi ||
        busy.isBusy(Busy::workflow) || busy.isBusy(Busy::captureModeCommand) ||
        busy.isBusy(Busy::plateProtocol) || busy.isBusy(Busy::setRecall) ||
        state_.isApplyingSettings) {
        return;
    }
    // One time serves both the due test and the stamp, so the workspaces started in this tick are
    // measured from the same moment.
    const auto now = context_.clock().now();
    std::vector<int> due;
    for (int workspace : {1, 2}) {
        if (dualSessionPollDue(workspace, now)) {
            due.push_back(workspace);
        }
    }
    for (int workspace : due) {
        const auto& assignments = camera_.state().assignments;
        const auto assignment = assignments.find(workspace);
        const auto session = steps_.sessionDescriptor(workspace);
        if (assignment == assignments.end() || !session) {
            continue;
        }
        const int set = steps_.selectedSetSlotForWorkspace(workspace);
        // A copy of what the poll started with. The finish step compares it with the state of that
        // later moment, so it must not refer to the live assignments.
        DualSessionPoll poll{.workspace = workspace,
                             .assignment = assignment->second,
                             .session = *session,
                             .sessionIdentity = steps_.assignedSessionIdentity(workspace)};
        // Marked before the background work starts, so that a tick arriving during a slow read
        // finds the workspace taken.
        setWorkspaceApplyInProgress(workspace, true);
        // The interval runs from start to start. A poll that outlasts it is followed by the next
        // one on the first tick after it ends.
        multiSessionLastPollAtBySlot_[workspace] = now;
        // For an unlocked Set the target stays empty, which makes the poll a plain read.
        if (settings_.read().lockedSetSlots.contains(set)) {
            // Saved settings are keyed by camera and Set: camera "A" with Set 3 is looked up as
            // "A__slot3".
            const auto saved =
                presets_.find(assignment->second.cameraID + "__slot" + std::to_string(set));
            // A Set's settings saved in another session are read against, never written.
            if (saved != presets_.end() && isPresetInCurrentSession(saved->second)) {
                poll.target = CameraSettings{.iso = saved->second.iso,
                                             .shutter = saved->second.shutter,
                                             .aperture = saved->second.aperture,
                                             .lens = saved->second.lens};
            }
        }
        startDualSessionPoll(std::move(poll));
    }
}

void LockController::startDualSessionPoll(DualSessionPoll poll) {
    auto& bridge = camera_.cameraBridge();
    // Taken before the poll moves into the result step: the order in which the two arguments
    // are built is up to the compiler.
    auto documentID = poll.session.sessionID;
    auto target = poll.target;
    // The background step works on the bridge and on its own copies and leaves the controller's
    // state alone; changes to that state wait for the result step.
    context_.runInBackground(
        [&bridge, documentID = std::move(documentID), target = std::move(target)] {
            DualSessionPollAnswer answer;
            answer.values = bridge.captureOneService().cameraReads().readCameraSettings(
                documentID, CameraSettingsReadMode::fastPolling);
            // Either one missing ends the poll here, with whatever was read still handed back.
            if (!answer.values || !target) {
                return answer;
            }
            const auto request = lockCorrectionRequest(*answer.values, *target);
            // An empty request means the camera already agrees with the target, so no command is
            // sent.
            if (request.requestedFields().empty()) {
                return answer;
            }
            answer.result = bridge.applyCameraControl(
                request, std::nullopt, documentID, lockApplyVerificationAttempts,
                lockApplyVerificationDelay, lockApplySendTimeout);
            return answer;
        },
        [this, poll = std::move(poll)](const DualSessionPollAnswer& answer) {
            finishDualSessionLockCorrection(poll, answer.values, answer.result);
        });
}

// Ends a poll in a fixed order: free the workspace, drop an outdated answer, cache what was read,
// then report a correction if one was sent.
void LockController::finishDualSessionLockCorrection(
    const DualSessionPoll& poll, const std::optional<CameraSettings>& values,
    const std::optional<CameraControlApplyResult>& result) {
    // Comes before the early returns below; a mark left standing would keep the workspace from
    // ever being due again.
    setWorkspaceApplyInProgress(poll.workspace, false);
    // The workspace was given another session or another camera while the poll ran.
    if (!poll.sessionIdentity ||
        steps_.assignedSessionIdentity(poll.workspace) != poll.sessionIdentity) {
        return;
    }
    const auto& assignments = camera_.state().assignments;
    const auto current = assignments.find(poll.workspace);
    // The same session may have been given a different camera, so the assignment is compared as
    // well as the session identity.
    if (current == assignments.end() || !(current->second == poll.assignment)) {
        return;
    }
    // These values were read before the correction, so the cache holds the uncorrected ones until
    // the next poll reads again.
    if (values) {
        camera_.cacheLiveSettings(poll.assignment.cameraID, *values);
    }
    if (!result) {
        return;
    }
    // Corrected: read the camera again on the next tick.
    multiSessionLastPollAtBySlot_[poll.workspace] = distantPast();
    const auto session = std::to_string(poll.workspace);
    // The poll time was reset for both outcomes, so a failed correction is also followed by a
    // fresh read, which can lead to another try.
    if (result->failureReason) {
        context_.showFailure("Lock restore failed for Session " + session);
    } else {
        context_.showStatus("Lock correction sent for Session " + session + " - verifying",
                            StatusKind::note);
    }
}

}  // namespace lumora
