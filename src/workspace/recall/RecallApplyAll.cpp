#include "camera/values/CameraControlRequest.h"
#include "captureone/CaptureOneService.h"
#include "captureone/adjust/CaptureOneStyles.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "platform/Clock.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/lock/LockController.h"
#include "workspace/polling/PollingController.h"
#include "workspace/recall/RecallBridgeSteps.h"
#include "workspace/recall/RecallController.h"

// Apply All: the selected Set's saved camera values and adjustments sent to Capture One at
// once. Every bridge call runs in the background, one after the other, under the same claim
// as a Set recall, so a slow or hung Capture One holds up the apply and never the strip.

namespace lumora {

// What one Apply All sends; copies taken when it starts.
struct RecallController::ApplyAllRun {
    std::optional<CameraSettings> values;
    std::optional<SavedStyleReference> style;
    std::optional<SavedGuidesReference> guides;
    std::optional<SavedOverlayReference> overlay;
    std::optional<std::vector<std::string>> exportRecipes;
    bool multi = false;
    std::optional<std::string> documentID;
    std::optional<std::string> cameraID;
    CameraControlRequest request;
    bool claimed = false;
};

void RecallController::applyCurrentSet() {
    if (applyAllRunning_) {
        return;
    }
    applyAllRunning_ = true;
    auto run = std::make_shared<ApplyAllRun>();
    waitForCaptureOne(
        context_.clock().uptime() + captureOneBusyLimit, [] { return true; },
        [this, run](CaptureOneWait outcome) {
            if (outcome == CaptureOneWait::free) {
                return applyAllStart(run);
            }
            applyAllEnd(run, "Capture One is busy. Apply again to retry.");
        });
}

void RecallController::applyAllStart(std::shared_ptr<ApplyAllRun> run) {
    if (context_.busyOwners().isBusy(WorkspaceBusyOwners::Activity::workflow)) {
        return applyAllEnd(run, std::nullopt);
    }
    if (const auto& saved = lock_.state().savedPreset) {
        run->values = savedCameraValues(*saved);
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
    if (const auto* entry = adjust.exports.selectedEntry()) {
        run->exportRecipes = entry->value.recipeNames;
    }
    const bool hasAdjustments = run->style || run->guides || run->overlay || run->exportRecipes;

    if (!hasAdjustments && !run->values) {
        return applyAllEnd(run, "No saved settings to apply");
    }
    if (run->values) {
        const auto status = camera_.currentCameraStatus();
        if (status != CameraSlotStatus::active && status != CameraSlotStatus::standby) {
            return applyAllEnd(run, "Connect the selected camera before applying");
        }
    }
    if (camera_.resetLiveStateWithoutSession()) {
        return applyAllEnd(run, std::nullopt);
    }
    run->multi = settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi;
    if (const auto session = steps_.sessionDescriptor(steps_.selectedSetWorkspace())) {
        run->documentID = session->sessionID;
    }
    beginApplyPhase();
    run->claimed = true;
    if (!hasAdjustments) {
        return applyAllCamera(run);
    }
    if (!run->documentID) {
        return applyAllEnd(run, "Assigned Capture One session is not open");
    }
    // The adjustments go to the session's document: it comes to the front first.
    auto& service = captureOneService_;
    context_.runInBackground(
        [&service, documentID = *run->documentID] {
            return service.documents().activateDocument(documentID);
        },
        [this, run](bool activated) {
            if (!activated) {
                return applyAllEnd(run, "Assigned Capture One session is not open");
            }
            applyAllCamera(run);
        });
}

void RecallController::applyAllCamera(std::shared_ptr<ApplyAllRun> run) {
    context_.showStatus(run->multi ? "Applying current session..." : "Applying current set...");
    if (!run->values) {
        return applyAllAdjustments(run, 0);
    }
    run->request = CameraControlRequest::from(*run->values);
    if (run->request.requestedFields().empty()) {
        return applyAllEnd(run, "No valid saved camera settings to apply");
    }
    if (lock_.isLockEnabledForCurrentSet()) {
        // An armed Lock would turn the camera back to its target: nothing is applied while it
        // stays on.
        if (showFailedSave(context_, lock_.switchLockOff(),
                           "the Lock off for " + steps_.setSlotLabel(steps_.selectedSetSlot()))) {
            return applyAllEnd(run, std::nullopt);
        }
        polling_.startPolling();
    }
    run->cameraID = camera_.currentCameraID();
    if (!run->cameraID) {
        run->cameraID = camera_.displayedLiveCameraID();
    }
    const auto identifier =
        run->multi ? std::nullopt : camera_.captureOneIdentifierForCurrentCamera();
    if (!identifier) {
        return applyAllWrite(run);
    }
    // Writing to whichever camera happens to be active would change the wrong body.
    auto& service = captureOneService_;
    context_.runInBackground(
        [&service, identifier = *identifier, documentID = run->documentID] {
            return service.cameras().selectCamera(identifier, documentID);
        },
        [this, run](bool selected) {
            if (!selected) {
                return applyAllEnd(run, "Couldn't select the assigned camera in Capture One");
            }
            applyAllWrite(run);
        });
}

void RecallController::applyAllWrite(std::shared_ptr<ApplyAllRun> run) {
    // The strip shows the target values while Capture One works.
    camera_.publishLiveSettings(*run->values, run->cameraID, std::nullopt);
    auto& service = captureOneService_;
    context_.runInBackground(
        [&service, request = run->request, documentID = run->documentID] {
            return service.cameraWrites().applyCameraSettings(request, std::nullopt, documentID, 4,
                                                              0.08, 4.5);
        },
        [this, run](CameraControlApplyResult result) {
            if (!result.isVerified()) {
                return applyAllEnd(run, result.failureReason.value_or(
                                            "Capture One could not apply saved settings"));
            }
            camera_.publishLiveSettings(result.verifiedSettings.value_or(*run->values),
                                        run->cameraID, std::nullopt);
            applyAllAdjustments(run, 0);
        });
}

void RecallController::applyAllAdjustments(std::shared_ptr<ApplyAllRun> run, int step) {
    // Style, guides, overlay, export recipes in this order; the first failure stops the rest.
    while (step < 4 && !((step == 0 && run->style) || (step == 1 && run->guides) ||
                         (step == 2 && run->overlay) || (step == 3 && run->exportRecipes))) {
        ++step;
    }
    if (step >= 4) {
        // The live read starts while the claim is held, as it did when Apply All ran in one
        // step, so its own status comes after and does not cover the apply's.
        camera_.refreshLiveSettings();
        applyAllEnd(run, run->multi ? "Applied current session" : "Applied current set");
        return;
    }
    auto& service = captureOneService_;
    auto work = [&service, guideService = guideService_, overlayService = overlayService_, run,
                 step]() -> std::optional<std::string> {
        switch (step) {
            case 0:
                return service.styles().applySavedStyle(*run->style);
            case 1:
                return guideService.applyGuides(*run->guides);
            case 2:
                return overlayService.applyOverlay(*run->overlay);
            default:
                return applyExportRecipesStep(service, *run->exportRecipes);
        }
    };
    context_.runInBackground(std::move(work),
                             [this, run, step](std::optional<std::string> failure) {
                                 if (failure) {
                                     return applyAllEnd(run, std::move(failure));
                                 }
                                 applyAllAdjustments(run, step + 1);
                             });
}

void RecallController::applyAllEnd(const std::shared_ptr<ApplyAllRun>& run,
                                   std::optional<std::string> status) {
    if (run->claimed) {
        run->claimed = false;
        endApplyPhase();
    }
    applyAllRunning_ = false;
    if (status) {
        context_.showStatus(std::move(*status));
    }
}

}  // namespace lumora
