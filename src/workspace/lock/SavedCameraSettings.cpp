// The saved camera settings of each Set: their key and session, Save, Clear and the lookups.

#include <fmt/format.h>

#include "camera/values/CameraIdentity.h"
#include "camera/values/CameraSettingValues.h"
#include "platform/Clock.h"
#include "storage/OrvoStorage.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/lock/LockController.h"

namespace lumora {

using Busy = WorkspaceBusyOwners::Activity;

// Joins camera and Set, so one camera can hold a separate entry for each Set. Camera key "cam1"
// with Set 3 gives "cam1__slot3". Saving, clearing and looking up must all build the key here, or
// an entry would not be found again.
std::string LockController::savedPresetKey(const std::string& cameraKey, int setSlot) {
    return cameraKey + "__slot" + std::to_string(setSlot);
}

CameraSettings LockController::savedValues(const SavedPreset& preset) {
    return {.iso = preset.iso,
            .shutter = preset.shutter,
            .aperture = preset.aperture,
            .lens = preset.lens};
}

std::string LockController::sessionIdentity(int setSlot) const {
    if (auto identity = steps_.boundSessionIdentity(setSlot)) {
        return *identity;
    }
    // With no session bound, the launch identifier takes its place, so such an entry matches only
    // while that identifier stays the same. Launch "L" and Set 2 give "unassigned:L:2".
    return "unassigned:" + context_.processState().launchIdentifier() + ":" +
           std::to_string(setSlot);
}

// Compares with the identity the entry's own Set has now, not the one it had at saving. Binding
// another session therefore hides an older entry without deleting it. An entry with no stored
// identity never matches.
bool LockController::isPresetInCurrentSession(const SavedPreset& preset) const {
    return preset.sessionIdentity && *preset.sessionIdentity == sessionIdentity(preset.setSlot);
}

CameraSettings LockController::storableCameraSettings(const CameraSettings& settings) {
    // The lumora:: prefix picks the free function. Without it the name would find this member
    // again and the call would recurse without end.
    return lumora::storableCameraSettings(settings);
}

bool LockController::storeSavedPreset(const CameraSettings& settings, const std::string& cameraID,
                                      std::optional<int> setSlot, bool pending) {
    const auto stored = storableCameraSettings(settings);
    // Settings without exposure values are refused before presets_ is touched, so an empty reading
    // cannot replace a good entry.
    if (!stored.hasExposureValues()) {
        return false;
    }
    const int slot = setSlot.value_or(steps_.selectedSetSlot());
    const auto key = savedPresetKey(cameraID, slot);
    // Replaces an earlier entry of the same camera and Set, including its time, its pending mark
    // and its session.
    presets_[key] = SavedPreset{.cameraID = cameraID,
                                .setSlot = slot,
                                .iso = stored.iso,
                                .shutter = stored.shutter,
                                .aperture = stored.aperture,
                                .lens = stored.lens,
                                .savedAt = context_.clock().now(),
                                .pendingApply = pending,
                                .sessionIdentity = sessionIdentity(slot)};
    // Publishing waits for the write, so the shown entry changes only once the file holds it. The
    // false returned here looks the same as the one for missing exposure values;
    // saveLiveCameraSettings tells them apart through its StorageWriteWatch.
    if (!writeSavedSettings()) {
        return false;
    }
    if (slot == steps_.selectedSetSlot()) {
        // The entry just written is the target, even when another camera's entry was shown.
        const auto& entry = presets_.at(key);
        context_.publish(state_, &LockState::savedPreset,
                         isPresetInCurrentSession(entry) ? std::optional(entry) : std::nullopt);
    }
    return true;
}

// Stores the entry as given, keeping its own time, pending mark and session identity, where
// storeSavedPreset would stamp new ones.
std::expected<void, std::string> LockController::putSavedPreset(const SavedPreset& preset) {
    presets_[savedPresetKey(preset.cameraID, preset.setSlot)] = preset;
    auto written = writeSavedSettings();
    if (written && preset.setSlot == steps_.selectedSetSlot()) {
        refreshSavedPreset();
    }
    return written;
}

// Tries to save first and explains itself only if nothing was saved. In multi mode it saves for
// both workspaces, otherwise for the selected Set alone.
void LockController::saveLiveCameraSettings() {
    if (state_.isLoadingCameraSettingsPreset) {
        return;
    }
    // One message for the whole save, however many files it wrote.
    const StorageWriteWatch writes(storage_);
    if (settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi) {
        const int saved = saveLiveSettingsForAllSessions();
        // Checked before the count, so that one saved workspace out of two does not hide the
        // failed write of the other.
        if (showFailedSave(context_, writes.failure(), "the camera settings")) {
            return;
        }
        if (saved > 0) {
            context_.showStatus(fmt::format("Saved camera settings for {} session{}", saved,
                                            saved == 1 ? "" : "s"));
            return;
        }
    } else if (storableCameraSettings(camera_.state().liveSettings).hasExposureValues()) {
        const int slot = steps_.selectedSetSlot();
        // Save always rewrites the entry, even when the camera still shows the saved values.
        storeSavedPreset(camera_.state().liveSettings,
                         camera_.currentCameraID().value_or(std::string(offlineCameraKey)), slot,
                         false);
        if (showFailedSave(context_, writes.failure(), steps_.setSlotLabel(slot))) {
            return;
        }
        context_.showStatus("Saved live settings to " + steps_.setSlotLabel(slot));
        return;
    }
    // Reached when there was nothing to save and no write failed. The message depends on whether
    // the shown entry already has usable values.
    const auto& saved = state_.savedPreset;
    if (saved && storableCameraSettings(savedValues(*saved)).hasExposureValues()) {
        context_.showStatus(saved->pendingApply ? "Saved settings are queued for the camera"
                                                : "Camera settings are already saved");
    } else {
        context_.showStatus("Read live settings before saving");
    }
}

// Goes through workspaces 1 and 2 and returns how many entries were stored. A workspace without an
// assigned camera or without exposure values is skipped and does not stop the other one.
int LockController::saveLiveSettingsForAllSessions() {
    if (settings_.read().sessionWorkflowMode != SessionWorkflowMode::multi) {
        return 0;
    }
    int saved = 0;
    for (int workspace = 1; workspace <= 2; ++workspace) {
        const auto& assignments = camera_.state().assignments;
        const auto assignment = assignments.find(workspace);
        if (assignment == assignments.end()) {
            continue;
        }
        const auto cameraKey = assignment->second.cameraID;
        std::optional<CameraSettings> values;
        if (auto session = steps_.sessionDescriptor(workspace)) {
            values = steps_.readCameraSettings(session->sessionID);
        }
        if (!values) {
            values = camera_.cachedLiveSettings(cameraKey);
        }
        // The live settings belong to the camera slot of this controller. With slot 1, workspace 2
        // must not fall back to them, or it would save the values of the wrong camera.
        if (!values && workspace == camera_.cameraSlot()) {
            values = camera_.state().liveSettings;
        }
        const auto stored = storableCameraSettings(values.value_or(CameraSettings{}));
        if (!stored.hasExposureValues()) {
            continue;
        }
        camera_.cacheLiveSettings(cameraKey, stored);
        if (storeSavedPreset(stored, cameraKey, steps_.selectedSetSlotForWorkspace(workspace),
                             false)) {
            ++saved;
        }
    }
    refreshSavedPreset();
    return saved;
}

void LockController::clearSavedCameraSettings() {
    if (state_.isLoadingCameraSettingsPreset) {
        return;
    }
    // Uses the same fallback to offlineCameraKey as the save, so settings saved without a camera
    // can be cleared too.
    const auto key =
        savedPresetKey(camera_.currentCameraID().value_or(std::string(offlineCameraKey)),
                       steps_.selectedSetSlot());
    if (presets_.erase(key) == 0) {
        context_.showStatus("No saved camera settings to clear");
        return;
    }
    if (showFailedSave(context_, writeSavedSettings(), "the cleared camera settings")) {
        return;
    }
    // Follows the successful write, so a failed clear leaves the shown entry in place.
    context_.publish(state_, &LockState::savedPreset, std::optional<SavedPreset>{});
    if (isLockEnabledForCurrentSet()) {
        // The settings are cleared; a Lock that stays armed has no target left to hold.
        if (showFailedSave(context_, switchLockOff(),
                           "the Lock off for " + steps_.setSlotLabel(steps_.selectedSetSlot()))) {
            return;
        }
        steps_.startPolling();
    }
    context_.showStatus("Cleared saved camera settings");
}

std::optional<SavedPreset> LockController::savedPreset(int setSlot) const {
    const int workspace = steps_.workspaceOfSet(setSlot);
    // Only the selected Set in the workspace of this camera slot is answered from the published
    // state. Other Sets are looked up by their workspace's assigned camera, or under the offline
    // key if none is assigned.
    if (setSlot == steps_.selectedSetSlot() && workspace == camera_.cameraSlot()) {
        return state_.savedPreset;
    }
    const auto& assignments = camera_.state().assignments;
    const auto assignment = assignments.find(workspace);
    const auto cameraKey = assignment == assignments.end() ? std::string(offlineCameraKey)
                                                           : assignment->second.cameraID;
    const auto found = presets_.find(savedPresetKey(cameraKey, setSlot));
    if (found == presets_.end() || !isPresetInCurrentSession(found->second)) {
        return std::nullopt;
    }
    return found->second;
}

// Without cancelRetry only the busy mark of the capture verification is ended here; the watchdog
// retry is not cancelled. Both ways then start the watch afresh.
void LockController::markLockArmed(bool cancelRetry) {
    if (cancelRetry) {
        cancelLockWatchdogRetry();
    } else {
        context_.busyOwners().end(Busy::lockCaptureVerification);
    }
    startLockWatchAfresh();
    // A new Lock corrects at once, without waiting out the cooldown of an earlier restore.
    forgetLastLockApply();
}

void LockController::setLoadingCameraSettingsPreset(bool loading) {
    context_.publish(state_, &LockState::isLoadingCameraSettingsPreset, loading);
}

}  // namespace lumora
