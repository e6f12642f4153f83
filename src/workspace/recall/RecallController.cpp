/*
 * Brings the selected Set's saved camera values, style, guides and overlay back into Capture One
 * through background calls that follow one another, and clears the workspace's saved settings. A
 * request fills one pending slot; runRecallQueue takes it, recallSet copies the saved state and
 * waits for Capture One, and recallApply, recallAdjustments and recallFinish then hand one
 * RecallRun along through callbacks. A run has to end by calling its finished callback, which
 * posts the queue again. Once beginApplyPhase has run, endApplyPhase must come before that, or
 * Capture One stays claimed.
 */
#include "workspace/recall/RecallController.h"

#include <utility>

#include "camerabridge/CameraRequestWithReadBack.h"
#include "captureone/CaptureOneService.h"
#include "captureone/adjust/CaptureOneStyles.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "platform/Clock.h"
#include "storage/OrvoStorage.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/lock/LockController.h"
#include "workspace/polling/PollingController.h"
#include "workspace/recall/RecallBridgeSteps.h"

namespace lumora {

namespace {

using Busy = WorkspaceBusyOwners::Activity;

}  // namespace

// Apply All builds its values here too, so a change to these fields reaches both.
CameraSettings RecallController::savedCameraValues(const SavedPreset& saved) {
    return CameraSettings{
        .iso = saved.iso, .shutter = saved.shutter, .aperture = saved.aperture, .lens = saved.lens};
}

// What one recall holds while it runs; copies of the Set's saved state taken when it started.
struct RecallController::RecallRun {
    int slot = 0;
    // The session found at the start; later checks compare the Set's present session with it.
    std::string sessionID;
    double deadline = 0;
    std::optional<CameraSettings> savedValues;
    std::optional<SavedStyleReference> style;
    std::optional<SavedGuidesReference> guides;
    std::optional<SavedOverlayReference> overlay;
    std::optional<std::string> cameraID;
    // Compared again after the camera write: a different assignment by then ends the recall.
    std::optional<CameraAssignment> assignmentBefore;
    // Filled in single session mode only; otherwise the camera write names no camera.
    std::optional<std::string> cameraIdentifier;
    // Collected in step order, so a camera warning stands before those of the adjustments.
    std::vector<std::string> warnings;
    TaskHandle task;
    // Called as the last act of a run; without it the queue would never take its next turn or
    // release its waiters.
    std::function<void()> finished;
};

RecallController::RecallController(const WorkspaceContext& context,
                                   CaptureOneService& captureOneService,
                                   CaptureOneGuideService guideService,
                                   CaptureOneOverlayService overlayService, OrvoStorage& storage,
                                   CameraController& camera, LockController& lock,
                                   PollingController& polling, SettingsAccess settings,
                                   RecallSteps steps)
    : context_(context),
      captureOneService_(captureOneService),
      guideService_(guideService),
      overlayService_(overlayService),
      storage_(storage),
      camera_(camera),
      lock_(lock),
      polling_(polling),
      settings_(std::move(settings)),
      steps_(std::move(steps)) {}

void RecallController::clearSetRecallWarning() {
    state_.setRecallWarning.reset();
    context_.announceChange();
}

// With Set 2 being recalled, requests for 3 and then 5 leave only 5 pending: Set 2 gives way at
// its next check and 3 is never started.
void RecallController::requestSetRecall(int slot) {
    // A newer request replaces one not yet taken; it is never queued behind it.
    pendingSetRecallSlot_ = slot;
    context_.publish(state_, &RecallState::setRecallWarning, std::optional<std::string>{});
    if (setRecallTask_) {
        return;
    }
    // Set before the post, so a second request arriving before the queue runs finds it and posts
    // no second queue.
    setRecallTask_ = TaskHandle();
    context_.post([this] { runRecallQueue(); });
}

// Waits for the whole queue to run dry, not just for the recall under way; with no queue, done
// runs before this returns.
void RecallController::whenSetRecallFinished(std::function<void()> done) {
    if (!setRecallTask_) {
        done();
        return;
    }
    setRecallFinishedWaiters_.push_back(std::move(done));
}

void RecallController::runRecallQueue() {
    if (!pendingSetRecallSlot_ || !setRecallTask_ || setRecallTask_->isCancelled()) {
        // Emptied before the waiters run, so a waiter that requests a recall starts a new queue.
        setRecallTask_.reset();
        camera_.refreshLiveSettings();
        // The list is moved out first: a waiter may register another one, which must not grow the
        // vector being walked.
        auto waiters = std::exchange(setRecallFinishedWaiters_, {});
        for (auto& done : waiters) {
            done();
        }
        return;
    }
    const int slot = *pendingSetRecallSlot_;
    // Has to be empty before the recall starts, since isSetRecallCurrent takes a pending slot as a
    // newer request and would end this one.
    pendingSetRecallSlot_.reset();
    recallSet(slot, [this] { context_.post([this] { runRecallQueue(); }); });
}

// A pending request counts as newer even for the same slot: asking for Set 3 while Set 3 is
// recalled ends that run and starts it afresh. A session that was closed or exchanged also makes
// this false.
bool RecallController::isSetRecallCurrent(int slot, const std::string& sessionID) const {
    if (steps_.selectedSetSlot() != slot || pendingSetRecallSlot_) {
        return false;
    }
    const int workspace = steps_.selectedSetWorkspace();
    const auto session = steps_.sessionDescriptor(workspace);
    return session && session->sessionID == sessionID;
}

void RecallController::recallSet(int slot, std::function<void()> finished) {
    // The saved state read below belongs to the selected Set, so a slot that is no longer selected
    // must not get past here.
    if (steps_.selectedSetSlot() != slot) {
        return finished();
    }
    auto run = std::make_shared<RecallRun>();
    run->slot = slot;
    // runRecallQueue has checked that the handle exists; calling recallSet from elsewhere would
    // need the same check.
    run->task = *setRecallTask_;
    run->finished = std::move(finished);
    if (lock_.state().savedPreset) {
        run->savedValues = savedCameraValues(*lock_.state().savedPreset);
    }
    const auto& adjust = steps_.captureOneAdjustState();
    if (const auto* entry = adjust.styles.selectedEntry()) {
        run->style = entry->value;
    }
    if (const auto* entry = adjust.guides.selectedEntry()) {
        run->guides = entry->value;
    }
    if (const auto* entry = adjust.overlays.selectedEntry()) {
        run->overlay = entry->value;
    }
    // A Set with nothing saved ends quietly, before a session is asked for.
    if (!run->savedValues && !run->style && !run->guides && !run->overlay) {
        return run->finished();
    }
    const int workspace = steps_.selectedSetWorkspace();
    const auto session = steps_.sessionDescriptor(workspace);
    if (!session) {
        return recallReport(run, "Open the assigned Capture One session to recall this set.");
    }
    run->sessionID = session->sessionID;
    waitForCaptureOne(
        context_.clock().uptime() + captureOneBusyLimit,
        [this, run] {
            return isSetRecallCurrent(run->slot, run->sessionID) && !run->task.isCancelled();
        },
        [this, run](CaptureOneWait outcome) {
            switch (outcome) {
                case CaptureOneWait::unwanted:
                    // Ends without a message, as the user has moved on or the session has changed.
                    return run->finished();
                case CaptureOneWait::busy:
                    return recallReport(run, "Capture One is busy. Select the set again to retry.");
                case CaptureOneWait::free:
                    break;
            }
            // A capture mode is asked about separately from the claim, so a free Capture One is
            // not enough. Nothing has been claimed yet, which is why recallReport can end the run.
            if (context_.busyOwners().isCaptureModeBusy()) {
                return recallReport(run, "Stop the capture mode, then select the set again.");
            }
            recallApply(run);
        });
}

// Looks again at intervals instead of blocking. The order of the tests decides ties: an unwanted
// wait ends as unwanted even when Capture One is free, and a claim found released at or after the
// deadline still gives free, not busy. The first look happens at once, so `then` may run before
// this returns.
void RecallController::waitForCaptureOne(double deadline, std::function<bool()> wanted,
                                         std::function<void(CaptureOneWait)> then) {
    const bool busy = context_.busyOwners().isCaptureOneClaimed();
    if (!wanted()) {
        return then(CaptureOneWait::unwanted);
    }
    if (!busy) {
        return then(CaptureOneWait::free);
    }
    if (context_.clock().uptime() >= deadline) {
        return then(CaptureOneWait::busy);
    }
    context_.after(captureOneBusyStep,
                   [this, deadline, wanted = std::move(wanted), then = std::move(then)] {
                       waitForCaptureOne(deadline, wanted, then);
                   });
}

// Apply All uses this pair as well and remembers in its run whether it holds the claim. The claim
// and the Lock's applying mark last across the background calls, until endApplyPhase.
void RecallController::beginApplyPhase() {
    context_.busyOwners().begin(Busy::setRecall);
    lock_.setApplyingSettings(true);
    camera_.invalidateLiveRefresh();
    lock_.cancelLockWatchdogRetry();
}

void RecallController::endApplyPhase() {
    context_.busyOwners().end(Busy::setRecall);
    lock_.setApplyingSettings(false);
}

void RecallController::recallApply(std::shared_ptr<RecallRun> run) {
    beginApplyPhase();
    lock_.resetLockCaptureVerification();
    context_.showStatus("Recalling " + steps_.setSlotLabel(run->slot) + "...");

    // The ID only labels the values published to the strip; the camera to write to is chosen by
    // cameraIdentifier.
    run->cameraID = camera_.currentCameraID();
    if (!run->cameraID) {
        run->cameraID = camera_.displayedLiveCameraID();
    }
    run->assignmentBefore = camera_.currentCameraAssignment();
    if (settings_.read().sessionWorkflowMode == SessionWorkflowMode::single) {
        run->cameraIdentifier = camera_.captureOneIdentifierForCurrentCamera();
    }

    const auto request =
        run->savedValues ? CameraControlRequest::from(*run->savedValues) : CameraControlRequest{};
    // Saved values can still yield a request without fields. The camera is then skipped without a
    // warning and the adjustments go ahead.
    if (!run->savedValues || request.requestedFields().empty()) {
        return recallAdjustments(run, 0);
    }
    // A missing camera costs only the camera values: the warning is kept and the adjustments still
    // run. Apply All refuses the whole run in this case.
    const auto status = camera_.currentCameraStatus();
    if (status != CameraSlotStatus::active && status != CameraSlotStatus::standby) {
        run->warnings.emplace_back("Camera settings not applied. Connect the assigned camera.");
        return recallAdjustments(run, 0);
    }
    auto& service = captureOneService_;
    auto& clock = context_.clock();
    context_.runInBackground(
        [&service, &clock, documentID = run->sessionID, request,
         identifier = run->cameraIdentifier] {
            return applyCameraRequestWithReadBack(service, clock, documentID, request, identifier);
        },
        [this, run](CameraRequestReadBack outcome) {
            // The request has already been sent by now, so aborting does not take it back; it
            // keeps the result off the strip and leaves out the adjustments.
            if (!isSetRecallCurrent(run->slot, run->sessionID) ||
                camera_.currentCameraAssignment() != run->assignmentBefore) {
                return recallAbort(run);
            }
            // Verified values and a failure text are handled independently, so one outcome can
            // both update the strip and add a warning.
            if (outcome.result.verifiedSettings) {
                camera_.publishLiveSettings(*outcome.result.verifiedSettings, run->cameraID,
                                            CameraSettingsReadMode::fastPolling);
            }
            if (auto failure = outcome.result.applyFailureMessage(outcome.before)) {
                run->warnings.push_back(*failure);
            }
            recallAdjustments(run, 0);
        });
}

// Steps with nothing saved are passed over. With only an overlay saved, step 0 moves on to 2, the
// overlay is applied, and the call with step 3 finishes the recall.
void RecallController::recallAdjustments(std::shared_ptr<RecallRun> run, int step) {
    // Style, guides, overlay in this order; a failing step does not stop the later ones.
    while (step < 3 && !((step == 0 && run->style) || (step == 1 && run->guides) ||
                         (step == 2 && run->overlay))) {
        ++step;
    }
    if (step >= 3) {
        return recallFinish(run);
    }
    // Asked again before each step, so selecting another Set stops the recall between two bridge
    // calls; a call already running is left to end.
    if (!isSetRecallCurrent(run->slot, run->sessionID)) {
        return recallAbort(run);
    }
    auto& service = captureOneService_;
    auto work = [&service, guideService = guideService_, overlayService = overlayService_, run,
                 step]() -> std::optional<std::string> {
        switch (step) {
            case 0:
                return recallStyleStep(service, *run->style, run->sessionID);
            case 1:
                return recallGuidesStep(guideService, run->sessionID, *run->guides);
            default:
                return recallOverlayStep(overlayService, run->sessionID, *run->overlay);
        }
    };
    context_.runInBackground(std::move(work),
                             [this, run, step](std::optional<std::string> failure) {
                                 if (failure) {
                                     run->warnings.push_back(*failure);
                                 }
                                 recallAdjustments(run, step + 1);
                             });
}

void RecallController::recallFinish(std::shared_ptr<RecallRun> run) {
    // The last step may have taken a while, and a verdict about a Set no longer selected would
    // mislead.
    if (!isSetRecallCurrent(run->slot, run->sessionID)) {
        return recallAbort(run);
    }
    // The recall's verdict: it went well or it did not, whatever a Set's label says.
    if (run->warnings.empty()) {
        context_.showStatus("Applied " + steps_.setSlotLabel(run->slot), StatusKind::confirmation);
    } else {
        // Only the first warning is shown: if the style and the overlay both failed, the text is
        // the style's.
        context_.showFailure(run->warnings.front());
        context_.publish(state_, &RecallState::setRecallWarning,
                         std::optional<std::string>(run->warnings.front()));
    }
    endApplyPhase();
    run->finished();
}

// For runs past beginApplyPhase that are no longer current. It shows no verdict, since the
// selection, session or camera assignment it would speak of has changed.
void RecallController::recallAbort(const std::shared_ptr<RecallRun>& run) {
    endApplyPhase();
    run->finished();
}

// For runs that end before beginApplyPhase: it releases no claim, so a later caller would leave
// Capture One claimed.
void RecallController::recallReport(const std::shared_ptr<RecallRun>& run,
                                    const std::string& text) {
    context_.showFailure(text);
    context_.publish(state_, &RecallState::setRecallWarning, std::optional<std::string>(text));
    run->finished();
}

void RecallController::clearCurrentSettings() {
    // Clearing touches every record: where the disk takes no file, none is cleared rather than
    // some, and the strip keeps showing what is saved.
    if (const auto problem = storage_.rootWriteProblem()) {
        context_.showFailure("Couldn't clear current Lumora settings: " +
                             storageWriteReason(*problem));
        return;
    }
    // The disk filling on the way: every file goes back as it was, and the strip with it.
    const auto failure = steps_.runAsOneEdit(KeptRootEdit::clearingSettings, [&] {
        lock_.clearSavedSettings();
        camera_.replaceAssignments({});
        // Follows replaceAssignments because it writes the assignments the camera controller holds
        // at this moment.
        storage_.saveCameraAssignments(camera_.state().assignments);
        steps_.resetWorkspaceRecords();
    });
    // Returning here keeps the live display and the polling untouched when the edit failed.
    if (failure) {
        context_.showFailure("Couldn't clear current Lumora settings: " +
                             storageWriteReason(failure->problem));
        return;
    }
    polling_.startPolling();

    // From here on the strip is brought in line with the cleared records, so these calls must come
    // after the edit.
    lock_.refreshSavedPreset();
    camera_.clearLiveCameraAndSettings();

    steps_.refreshSessionFolders();
    camera_.checkCamera();
    camera_.refreshLiveSettings();
    context_.showStatus("Cleared current Lumora settings");
}

// Sets the warning alone; recallReport also puts its text in the status line.
void RecallController::showSetRecallWarning(const std::string& text) {
    context_.publish(state_, &RecallState::setRecallWarning, std::optional<std::string>(text));
}

}  // namespace lumora
