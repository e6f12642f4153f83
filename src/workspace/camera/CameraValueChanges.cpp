// The Lock switch of the selected Set and the change of one camera value.

#include "camera/values/CameraControlRequest.h"
#include "camera/values/CameraSettingValues.h"
#include "camerabridge/CaptureOneCameraBridge.h"
#include "storage/OrvoStorage.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/camera/CameraSettingsController.h"
#include "workspace/lock/LockController.h"

namespace lumora {

// Switching off is handled before the busy and connection checks, so an armed Lock can be released
// while a workflow runs or the camera is away. Arming passes those checks, then stores the target,
// sets the flag, stores the settings, and only then starts polling.
void CameraSettingsController::toggleCameraLock() {
    if (lock_.state().isLoadingCameraSettingsPreset) {
        return;
    }
    if (lock_.isLockEnabledForCurrentSet()) {
        if (switchLockOff()) {
            context_.showStatus("Lock off");
        }
        return;
    }
    const auto& busy = context_.busyOwners();
    if (busy.isBusy(WorkspaceBusyOwners::Activity::workflow) ||
        busy.isBusy(WorkspaceBusyOwners::Activity::plateProtocol)) {
        context_.showFailure("Lock is waiting for " + steps_.captureModeStatusTitle() +
                             " to finish");
        return;
    }
    if (!isCameraConnected()) {
        context_.showFailure("Connect the selected camera before using Lock");
        return;
    }
    // The target and the switch are one save: the Lock arms only when both are stored.
    const auto writes = lock_.watchWrites();
    const auto what = "the Lock for " + steps_.setSlotLabel(steps_.selectedSetSlot());
    // The watch on writes began before this call, so a failed store inside it can be reported. A
    // refusal for want of live values or a camera has already put its own reason on the status
    // line.
    if (!captureLockTarget()) {
        showFailedSave(context_, writes.failure(), what);
        return;
    }
    lock_.markLockArmed(true);
    // Must precede persistSettings, because the stored record carries the Lock flags.
    lock_.setLockEnabled(true);
    if (auto written = steps_.persistSettings(); !written) {
        // Off again as the file has it; the saved target stays, as it was stored.
        lock_.cancelLockWatchdogRetry();
        lock_.setLockEnabled(false);
        lock_.resetLockCaptureVerification();
        showFailedSave(context_, written, what);
        return;
    }
    steps_.startPolling();
    context_.showStatus("Lock armed from current camera settings");
    camera_.refreshLiveSettings();
}

// The timer is restarted only once the switch-off is stored. Callers stop at false, as the Lock is
// then still armed.
bool CameraSettingsController::switchLockOff() {
    if (showFailedSave(context_, lock_.switchLockOff(),
                       "the Lock off for " + steps_.setSlotLabel(steps_.selectedSetSlot()))) {
        return false;
    }
    steps_.startPolling();
    return true;
}

// Takes the live values as last published and asks the camera for nothing new, so a live read must
// have delivered an exposure value first.
bool CameraSettingsController::captureLockTarget() {
    const auto values = LockController::storableCameraSettings(camera_.state().liveSettings);
    if (!values.hasExposureValues()) {
        context_.showStatus("Read live settings before locking");
        return false;
    }
    // Only a known camera can hold a Lock; the offline key never does.
    const auto cameraID = camera_.currentCameraID();
    // Unlike the writes, there is no falling back to the camera on display.
    if (!cameraID) {
        context_.showStatus("Assign or connect a camera before locking");
        return false;
    }
    return lock_.storeSavedPreset(values, *cameraID, steps_.selectedSetSlot(), false);
}

// Called after the target has been moved by storeSavedPreset. The flag is set before the settings
// are stored, so the record holds the Lock as on.
void CameraSettingsController::rearmLock() {
    lock_.markLockArmed(false);
    lock_.setLockEnabled(true);
    steps_.persistSettings();
    steps_.startPolling();
}

// Starts from the saved target, or from the live values if there is none, fills the blanks and
// puts the change in last so that it wins. With ISO 400, a blank shutter and f/5.6 saved, 1/125
// live and ISO changed to 800, the result is ISO 800, 1/125 and f/5.6.
CameraSettings CameraSettingsController::lockTargetWithChangedValue(
    FieldKey field, const std::string& value) const {
    const auto& live = camera_.state().liveSettings;
    const auto& saved = lock_.state().savedPreset;
    auto target = saved ? LockController::savedValues(*saved) : live;
    for (auto key : {FieldKey::iso, FieldKey::shutter, FieldKey::aperture, FieldKey::lens}) {
        // The lens is reached directly because exposureField has no value for it; dereferencing
        // that result would be invalid.
        auto& entry =
            key == FieldKey::lens ? target.lens : settingValue(target, *exposureField(key));
        if (isBlankCameraValue(entry)) {
            entry = settingValue(live, key);
        }
    }
    if (auto changed = exposureField(field)) {
        settingValue(target, *changed) = value;
    }
    return target;
}

// Sends one value to a connected camera, or queues it. The panel, the cache and a locked target
// take the new value before the write starts, and the completion then confirms them or replaces
// them with what the camera reports.
void CameraSettingsController::setCameraSetting(FieldKey field, const std::string& value) {
    if (isApplyingSettings()) {
        context_.showStatus("Camera command in progress");
        return;
    }
    const auto changed = exposureField(field);
    if (!changed) {
        context_.showStatus("Lens is read-only");
        return;
    }
    if (camera_.resetLiveStateWithoutSession()) {
        return;
    }
    const std::string name(fieldTitle(field));
    if (!isCameraConnected()) {
        // Without a current camera the entry goes under the offline key. All values are queued,
        // not just the picked one: ISO 800 picked over a saved ISO 400 and 1/125 queues ISO 800
        // with 1/125.
        const auto cameraKey = camera_.currentCameraID().value_or(std::string(offlineCameraKey));
        const auto& saved = lock_.state().savedPreset;
        auto values = saved ? LockController::savedValues(*saved) : camera_.state().liveSettings;
        settingValue(values, *changed) = value;
        context_.showStatus(lock_.storeSavedPreset(values, cameraKey, std::nullopt, true)
                                ? "Queued " + name + " " + value + " for connection"
                                : "Could not queue " + name);
        return;
    }
    const bool locked = lock_.isLockEnabledForCurrentSet();
    auto cameraID = camera_.currentCameraID();
    if (!cameraID) {
        cameraID = camera_.displayedLiveCameraID();
    }
    // The full set of values is for display and storage; the request below carries only the
    // changed one.
    CameraSettings values;
    if (locked) {
        values = lockTargetWithChangedValue(field, value);
    } else {
        values = camera_.state().liveSettings;
        settingValue(values, *changed) = value;
    }
    const auto request = singleValueRequest(*changed, value);

    beginApplyingSettings();
    camera_.invalidateLiveRefresh();
    context_.showStatus("Sending " + name + " " + value + " to camera...");
    camera_.showLiveSettings(values);
    if (cameraID) {
        camera_.cacheLiveSettings(*cameraID, values);
        // Recorded ahead of the write and withdrawn in the completion if the camera does not
        // confirm the value.
        camera_.liveReadFilter().acknowledgeSentValue(*cameraID, *changed, value);
        if (locked) {
            // The target moves before the camera confirms, so the Lock does not put the old
            // value back in the meantime.
            lock_.storeSavedPreset(values, *cameraID, std::nullopt, false);
            rearmLock();
            context_.showStatus("Updating locked " + name + " to " + value + "...");
        }
    }
    const auto session = selectedSetSession();
    const auto documentID =
        session ? std::optional(session->sessionID) : std::optional<std::string>{};
    selectCurrentCamera(documentID);
    // Noted now and compared in the completion, so that a result for another Set or session is not
    // published or stored.
    const int slot = steps_.selectedSetSlot();
    auto& service = captureOneService_;
    context_.runInBackground(
        [&service, request, documentID] {
            return CaptureOneCameraBridge(service).applyCameraControl(request, std::nullopt,
                                                                      documentID, 2, 0.04, 4.5);
        },
        [this, slot, identity = lock_.sessionIdentity(slot), values, cameraID, locked, name,
         value](CameraControlApplyResult result) {
            // Released first, since the check below may return.
            endApplyingSettings();
            if (steps_.selectedSetSlot() != slot || lock_.sessionIdentity(slot) != identity) {
                return;
            }
            if (result.isVerified()) {
                camera_.publishLiveSettings(*result.verifiedSettings, cameraID, std::nullopt);
                // The stored target is the one computed before the write, not the read-back.
                if (locked && cameraID) {
                    lock_.storeSavedPreset(values, *cameraID, std::nullopt, false);
                    rearmLock();
                    context_.showStatus("Locked " + name + " " + value);
                } else {
                    context_.showStatus("Sent " + name + " " + value + " to camera");
                }
                return;
            }
            if (cameraID) {
                camera_.liveReadFilter().forgetAcknowledgment(*cameraID);
            }
            // The panel already shows the value as if it had been taken. Either the read-back or a
            // new live read has to correct that.
            if (result.verifiedSettings) {
                camera_.publishLiveSettings(*result.verifiedSettings, cameraID,
                                            CameraSettingsReadMode::fastPolling);
            } else {
                camera_.refreshLiveSettings();
            }
            showFailure(
                result.applyFailureMessage(std::nullopt).value_or("Camera settings not applied."));
        });
}

}  // namespace lumora
