/*
 * Keeps the Sets' saved camera settings in a map that mirrors one stored file, and switches the
 * Lock that holds a camera to them. Edits such as erase, copy and rebind change memory only, so
 * the caller follows them with writeSavedSettings, which goes back to the stored map when the
 * write fails. refreshSavedPreset picks the selected Set's entry from the map and publishes it,
 * and lockCorrectionTarget works from that published entry, so a new Set, camera or map entry
 * counts only after a refresh. The switches themselves live in the shared settings record and
 * change through the injected steps.
 */
#include "workspace/lock/LockController.h"

#include <algorithm>

#include "camera/values/CameraIdentity.h"
#include "camera/values/ExposureValues.h"
#include "platform/Clock.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"

namespace lumora {

namespace {

using Busy = WorkspaceBusyOwners::Activity;

// The key of a Set's saved camera settings in the presets map: "<camera key>__slot<set>".
std::string presetKey(const std::string& cameraKey, int setSlot) {
    return LockController::savedPresetKey(cameraKey, setSlot);
}

}  // namespace

LockController::LockController(const WorkspaceContext& context, OrvoStorage& storage,
                               CameraController& camera, SettingsAccess settings, LockSteps steps)
    : context_(context),
      storage_(storage),
      camera_(camera),
      settings_(std::move(settings)),
      steps_(std::move(steps)) {
    // Only the map is filled here: state_.savedPreset stays empty, and lockCorrectionTarget gives
    // nothing, until refreshSavedPreset runs.
    presets_ = readSavedPresets();
    state_.cameraSettingsPresets = storage_.loadNamedCameraSettingsPresets().value_or(
        std::vector<OrvoHelperCameraSettingsPreset>{});
}

bool LockController::isAnyLockEnabled() const {
    const auto& settings = settings_.read();
    return settings.sessionWorkflowMode == SessionWorkflowMode::multi
               ? !settings.lockedSetSlots.empty()
               : settings.autoPilotEnabled;
}

bool LockController::isLockEnabledForCurrentSet() const {
    const auto& settings = settings_.read();
    return settings.sessionWorkflowMode == SessionWorkflowMode::multi
               ? settings.lockedSetSlots.contains(steps_.selectedSetSlot())
               : settings.autoPilotEnabled;
}

void LockController::setLockEnabled(bool enabled) {
    const int slot = steps_.selectedSetSlot();
    // Each mode has its own switch and the other one is left untouched, so a change of mode brings
    // back whatever was set there before.
    steps_.changeSettings([&](OrvoSettings& settings) {
        if (settings.sessionWorkflowMode == SessionWorkflowMode::multi) {
            if (enabled) {
                settings.lockedSetSlots.insert(slot);
            } else {
                settings.lockedSetSlots.erase(slot);
            }
        } else {
            settings.autoPilotEnabled = enabled;
        }
    });
}

// The switch goes off first because persistSettings takes no value and stores the record as it
// stands. Call this with the Lock on: a refused write sets the switch to on, not to a remembered
// value.
std::expected<void, std::string> LockController::switchLockOff() {
    setLockEnabled(false);
    if (auto written = steps_.persistSettings(); !written) {
        setLockEnabled(true);
        return written;
    }
    // Reached only once the change is stored, so after a refused write the pending retry and the
    // capture check carry on undisturbed.
    cancelLockWatchdogRetry();
    resetLockCaptureVerification();
    return {};
}

void LockController::cancelLockWatchdogRetry() {
    if (lockWatchdogRetryTask_) {
        lockWatchdogRetryTask_->cancel();
        lockWatchdogRetryTask_.reset();
    }
}

// A lookup already running is not cancelled here; finishLockCaptureVerification drops its answer
// when the armed time it carries differs from lockArmedAt_.
void LockController::resetLockCaptureVerification() {
    context_.busyOwners().end(Busy::lockCaptureVerification);
    lockArmedAt_ = distantPast();
    lastLockCaptureVerificationPollAt_ = distantPast();
}

// Works by repeated calls: the first one that misses the camera only notes the time. Missing since
// 10.0 s, a call at 11.0 s gives false (1.0 is under 1.25) and one at 11.3 s gives true.
bool LockController::lockedCameraMissingPastGrace(const std::optional<CameraAssignment>& assignment,
                                                  const std::vector<CameraDescriptor>& cameras,
                                                  Date now) {
    const bool strict = settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi;
    // Until a keyed camera was seen this launch, the device browser's silence proves nothing.
    const bool watched = isLockEnabledForCurrentSet() && assignment &&
                         isCameraIdentityKey(assignment->cameraID) &&
                         camera_.hasSeenPhysicalCameraThisLaunch();
    if (!watched ||
        std::any_of(cameras.begin(), cameras.end(), [&](const CameraDescriptor& camera) {
            return matchesIdentity(*assignment, camera) || matches(*assignment, camera, strict);
        })) {
        // One sighting clears the timer, so short gaps never add up: gone for 1 s, seen, then gone
        // for 1 s stays within the grace.
        lockedPhysicalCameraMissingSince_.reset();
        lockedPhysicalCameraMissingAssignmentKey_.reset();
        return false;
    }
    // A change of either the camera or its Capture One identifier gives another key and so
    // restarts the grace.
    const auto key = assignment->cameraID + "|" + assignment->captureOneIdentifier.value_or("");
    if (lockedPhysicalCameraMissingSince_ && lockedPhysicalCameraMissingAssignmentKey_ == key) {
        return std::chrono::duration<double>(now - *lockedPhysicalCameraMissingSince_).count() >=
               lockedPhysicalCameraDisconnectGraceInterval;
    }
    lockedPhysicalCameraMissingSince_ = now;
    lockedPhysicalCameraMissingAssignmentKey_ = key;
    return false;
}

void LockController::restartLockWatch() {
    if (!isLockEnabledForCurrentSet()) {
        return;
    }
    cancelLockWatchdogRetry();
    startLockWatchAfresh();
}

void LockController::startLockWatchAfresh() {
    // The new time also disowns a capture lookup started under the previous arming.
    lockArmedAt_ = context_.clock().now();
    lastLockCaptureVerificationPollAt_ = distantPast();
}

std::optional<CameraSettings> LockController::lockCorrectionTarget(
    bool cameraMissingPastGrace) const {
    const auto& busy = context_.busyOwners();
    if (!isLockEnabledForCurrentSet() || cameraMissingPastGrace || !state_.savedPreset ||
        busy.isBusy(Busy::workflow) || busy.isBusy(Busy::plateProtocol)) {
        return std::nullopt;
    }
    // The request is built only to ask which of the three values are usable; nothing is sent to
    // the camera here.
    const auto& saved = *state_.savedPreset;
    // A target without any usable value has nothing to correct toward.
    if (CameraControlRequest{.iso = saved.iso, .shutter = saved.shutter, .aperture = saved.aperture}
            .requestedFields()
            .empty()) {
        return std::nullopt;
    }
    return CameraSettings{.iso = saved.iso, .shutter = saved.shutter, .aperture = saved.aperture};
}

void LockController::adoptOfflineSavedSettings(const std::string& cameraKey, int setSlot) {
    if (cameraKey == offlineCameraKey) {
        return;
    }
    const auto offline = presetKey(std::string(offlineCameraKey), setSlot);
    const auto found = presets_.find(offline);
    // Settings saved in another session stay where they are.
    if (found == presets_.end() || !isPresetInCurrentSession(found->second)) {
        return;
    }
    // Copied before the erase, which invalidates the iterator. The copy then replaces any entry
    // the camera already had for this Set.
    auto adopted = found->second;
    adopted.cameraID = cameraKey;
    presets_.erase(found);
    presets_[presetKey(cameraKey, setSlot)] = std::move(adopted);
    writeSavedSettings();
}

void LockController::setApplyingSettings(bool applying) {
    context_.publish(state_, &LockState::isApplyingSettings, applying);
}

// Tries the connected camera first, then the assigned one, then the offline entry. An entry of
// another session is passed over and the search goes on; when nothing fits, an empty value is
// published, which clears the former target.
void LockController::refreshSavedPreset() {
    const int slot = steps_.selectedSetSlot();
    std::vector<std::string> cameraKeys;
    if (auto cameraID = camera_.currentCameraID()) {
        cameraKeys.push_back(*cameraID);
    }
    if (auto assignment = camera_.currentCameraAssignment()) {
        cameraKeys.push_back(assignment->cameraID);
    }
    cameraKeys.emplace_back(offlineCameraKey);
    std::optional<SavedPreset> found;
    for (const auto& key : cameraKeys) {
        auto entry = presets_.find(presetKey(key, slot));
        if (entry != presets_.end() && isPresetInCurrentSession(entry->second)) {
            found = entry->second;
            break;
        }
    }
    context_.publish(state_, &LockState::savedPreset, found);
}

// Matches the Set stored in each entry rather than the key, so a Set's settings go for all its
// cameras.
bool LockController::eraseSavedSettings(const std::set<int>& setSlots) {
    return std::erase_if(presets_, [&](const auto& entry) {
               return setSlots.contains(entry.second.setSlot);
           }) > 0;
}

void LockController::copySavedSettings(const SavedPreset& preset) {
    presets_[presetKey(preset.cameraID, preset.setSlot)] = preset;
}

void LockController::rebindSavedSettings(const std::set<int>& setSlots) {
    for (auto& [key, preset] : presets_) {
        if (setSlots.contains(preset.setSlot)) {
            // The key holds only camera and Set, so the session can change in place without moving
            // the entry.
            preset.sessionIdentity = sessionIdentity(preset.setSlot);
        }
    }
}

StorageWriteWatch LockController::watchWrites() const {
    return StorageWriteWatch(storage_);
}

std::expected<void, std::string> LockController::writeSavedSettings() {
    auto written = storage_.writeSavedPresets(presets_);
    if (!written) {
        // What the strip shows stays what is saved.
        reloadSavedSettings();
    }
    return written;
}

std::expected<void, std::string> LockController::clearSavedSettings() {
    presets_.clear();
    return writeSavedSettings();
}

void LockController::reloadSavedSettings() {
    auto savedPresets = readSavedPresets();
    // Publishes only on a real difference. A file without a readable value counts as an empty map,
    // so the entries in memory are then dropped.
    if (savedPresets != presets_) {
        presets_ = savedPresets;
        refreshSavedPreset();
    }
}

void LockController::reloadCameraSettingsPresets() {
    // A failed load keeps the list already shown, whereas the constructor starts with an empty
    // one.
    if (auto named = storage_.loadNamedCameraSettingsPresets()) {
        context_.publish(state_, &LockState::cameraSettingsPresets, *named);
    }
}

std::map<std::string, SavedPreset> LockController::readSavedPresets() const {
    return storage_.readStoredValue<std::map<std::string, SavedPreset>>(storage_.presetsURL())
        .value_or(std::map<std::string, SavedPreset>{});
}

}  // namespace lumora
