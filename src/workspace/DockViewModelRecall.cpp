/*
 * Writes a selected Set's saved camera values, style, guides and overlay back into Capture One,
 * one recall at a time. A request leaves its slot in pendingSetRecallSlot_, and runRecallQueue
 * takes it from there and carries the run's state through the later stages in a shared RecallRun.
 * The run waits while Capture One is claimed, claims it, writes the camera values and then the
 * adjustments, with the blocking calls made in the background and their results taken in by the
 * view model. Between stages it checks that it is still wanted. Each ending calls the run's
 * finished callback, which starts the next round of the queue.
 */
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/documents/CaptureOneFastDocuments.h"
#include "captureone/runner/BridgeContext.h"
#include "model/TrimmedText.h"
#include "platform/Clock.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

namespace {

// A recall waits this long in total for another strip's apply to end, in these steps.
constexpr double recallBusyLimit = 5.0;
// 5.0 / 0.035 comes to about 143 looks at the claim before a recall gives up.
constexpr double recallBusyStep = 0.035;

}  // namespace

// What one recall holds while it runs; copies of the Set's saved state taken when it started.
struct DockViewModel::RecallRun {
    int slot = 0;
    std::string sessionID;
    // An uptime value, not a duration: a run that starts waiting at uptime 100 gives up from 105
    // on.
    double deadline = 0;
    std::optional<CameraSettings> savedValues;
    std::optional<SavedStyleReference> style;
    std::optional<SavedGuidesReference> guides;
    std::optional<SavedOverlayReference> overlay;
    std::optional<std::string> cameraID;
    // Compared again after the camera write; if the assignment changed meanwhile, the result is
    // dropped.
    std::optional<CameraAssignment> assignmentBefore;
    // Filled in single session mode; otherwise the write script gets no identifier.
    std::optional<std::string> cameraIdentifier;
    // Gathered in step order, camera first; recallFinish shows the first one.
    std::vector<std::string> warnings;
    TaskHandle task;
    // Must be called once at the end of the run. Without it setRecallTask_ stays set, and later
    // requests would leave their slot behind with nothing to take it.
    std::function<void()> finished;
};

void DockViewModel::requestSetRecall(int slot) {
    // A newer request replaces one not yet taken; it is never queued behind it.
    pendingSetRecallSlot_ = slot;
    publish(&DockViewModelState::setRecallWarning, std::optional<std::string>{});
    if (setRecallTask_) {
        return;
    }
    // Set before the posted call runs, so a second request arriving in between replaces the slot
    // and does not start a second queue.
    setRecallTask_ = TaskHandle();
    post([](DockViewModel& self) { self.runRecallQueue(); });
}

// Runs one recall per call and is posted again by that recall's end. With no slot left, or the
// task cancelled, it closes the queue and refreshes the live settings.
void DockViewModel::runRecallQueue() {
    if (!pendingSetRecallSlot_ || !setRecallTask_ || setRecallTask_->isCancelled()) {
        setRecallTask_.reset();
        camera_.refreshLiveSettings();
        return;
    }
    const int slot = *pendingSetRecallSlot_;
    // Cleared before the recall starts: isSetRecallCurrent takes a pending slot as a newer
    // request, and the run would otherwise give itself up.
    pendingSetRecallSlot_.reset();
    recallSet(slot, [weak = weakSelf(), this] {
        if (weak.lock()) {
            post([](DockViewModel& self) { self.runRecallQueue(); });
        }
    });
}

// A pending slot ends the running recall even when it names the same Set. If Set 3 is being
// recalled and 4 and then 5 are requested, 3 stops at its next check, 4 is overwritten, and 5 runs
// next.
bool DockViewModel::isSetRecallCurrent(int slot, const std::string& sessionID) const {
    if (selectedSetSlot() != slot || pendingSetRecallSlot_) {
        return false;
    }
    const int workspace = selectedSetWorkspace();
    const auto session = sessionDescriptor(workspace);
    return session && session->sessionID == sessionID;
}

// Expects setRecallTask_ to be set, as runRecallQueue has checked. A Set that is no longer
// selected ends quietly, since the state read below belongs to the selected Set.
void DockViewModel::recallSet(int slot, std::function<void()> finished) {
    if (selectedSetSlot() != slot) {
        return finished();
    }
    auto run = std::make_shared<RecallRun>();
    run->slot = slot;
    run->task = *setRecallTask_;
    run->finished = std::move(finished);
    if (lock_.state().savedPreset) {
        run->savedValues = detail::savedCameraValues(*lock_.state().savedPreset);
    }
    const auto& adjust = state_.captureOneAdjustState;
    if (const auto* entry = adjust.styles.selectedEntry()) {
        run->style = entry->value;
    }
    if (const auto* entry = adjust.guides.selectedEntry()) {
        run->guides = entry->value;
    }
    if (const auto* entry = adjust.overlays.selectedEntry()) {
        run->overlay = entry->value;
    }
    // Tested before the session, so a Set with nothing saved does not ask the user to open one.
    if (!run->savedValues && !run->style && !run->guides && !run->overlay) {
        return run->finished();
    }
    const int workspace = selectedSetWorkspace();
    const auto session = sessionDescriptor(workspace);
    if (!session) {
        return recallReport(run, "Open the assigned Capture One session to recall this set.");
    }
    run->sessionID = session->sessionID;
    run->deadline = clock_.uptime() + recallBusyLimit;
    recallWait(run);
}

