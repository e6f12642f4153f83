/*
 * Carries out the user's camera choice for a slot and keeps Capture One, the assignment file and
 * the shared map in step. An assignment goes through fixed stages: session check, release by other
 * documents, selection in the target document, file save, and only then the map held by
 * CameraController. Because memory changes last, a failure has only Capture One's selections to
 * put back. Clearing a slot also saves before it publishes, but leaves Capture One's selection
 * alone.
 */
#include "workspace/camera/CameraAssignmentActions.h"

#include <vector>

#include "camera/CameraSlotController.h"
#include "camera/values/CameraIdentity.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "model/TrimmedText.h"
#include "storage/OrvoStorage.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/camera/CameraListRules.h"

namespace lumora {

CameraAssignmentActions::CameraAssignmentActions(const WorkspaceContext& context,
                                                 CaptureOneService& captureOneService,
                                                 OrvoStorage& storage, CameraController& camera,
                                                 SettingsAccess settings,
                                                 CameraAssignmentSteps steps)
    : context_(context),
      captureOneService_(captureOneService),
      storage_(storage),
      camera_(camera),
      settings_(std::move(settings)),
      steps_(std::move(steps)) {}

bool CameraAssignmentActions::isDualSession() const {
    return settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi;
}

void CameraAssignmentActions::assignCamera(const CameraDescriptor& camera,
                                           std::optional<int> slot) {
    const int ownSlot = camera_.cameraSlot();
    // Clamped before any lookup, so the session check, the map key and the status text all speak
    // of the same slot.
    const int workspace = clampedCameraSlot(slot.value_or(ownSlot));
    if (!steps_.hasSessionAssignment(workspace)) {
        context_.showStatus("Select a Capture One session for this slot");
        return;
    }
    const auto session = steps_.sessionDescriptor(workspace);
    if (!session) {
        context_.showStatus("Assigned Capture One session is not open");
        return;
    }
    // The state before the change finds the holders, seeds the new map and tells the rollback
    // which camera this slot had.
    const auto previous = camera_.state().assignments;
    const bool dual = isDualSession();
    // Only multi mode takes a camera away from other slots. If slot 2 holds the camera and it is
    // assigned to slot 1, this becomes {2}.
    std::vector<int> holders;
    if (dual) {
        for (const auto& [other, assignment] : previous) {
            if (other != workspace && matches(assignment, camera, true)) {
                holders.push_back(other);
            }
        }
    }
    const auto name =
        trimmedNonEmpty(camera.captureOneIdentifier.value_or("")).value_or(camera.identifier);
    auto& cameras = captureOneService_.cameras();
    // Documents that let go of the camera; a failure hands it back to each of them, so
    // Capture One keeps matching the assignments, which stay as they were.
    std::vector<std::string> released;
    const auto restoreReleased = [&] {
        for (const auto& documentID : released) {
            cameras.selectCamera(name, documentID);
        }
    };
    for (int holder : holders) {
        const auto holderSession = steps_.sessionDescriptor(holder);
        // A holder without an open session has no document to release, but its Sets still lose
        // their Lock further down.
        if (!holderSession) {
            continue;
        }
        // The empty name makes the document let go. If slot 2 has released and slot 3 refuses,
        // only slot 2's document is handed the camera again.
        if (!cameras.selectCamera("", holderSession->sessionID)) {
            restoreReleased();
            context_.showStatus("Capture One could not release " + camera.displayName);
            return;
        }
        released.push_back(holderSession->sessionID);
    }
    if (!cameras.selectCamera(name, session->sessionID)) {
        restoreReleased();
        context_.showStatus(camera.displayName + " could not be assigned in Capture One");
        return;
    }

    // Multi mode builds the map from the new pair and the old map. Otherwise only this slot's
    // entry changes, and its old entry is passed on to makeCameraAssignment.
    SlotMap<CameraAssignment> next;
    if (dual) {
        next = CameraSlotController::assignments({{workspace, camera}}, previous);
    } else {
        next = previous;
        const auto found = previous.find(workspace);
        next[workspace] = makeCameraAssignment(
            camera, found == previous.end() ? std::nullopt : std::optional(found->second),
            workspace, false);
    }
    // Capture One is handed back what the saved assignments say, so the strip, the disk and
    // Capture One keep to one camera.
    if (showFailedSave(context_, storage_.saveCameraAssignments(next), "the camera assignment")) {
        restoreReleased();
        if (const auto found = previous.find(workspace); found != previous.end()) {
            const auto& held = found->second;
            cameras.selectCamera(
                trimmedNonEmpty(held.captureOneIdentifier.value_or("")).value_or(held.cameraID),
                session->sessionID);
        }
        return;
    }
    // The file is written by now, so memory may follow. This call also drops the Lock of a slot
    // whose camera ID changed.
    camera_.replaceAssignments(std::move(next));
    for (int holder : holders) {
        unlockSetsOf(holder);
    }
    settings_.changeAndTryStore([](OrvoSettings& settings) {
        settings.selectedCameraSlot = 1;
        settings.visibleCameraSlotCount = 1;
    });
    camera_.holdAutoAssignment(false);
    steps_.adoptOfflineSavedSettings(camera.identifier, steps_.selectedSetSlot());
    steps_.refreshSavedPreset();
    context_.showStatus(camera.displayName + " assigned to Slot " + std::to_string(workspace));
    // Another slot's camera must not disturb what this strip shows. In multi mode the first call
    // invalidates a pending live refresh, so it comes before the new one is asked for.
    if (workspace == ownSlot) {
        camera_.refreshActiveCameraForSelectedSet();
        camera_.refreshLiveSettings();
    }
}

void CameraAssignmentActions::clearCameraAssignment(int slot) {
    const int workspace = clampedCameraSlot(slot);
    auto next = camera_.state().assignments;
    // Works on a copy. An empty slot ends here with no save and no status line.
    if (next.erase(workspace) == 0) {
        return;
    }
    if (showFailedSave(context_, storage_.saveCameraAssignments(next), "the camera assignment")) {
        return;
    }
    // Published only after the save went through, so a refused write leaves the slot, its Locks
    // and the live values as they were.
    camera_.replaceAssignments(std::move(next));
    unlockSetsOf(workspace);
    if (workspace == camera_.cameraSlot()) {
        camera_.clearLiveValues();
        camera_.holdAutoAssignment(false);
    }
    steps_.refreshSavedPreset();
    context_.showStatus("Cleared assigned camera");
}

void CameraAssignmentActions::setCameraSlotMode(CameraSlotMode mode) {
    // Multi mode does not accept automatic slots: the request is turned into manual and the status
    // line says so.
    if (mode == CameraSlotMode::auto_ && isDualSession()) {
        settings_.changeAndStore(
            [](OrvoSettings& settings) { settings.cameraSlotMode = CameraSlotMode::manual; });
        context_.showStatus("Vura Zezarud uses manual camera assignment");
        return;
    }
    if (showFailedSave(context_, settings_.changeAndStore([mode](OrvoSettings& settings) {
            settings.cameraSlotMode = mode;
        }),
                       "the camera slot assignment")) {
        return;
    }
    context_.showStatus(mode == CameraSlotMode::manual ? "Manual Camera Slot Assignment"
                                                       : "Auto Camera Slot Assignment");
    // The camera check runs at once, so an empty slot can be filled without a further action by
    // the user.
    if (mode == CameraSlotMode::auto_) {
        camera_.holdAutoAssignment(false);
        camera_.checkCamera();
        return;
    }
    if (camera_.currentCameraAssignment()) {
        return;
    }
    // A live refresh under way is invalidated before the values are cleared, so the empty slot
    // does not count on an outdated read.
    camera_.invalidateLiveRefresh();
    camera_.clearLiveValues();
    steps_.refreshSavedPreset();
    context_.showStatus("Assign Camera");
}

// A Lock that goes with its camera stays off even when the disk refuses the record: the
// next write of the record stores it, and no Lock holds a camera that is not there.
void CameraAssignmentActions::unlockSetsOf(int workspace) {
    const auto& setSlots = settings_.read().sessionSetSlots;
    const auto found = setSlots.find(workspace);
    if (found == setSlots.end()) {
        return;
    }
    // Copied because found points into the settings that the next call changes.
    const auto sets = found->second;
    settings_.changeAndTryStore([&sets](OrvoSettings& settings) {
        for (int set : sets) {
            settings.lockedSetSlots.erase(set);
        }
    });
}

}  // namespace lumora
