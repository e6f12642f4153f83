/*
 * Pushes the selected Set's saved camera settings and Capture One adjustments to Capture One, and
 * resets the stored workspace to its starting layout. Applying runs in stages: checks that can
 * refuse, then the camera write, then the adjustment steps, and the first stage that fails ends
 * the run with its text in the status message. Clearing replaces each piece of state in memory
 * before writing it to storage, then restarts polling and the camera checks on the emptied state.
 */
#include "captureone/CaptureOneService.h"
#include "captureone/adjust/CaptureOneStyles.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "storage/OrvoStorage.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

// Does nothing while a workflow holds the busy flag. Otherwise each exit leaves a status message,
// either through show or from the helper that refused.
void DockViewModel::applyCurrentSet() {
    if (busyOwners_.isBusy(Busy::workflow)) {
        return;
    }
    auto show = [this](std::string text) {
        publish(&DockViewModelState::statusMessage, std::move(text));
    };
    const auto saved = lock_.state().savedPreset;
    // The selected entries are pointers taken from the live state, not copies, so nothing that
    // runs before the last adjustment step may replace captureOneAdjustState.
    const auto& adjust = state_.captureOneAdjustState;
    const auto* style = adjust.styles.selectedEntry();
    const auto* guides = adjust.guides.selectedEntry();
    const auto* overlay = adjust.overlays.selectedEntry();
    const auto* exports = adjust.exports.selectedEntry();
    const bool hasAdjustments = style || guides || overlay || exports;

    if (!hasAdjustments && !saved) {
        return show("No saved settings to apply");
    }
    // Camera status matters only when there are camera settings to write. Standby is accepted
    // because it means a few missed reads, while none and disconnected are refused.
    if (saved) {
        const auto status = camera_.currentCameraStatus();
        if (status != CameraSlotStatus::active && status != CameraSlotStatus::standby) {
            return show("Connect the selected camera before applying");
        }
    }
    if (camera_.resetLiveStateWithoutSession()) {
        return;
    }
    // The adjustment steps below are given no document ID, so the Set's session has to be made
    // active first. The camera write names its document itself and doesn't need this.
    if (hasAdjustments && !activateSessionOfSelectedSet()) {
        return;
    }
    const bool multi = state_.orvoSettings.sessionWorkflowMode == SessionWorkflowMode::multi;
    show(multi ? "Applying current session..." : "Applying current set...");

    if (saved) {
        const auto values = detail::savedCameraValues(*saved);
        const auto request = CameraControlRequest::from(values);
        // A preset that yields no requested field ends the whole apply here, so selected
        // adjustments aren't run either.
        if (request.requestedFields().empty()) {
            return show("No valid saved camera settings to apply");
        }
        // The lock is switched off before new values are written, and the change is persisted so
        // that the stored record agrees with the state.
        if (lock_.isLockEnabledForCurrentSet()) {
            lock_.setLockEnabled(false);
            lock_.resetLockCaptureVerification();
            persistSettings();
            polling_.startPolling();
        }
        const int workspace = selectedSetWorkspace();
        const auto session = sessionDescriptor(workspace);
        const auto documentID =
            session ? std::optional<std::string>(session->sessionID) : std::nullopt;
        if (!multi) {
            if (auto identifier = camera_.captureOneIdentifierForCurrentCamera()) {
                // Writing to whichever camera happens to be active would change the wrong body.
                if (!captureOneService_.cameras().selectCamera(*identifier, documentID)) {
                    return show("Couldn't select the assigned camera in Capture One");
                }
            }
        }
        auto cameraID = camera_.currentCameraID();
        if (!cameraID) {
            cameraID = camera_.displayedLiveCameraID();
        }
        // Shows the saved values before the write returns. Once the write is verified, the
        // settings it reports replace them, or the same values are published again if it reports
        // none.
        camera_.publishLiveSettings(values, cameraID, std::nullopt);
        const auto result = captureOneService_.cameraWrites().applyCameraSettings(
            request, std::nullopt, documentID, 4, 0.08, 4.5);
        if (!result.isVerified()) {
            return show(
                result.failureReason.value_or("Capture One could not apply saved settings"));
        }
        camera_.publishLiveSettings(result.verifiedSettings.value_or(values), cameraID,
                                    std::nullopt);
    }

    // Holds the first failure. If the overlay step returns a text, the export step is skipped and
    // that text becomes the status; steps that already ran are not undone.
    std::optional<std::string> failure;
    if (style && !failure) {
        failure = captureOneService_.styles().applySavedStyle(style->value);
    }
    if (guides && !failure) {
        failure = applyGuidesStep(captureOneService_, guides->value);
    }
    if (overlay && !failure) {
        failure = applyOverlayStep(captureOneService_, overlay->value);
    }
    if (exports && !failure) {
        failure = applyExportRecipesStep(captureOneService_, exports->value.recipeNames);
    }
    if (failure) {
        return show(*failure);
    }
    show(multi ? "Applied current session" : "Applied current set");
    camera_.refreshLiveSettings();
}