// Nothing is claimed yet at this stage, so its exits have nothing to release. A replaced or
// cancelled run is tested first and leaves without a warning; a busy capture mode is reported at
// once instead of waited for.
void DockViewModel::recallWait(std::shared_ptr<RecallRun> run) {
    const bool busy = busyOwners_.isCaptureOneClaimed();
    if (!isSetRecallCurrent(run->slot, run->sessionID) || run->task.isCancelled()) {
        return run->finished();
    }
    if (busy) {
        if (clock_.uptime() < run->deadline) {
            after(recallBusyStep, [run](DockViewModel& self) { self.recallWait(run); });
            return;
        }
        return recallReport(run, "Capture One is busy. Select the set again to retry.");
    }
    if (busyOwners_.isCaptureModeBusy()) {
        return recallReport(run, "Stop the capture mode, then select the set again.");
    }
    recallApply(run);
}

// From here on the run holds the setRecall claim and the applying flag, so it must end in
// recallFinish or recallAbort, which give both back.
void DockViewModel::recallApply(std::shared_ptr<RecallRun> run) {
    busyOwners_.begin(Busy::setRecall);
    lock_.setApplyingSettings(true);
    camera_.invalidateLiveRefresh();
    lock_.cancelLockWatchdogRetry();
    lock_.resetLockCaptureVerification();
    publish(&DockViewModelState::statusMessage, "Recalling " + setSlotLabel(run->slot) + "...");

    run->cameraID = camera_.currentCameraID();
    if (!run->cameraID) {
        run->cameraID = camera_.displayedLiveCameraID();
    }
    run->assignmentBefore = camera_.currentCameraAssignment();
    if (state_.orvoSettings.sessionWorkflowMode == SessionWorkflowMode::single) {
        run->cameraIdentifier = camera_.captureOneIdentifierForCurrentCamera();
    }

    const auto request =
        run->savedValues ? CameraControlRequest::from(*run->savedValues) : CameraControlRequest{};
    if (!run->savedValues || request.requestedFields().empty()) {
        return recallAdjustments(run, 0);
    }
    // A camera that is neither active nor standby costs the recall its camera values, not the
    // style, guides and overlay.
    const auto status = camera_.currentCameraStatus();
    if (status != CameraSlotStatus::active && status != CameraSlotStatus::standby) {
        run->warnings.emplace_back("Camera settings not applied. Connect the assigned camera.");
        return recallAdjustments(run, 0);
    }
    auto& service = captureOneService_;
    auto& clock = clock_;
    // The background part gets copies of the request and identifiers and no view model; state is
    // touched in the second function, through self.
    runInBackground(
        [&service, &clock, documentID = run->sessionID, request,
         identifier = run->cameraIdentifier] {
            return recallCameraStep(service, clock, documentID, request, identifier);
        },
        [run](DockViewModel& self, RecallCameraOutcome outcome) {
            // Checked before publishing, so values read for an earlier Set, session or camera
            // assignment do not reach the strip.
            if (!self.isSetRecallCurrent(run->slot, run->sessionID) ||
                self.camera_.currentCameraAssignment() != run->assignmentBefore) {
                return self.recallAbort(run);
            }
            if (outcome.result.verifiedSettings) {
                self.camera_.publishLiveSettings(*outcome.result.verifiedSettings, run->cameraID,
                                                 CameraSettingsReadMode::fastPolling);
            }
            if (auto failure = outcome.result.applyFailureMessage(outcome.before)) {
                run->warnings.push_back(*failure);
            }
            self.recallAdjustments(run, 0);
        });
}

// Handles one adjustment per call and comes back with the next step. With guides and overlay saved
// but no style, step 0 moves on to 1, the callback passes 2, and then 3 finishes. A newer request
// takes effect between steps; a step already running is completed.
void DockViewModel::recallAdjustments(std::shared_ptr<RecallRun> run, int step) {
    // Style, guides, overlay in this order; a failing step does not stop the later ones.
    while (step < 3 && !((step == 0 && run->style) || (step == 1 && run->guides) ||
                         (step == 2 && run->overlay))) {
        ++step;
    }
    if (step >= 3) {
        return recallFinish(run);
    }
    if (!isSetRecallCurrent(run->slot, run->sessionID)) {
        return recallAbort(run);
    }
    auto& service = captureOneService_;
    auto work = [&service, run, step]() -> std::optional<std::string> {
        switch (step) {
            case 0:
                return recallStyleStep(service, *run->style, run->sessionID);
            case 1:
                return recallGuidesStep(service, run->sessionID, *run->guides);
            default:
                return recallOverlayStep(service, run->sessionID, *run->overlay);
        }
    };
    runInBackground(std::move(work),
                    [run, step](DockViewModel& self, std::optional<std::string> failure) {
                        if (failure) {
                            run->warnings.push_back(*failure);
                        }
                        self.recallAdjustments(run, step + 1);
                    });
}

void DockViewModel::recallFinish(std::shared_ptr<RecallRun> run) {
    if (!isSetRecallCurrent(run->slot, run->sessionID)) {
        return recallAbort(run);
    }
    if (run->warnings.empty()) {
        publish(&DockViewModelState::statusMessage, "Applied " + setSlotLabel(run->slot));
    } else {
        publish(&DockViewModelState::statusMessage, run->warnings.front());
        publish(&DockViewModelState::setRecallWarning,
                std::optional<std::string>(run->warnings.front()));
    }
    busyOwners_.end(Busy::setRecall);
    lock_.setApplyingSettings(false);
    run->finished();
}

// Releases what recallApply took and publishes nothing; warnings gathered so far are dropped with
// the run.
void DockViewModel::recallAbort(const std::shared_ptr<RecallRun>& run) {
    busyOwners_.end(Busy::setRecall);
    lock_.setApplyingSettings(false);
    run->finished();
}

// For endings before recallApply: it releases neither the claim nor the applying flag.
void DockViewModel::recallReport(const std::shared_ptr<RecallRun>& run, const std::string& text) {
    publish(&DockViewModelState::statusMessage, text);
    publish(&DockViewModelState::setRecallWarning, std::optional<std::string>(text));
    run->finished();
}

// Blocks while it writes and reads back, so it runs in the background and works from its arguments
// alone. Problems are returned in the outcome, with the fields that did not take.
RecallCameraOutcome DockViewModel::recallCameraStep(
    CaptureOneService& service, platform::Clock& clock, const std::string& documentID,
    const CameraControlRequest& request, const std::optional<std::string>& cameraIdentifier) {
    constexpr double writeTimeout = 4.5;
    constexpr double writePacing = 0.1;
    constexpr int extraReads = 3;
    constexpr double readDelay = 0.08;

    RecallCameraOutcome outcome;
    outcome.result.request = request;
    outcome.before =
        service.cameraReads().readCameraSettings(documentID, CameraSettingsReadMode::fastPolling);
    const auto fields = request.requestedFields();
    if (fields.empty()) {
        outcome.result.verifiedSettings = service.cameraReads().readCameraSettings(
            documentID, CameraSettingsReadMode::fastPolling);
        return outcome;
    }
    const auto application = service.context().runningCaptureOneApplication();
    if (!application || !application->bundleIdentifier || application->bundleIdentifier->empty()) {
        outcome.result.mismatchedFields = fields;
        outcome.result.failureReason = "Capture One is not running";
        return outcome;
    }
    const auto script = service.cameraWrites().cameraSettingsWriteScript(
        request, *application->bundleIdentifier, cameraIdentifier, documentID, true);
    const auto reply = service.context().runAppleScript(script, writeTimeout, writePacing);
    std::optional<std::string> failure;
    // No reply and a reply that trims to nothing count alike as no response.
    const auto trimmed = reply ? trimmedNonEmpty(*reply) : std::nullopt;
    if (!trimmed) {
        failure = "Capture One did not respond";
    } else if (*trimmed == "OK") {
        service.fastDocuments().invalidateFastDocumentSnapshotCache();
    } else {
        failure = CaptureOneCameraWrites::cameraWriteFailureMessage(*trimmed);
    }
    // A field that Capture One refused is still worth a read-back: the others may have taken.
    if (failure && !failure->starts_with("Capture One failed to apply ")) {
        outcome.result.mismatchedFields = fields;
        outcome.result.failureReason = failure;
        return outcome;
    }
    auto readBack =
        service.cameraReads().readCameraSettings(documentID, CameraSettingsReadMode::fastPolling);
    auto mismatched = CaptureOneCameraWrites::mismatchedFields(request, readBack);
    // Up to four reads in all, the first at once and three more after 0.08 each, for values that
    // show up late. The loop ends as soon as no field differs.
    for (int attempt = 0; attempt < extraReads && !mismatched.empty(); ++attempt) {
        clock.sleepFor(readDelay);
        readBack = service.cameraReads().readCameraSettings(documentID,
                                                            CameraSettingsReadMode::fastPolling);
        mismatched = CaptureOneCameraWrites::mismatchedFields(request, readBack);
    }
    // The last values read, even where they differ from the request, so the strip shows what was
    // read back and not what was asked for.
    outcome.result.verifiedSettings = readBack;
    outcome.result.mismatchedFields = mismatched;
    // A refused field that reads back as requested leaves no failure. Otherwise Capture One's own
    // message comes before the general ones.
    if (!mismatched.empty()) {
        outcome.result.failureReason =
            failure    ? *failure
            : readBack ? std::string("Capture One readback did not match the requested settings")
                       : std::string(
                             "Capture One applied the request, but Lumora could not verify the new "
                             "values");
    }
    return outcome;
}

}  // namespace lumora