void DockViewModel::clearCurrentSettings() {
    lock_.clearSavedSettings();

    camera_.replaceAssignments({});
    storage_.saveCameraAssignments(camera_.state().assignments);

    setTexts_.clearAll();

    publish(&DockViewModelState::folderConfig, FolderConfig{});
    storage_.writeFolderConfig(state_.folderConfig);

    lightTable_.clearStoredTables();

    publish(&DockViewModelState::captureOneAdjustState, CaptureOneAdjustState::empty());
    storage_.clearCaptureOneAdjustStates();
    storage_.writeCaptureOneAdjustState(state_.captureOneAdjustState,
                                        storage_.captureOneAdjustSetURL(1));

    // Workspace 1 owns storage slot 1 and workspace 2 owns slot 2, each displayed as number 1 in
    // its own session. With 1 and 2 taken, the next free storage slot is 3, so these values must
    // change together.
    modifySettings([](OrvoSettings& settings) {
        settings.selectedSetSlot = 1;
        settings.sessionSetSlots = {{1, {1}}, {2, {2}}};
        settings.setDisplayNumbersBySession = {{1, {{1, 1}}}, {2, {{2, 1}}}};
        settings.selectedSetSlotBySession = {{1, 1}, {2, 2}};
        settings.nextSetStorageSlot = 3;
        settings.selectedCameraSlot = 1;
        settings.visibleSetSlotCount = 1;
        settings.visibleCameraSlotCount = 1;
        settings.selectedUtilityPanel = UtilityPanel::captureMode;
        settings.selectedSessionPanel = SessionPanel::folders;
        settings.sessionWorkflowMode = SessionWorkflowMode::single;
        settings.multiWindowEnabled = false;
        settings.lockedSetSlots.clear();
        settings.autoPilotEnabled = false;
    });

    // Copied before the publish below empties the map, because sessionAssignmentsDidChange needs
    // the old assignments after the new ones are in place.
    const auto previousSessions = state_.sessionAssignments;
    publish(&DockViewModelState::sessionAssignments, SlotMap<CaptureOneSessionAssignment>{});
    sessionAssignmentsDidChange(previousSessions);
    storage_.saveSessionAssignments(state_.sessionAssignments);

    persistSettings(true, true);
    notificationCenter_.post(std::string(notifications::multiWindowDidChange), this);
    polling_.startPolling();

    lock_.refreshSavedPreset();
    camera_.clearLiveCameraAndSettings();

    refreshSessionFolders(true);
    camera_.checkCamera();
    camera_.refreshLiveSettings();
    // Published last because checkCamera may set its own "Checking camera..." text, which would
    // otherwise replace this one.
    publish(&DockViewModelState::statusMessage, std::string("Cleared current Lumora settings"));
}

}  // namespace lumora
