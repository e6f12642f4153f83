/*
 * Runs the camera commands that are addressed to a numbered Set: saving, applying and clearing its
 * settings, arming its Lock and changing one value. A command for the Set the strip is showing is
 * passed to the strip's own controllers; for another Set, the workspace, assignment and document
 * are resolved here and used directly. Camera writes run in the background, with a flag per
 * workspace that is raised before the job starts and lowered when its result arrives. A result is
 * used only if the Set still has the session and the assignment it started with. Saved entries
 * live in the Lock controller, while the Lock flags of the Sets live in the settings.
 */
#include "workspace/camera/SetCameraCommands.h"

#include <algorithm>

#include "camera/values/CameraIdentity.h"
#include "camera/values/CameraSettingValues.h"
#include "camerabridge/CaptureOneCameraBridge.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "platform/Clock.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/camera/CameraSettingsController.h"
#include "workspace/lock/LockController.h"

namespace lumora {

namespace {

constexpr std::string_view captureModeWait =
    "Camera settings are waiting for the capture mode to finish";

}  // namespace

SetCameraCommands::SetCameraCommands(const WorkspaceContext& context,
                                     CaptureOneService& captureOneService, CameraController& camera,
                                     CameraSettingsController& cameraSettings, LockController& lock,
                                     SettingsAccess settings, SetCameraCommandSteps steps)
    : context_(context),
      captureOneService_(captureOneService),
      camera_(camera),
      cameraSettings_(cameraSettings),
      lock_(lock),
      settings_(std::move(settings)),
      steps_(std::move(steps)) {}

bool SetCameraCommands::isKnownSet(int setSlot) const {
    const auto slots = steps_.allSetSlots();
    return std::find(slots.begin(), slots.end(), setSlot) != slots.end();
}

// Both halves are needed: several Set numbers may resolve to the same workspace, and the selected
// number alone does not prove that the strip is on that workspace.
bool SetCameraCommands::isCurrent(int setSlot) const {
    return setSlot == steps_.selectedSetSlot() &&
           steps_.workspaceOfSet(setSlot) == camera_.cameraSlot();
}

bool SetCameraCommands::isDualSession() const {
    return settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi;
}

// Hands out a copy, so a target taken before a background write keeps the assignment as it was and
// can be compared with the present one afterwards.
std::optional<CameraAssignment> SetCameraCommands::assignment(int workspace) const {
    const auto& assignments = camera_.state().assignments;
    const auto found = assignments.find(workspace);
    return found == assignments.end() ? std::nullopt : std::optional(found->second);
}

// Assignment and document are filled in independently, and either may stay empty. Callers must
// test both before they dereference them.
SetCameraCommands::SetTarget SetCameraCommands::target(int setSlot) const {
    SetTarget target{.workspace = steps_.workspaceOfSet(setSlot)};
    target.assignment = assignment(target.workspace);
    if (auto session = steps_.sessionDescriptor(target.workspace)) {
        target.documentID = session->sessionID;
    }
    return target;
}

// True means the caller has nothing left to do. That includes an unknown Set, which is dropped
// without a message and without calling `stripOwn`.
bool SetCameraCommands::handledByStrip(int setSlot, const std::function<void()>& stripOwn) {
    if (!isKnownSet(setSlot)) {
        return true;
    }
    if (isCurrent(setSlot)) {
        stripOwn();
        return true;
    }
    return false;
}

// Shows the reason itself when it refuses, so callers just return on nullopt. It only checks the
// workspace's in-progress flag; the caller has to raise it before starting the write.
std::optional<SetCameraCommands::SetTarget> SetCameraCommands::writableTarget(int setSlot) const {
    if (context_.busyOwners().isCaptureModeBusy()) {
        context_.showStatus(std::string(captureModeWait));
        return std::nullopt;
    }
    auto set = target(setSlot);
    if (lock_.state().multiSessionLockApplyInProgressSlots.contains(set.workspace)) {
        context_.showStatus("Camera command already in progress");
        return std::nullopt;
    }
    return set;
}

// Requires both the assignment and the document ID, which are dereferenced unchecked. A failed
// read and a read without exposure values each show their own message and leave the cache and the
// saved entry untouched. True means that the values were stored; a failed save has already been
// shown, with `what` naming the thing that was not saved.
bool SetCameraCommands::saveCameraValues(const SetTarget& set, int setSlot,
                                         const std::string& unreadable, const std::string& noValues,
                                         std::string_view what) {
    const auto read = steps_.readCameraSettings(*set.documentID);
    if (!read) {
        context_.showFailure(unreadable);
        return false;
    }
    const auto values = storableCameraSettings(*read);
    if (!values.hasExposureValues()) {
        context_.showFailure(noValues);
        return false;
    }
    const auto& cameraKey = set.assignment->cameraID;
    // The values are cached before the entry is stored, because they were just read from the
    // camera and hold whether or not the save succeeds.
    camera_.cacheLiveSettings(cameraKey, values);
    return !showFailedSave(context_, storeEntry(values, cameraKey, setSlot), what);
}

// The entry is not pending, since its values were read from the camera and need not be sent to it.
// It carries the Set's session identity at the time of saving.
std::expected<void, std::string> SetCameraCommands::storeEntry(const CameraSettings& values,
                                                               const std::string& cameraKey,
                                                               int setSlot) {
    return lock_.putSavedPreset(SavedPreset{.cameraID = cameraKey,
                                            .setSlot = setSlot,
                                            .iso = values.iso,
                                            .shutter = values.shutter,
                                            .aperture = values.aperture,
                                            .lens = values.lens,
                                            .savedAt = context_.clock().now(),
                                            .pendingApply = false,
                                            .sessionIdentity = lock_.sessionIdentity(setSlot)});
}

// The flag is changed in memory first, since persisting takes no value of its own, and is put back
// if the write fails. The old state is remembered rather than assumed to be the opposite: locking
// a Set that is already locked and failing to write must leave it locked.
std::expected<void, std::string> SetCameraCommands::setSetLocked(int setSlot, int workspace,
                                                                 bool locked) {
    const bool before = settings_.read().lockedSetSlots.contains(setSlot);
    const auto lockAs = [this, setSlot](bool on) {
        steps_.changeSettings([setSlot, on](OrvoSettings& settings) {
            if (on) {
                settings.lockedSetSlots.insert(setSlot);
            } else {
                settings.lockedSetSlots.erase(setSlot);
            }
        });
    };
    lockAs(locked);
    auto written = steps_.persistSettings(workspace);
    if (!written) {
        // As the disk still has it.
        lockAs(before);
    }
    return written;
}

void SetCameraCommands::saveLiveCameraSettings(int setSlot) {
    if (handledByStrip(setSlot, [&] { lock_.saveLiveCameraSettings(); })) {
        return;
    }
    const auto label = steps_.setSlotLabel(setSlot);
    const auto set = target(setSlot);
    // Checked before the save, which relies on both being present.
    if (!set.assignment || !set.documentID) {
        context_.showStatus("Camera workspace is no longer assigned");
        return;
    }
    if (saveCameraValues(set, setSlot, "Could not read " + label + " camera settings",
                         "No live camera settings are available for " + label, label)) {
        context_.showStatus("Saved " + label + " camera settings");
    }
}

// Everything that can refuse comes before the cache and the in-progress flag are touched: a busy
// camera, a missing entry, an entry without usable values and a Lock that cannot be switched off.
// Past that point the completion handler is what lowers the flag.
void SetCameraCommands::applySavedCameraSettings(int setSlot) {
    if (handledByStrip(setSlot, [&] { cameraSettings_.applySavedCameraSettings(); })) {
        return;
    }
    const auto label = steps_.setSlotLabel(setSlot);
    const auto writable = writableTarget(setSlot);
    if (!writable) {
        return;
    }
    const auto& set = *writable;
    std::optional<SavedPreset> saved;
    if (set.assignment && set.documentID) {
        const auto& presets = lock_.presets();
        const auto found =
            presets.find(LockController::savedPresetKey(set.assignment->cameraID, setSlot));
        // An entry saved in another session is treated like a missing one, so its values are not
        // sent to this session's camera.
        if (found != presets.end() && lock_.isPresetInCurrentSession(found->second)) {
            saved = found->second;
        }
    }
    if (!saved) {
        context_.showStatus("No saved settings for " + label);
        return;
    }
    const auto request = CameraControlRequest::from(LockController::savedValues(*saved));
    if (request.requestedFields().empty()) {
        context_.showStatus("No valid saved camera settings to apply");
        return;
    }
    // An armed Lock would turn the camera back to its target: nothing is applied while it
    // stays on.
    if (showFailedSave(context_, setSetLocked(setSlot, set.workspace, false),
                       "the Lock off for " + label)) {
        return;
    }
    const auto cameraKey = set.assignment->cameraID;
    camera_.cacheLiveSettings(cameraKey, LockController::savedValues(*saved));
    lock_.setWorkspaceApplyInProgress(set.workspace, true);
    context_.showStatus("Applying " + label + " camera settings...");
    auto& service = captureOneService_;
    // The job captures the service by reference and copies the request and the document ID, so it
    // does not touch this object's state from the background. The session identity is captured
    // now, before the job runs, to show later whether the Set has moved on.
    context_.runInBackground(
        [&service, request, documentID = *set.documentID] {
            return service.cameraWrites().applyCameraSettings(request, std::nullopt, documentID, 4,
                                                              0.08, 4.5);
        },
        [this, setSlot, label, set, cameraKey,
         identity = lock_.sessionIdentity(setSlot)](CameraControlApplyResult result) {
            // This must run before the result is looked at, because it also lowers the in-progress
            // flag. Returning earlier would leave the workspace refusing further commands.
            if (!finishWorkspaceWrite(setSlot, set, identity)) {
                return;
            }
            // A verified result replaces the cached preset values with what the camera reported,
            // which may differ from what was asked for.
            if (result.isVerified()) {
                camera_.cacheLiveSettings(cameraKey, *result.verifiedSettings);
                context_.showStatus("Applied " + label + " camera settings");
            } else {
                context_.showStatus(result.failureReason.value_or("Capture One could not apply " +
                                                                  label + " camera settings"));
            }
        });
}

// The flag is lowered unconditionally, even for a result that is then dropped. False tells the
// caller that the session or the assignment changed during the write, so caching or announcing the
// result would credit it to the wrong camera.
bool SetCameraCommands::finishWorkspaceWrite(int setSlot, const SetTarget& set,
                                             const std::string& identity) {
    lock_.setWorkspaceApplyInProgress(set.workspace, false);
    return lock_.sessionIdentity(setSlot) == identity &&
           assignment(set.workspace) == set.assignment;
}

void SetCameraCommands::clearSavedCameraSettings(int setSlot) {
    if (handledByStrip(setSlot, [&] { lock_.clearSavedCameraSettings(); })) {
        return;
    }
    const auto label = steps_.setSlotLabel(setSlot);
    const auto set = target(setSlot);
    // Without an assigned camera the entry is looked up under the offline key, the same one that
    // setCameraSetting uses to queue a value for such a Set.
    const auto cameraKey =
        set.assignment ? set.assignment->cameraID : std::string(offlineCameraKey);
    if (!lock_.eraseSavedPreset(LockController::savedPresetKey(cameraKey, setSlot))) {
        context_.showStatus("No saved camera settings to clear for " + label);
        return;
    }
    // The two steps are chained by a short circuit: the Lock is switched off only after the saved
    // settings have been written. If either fails, its message has been shown, and polling is not
    // restarted.
    if (showFailedSave(context_, lock_.writeSavedSettings(),
                       "the cleared camera settings of " + label) ||
        showFailedSave(context_, setSetLocked(setSlot, set.workspace, false),
                       "the Lock off for " + label)) {
        return;
    }
    steps_.startPolling();
    context_.showStatus("Cleared " + label + " camera settings");
}

void SetCameraCommands::toggleCameraLock(int setSlot) {
    if (handledByStrip(setSlot, [&] { cameraSettings_.toggleCameraLock(); })) {
        return;
    }
    const auto label = steps_.setSlotLabel(setSlot);
    if (!isDualSession()) {
        // Only the selected Set's Lock acts in Single Session: a flag for another Set would
        // report a Lock that holds nothing.
        context_.showStatus("Lock follows the selected set; select " + label + " to lock it");
        return;
    }
    const auto set = target(setSlot);
    if (!set.assignment || !set.documentID) {
        context_.showStatus("Camera workspace is no longer assigned");
        return;
    }
    // Switching off needs no camera read and does not wait for the capture mode, so this branch
    // comes before both.
    if (settings_.read().lockedSetSlots.contains(setSlot)) {
        if (showFailedSave(context_, setSetLocked(setSlot, set.workspace, false),
                           "the Lock off for " + label)) {
            return;
        }
        steps_.startPolling();
        context_.showStatus("Lock off for " + label);
        return;
    }
    if (context_.busyOwners().isCaptureModeBusy()) {
        context_.showFailure("Lock is waiting for the capture mode to finish");
        return;
    }
    const auto what = "the Lock for " + label;
    // The target is read and stored before the Lock is armed, so a failed read or save cannot
    // leave a Lock switched on without fresh values to hold.
    if (!saveCameraValues(set, setSlot, "Connect the camera before using Lock",
                          "Read live settings before locking", what)) {
        return;
    }
    // Off again as the file has it when refused; the saved target stays, as it was stored.
    if (showFailedSave(context_, setSetLocked(setSlot, set.workspace, true), what)) {
        return;
    }
    steps_.startPolling();
    context_.showStatus("Lock armed for " + label);
}

// In the multi-session mode each Set answers from its own flag. Otherwise only the current Set can
// be locked, and the Lock controller decides; a leftover flag for another Set is ignored.
bool SetCameraCommands::isLockEnabled(int setSlot) const {
    if (!isKnownSet(setSlot)) {
        return false;
    }
    if (isDualSession()) {
        return settings_.read().lockedSetSlots.contains(setSlot);
    }
    return isCurrent(setSlot) && lock_.isLockEnabledForCurrentSet();
}

void SetCameraCommands::setLockEnabled(bool enabled, int setSlot) {
    if (lock_.state().isLoadingCameraSettingsPreset || !isKnownSet(setSlot)) {
        return;
    }
    // The toggle is used only when the wanted state differs from the present one. Asking for "on"
    // twice would otherwise switch the Lock off the second time; here it just reports that the
    // Lock is armed.
    if (enabled != isLockEnabled(setSlot)) {
        toggleCameraLock(setSlot);
        return;
    }
    const auto label = steps_.setSlotLabel(setSlot);
    context_.showStatus(enabled ? "Lock is already armed for " + label
                                : "Lock is already off for " + label);
}

void SetCameraCommands::setCameraSetting(FieldKey field, const std::string& value, int setSlot) {
    if (handledByStrip(setSlot, [&] { cameraSettings_.setCameraSetting(field, value); })) {
        return;
    }
    // A field without an exposure counterpart cannot be written. It is refused before the busy
    // checks, so the answer does not depend on what the camera is doing.
    const auto changed = exposureField(field);
    if (!changed) {
        context_.showStatus("Lens is read-only");
        return;
    }
    const auto writable = writableTarget(setSlot);
    if (!writable) {
        return;
    }
    const auto& set = *writable;
    const auto label = steps_.setSlotLabel(setSlot);
    const std::string name(fieldTitle(field));
    const auto saved = lock_.savedPreset(setSlot);
    // Without a camera or a document the value is kept for later instead of sent. Starting from
    // the saved entry preserves what was stored before: with ISO 400 saved, queuing shutter 1/125
    // leaves an entry with both.
    if (!set.assignment || !set.documentID) {
        auto values = saved ? LockController::savedValues(*saved) : liveSettings(setSlot);
        settingValue(values, *changed) = value;
        const auto cameraKey =
            set.assignment ? set.assignment->cameraID : std::string(offlineCameraKey);
        context_.showStatus(lock_.storeSavedPreset(values, cameraKey, setSlot, true)
                                ? "Queued " + name + " " + value + " for " + label
                                : "Could not queue " + name);
        return;
    }
    const bool locked = settings_.read().lockedSetSlots.contains(setSlot);
    // A locked Set starts from its saved target, not from the live values, so a drifted camera
    // cannot alter the rest of the target. With a target of ISO 100 and f/8 and a live ISO of 200,
    // choosing f/11 gives ISO 100 and f/11.
    auto values = locked && saved ? LockController::savedValues(*saved) : liveSettings(setSlot);
    settingValue(values, *changed) = value;
    // The request carries just the changed field, while `values` holds the full set for the cache
    // and the saved entry. An unusable value is refused here, before either has been changed.
    const auto request = singleValueRequest(*changed, value);
    if (request.requestedFields().empty()) {
        context_.showStatus(name + " value is unavailable");
        return;
    }
    const auto cameraKey = set.assignment->cameraID;
    // The strip may be on this workspace while another Set number is selected. What it shows must
    // then follow the change as well as the cache.
    const bool own = set.workspace == camera_.cameraSlot();
    camera_.cacheLiveSettings(cameraKey, values);
    if (own) {
        camera_.showLiveSettings(values);
    }
    // Recorded before the write begins and withdrawn in the completion handler if the write is not
    // verified.
    camera_.liveReadFilter().acknowledgeSentValue(cameraKey, *changed, value);
    // The Lock's target is moved before the command goes out. With the old target still in place,
    // an armed Lock would turn the camera back from the new value.
    if (locked) {
        lock_.storeSavedPreset(values, cameraKey, setSlot, false);
        setSetLocked(setSlot, set.workspace, true);
        lock_.setWorkspaceApplyInProgress(set.workspace, true);
        context_.showStatus("Updating locked " + name + " for " + label + "...");
    } else {
        lock_.setWorkspaceApplyInProgress(set.workspace, true);
        context_.showStatus("Sending " + name + " " + value + " to " + label + "...");
    }
    auto& bridge = camera_.cameraBridge();
    // As when applying a preset, the job holds a reference to the bridge and copies of its inputs,
    // and the rest happens in the completion handler.
    context_.runInBackground(
        [&bridge, request, documentID = *set.documentID] {
            return bridge.applyCameraControl(request, std::nullopt, documentID, 2, 0.04, 4.5);
        },
        [this, setSlot, set, cameraKey, own, locked, values, name, value, label,
         identity = lock_.sessionIdentity(setSlot)](CameraControlApplyResult result) {
            if (!finishWorkspaceWrite(setSlot, set, identity)) {
                return;
            }
            if (result.isVerified()) {
                camera_.cacheLiveSettings(cameraKey, *result.verifiedSettings);
                if (own) {
                    camera_.showLiveSettings(*result.verifiedSettings);
                }
                if (locked) {
                    // The stored target stays what was asked for, `values`, while the cache and
                    // the strip take what the camera reported.
                    lock_.storeSavedPreset(values, cameraKey, setSlot, false);
                    context_.showStatus("Locked " + name + " " + value + " for " + label);
                } else {
                    context_.showStatus("Sent " + name + " " + value + " to " + label);
                }
                return;
            }
            camera_.liveReadFilter().forgetAcknowledgment(cameraKey);
            // A failed write can still bring back settings read from the camera. They replace the
            // values shown in advance, so the cache and the strip return to what the camera really
            // has.
            if (result.verifiedSettings) {
                camera_.cacheLiveSettings(cameraKey, *result.verifiedSettings);
                if (own) {
                    camera_.showLiveSettings(*result.verifiedSettings);
                }
            }
            context_.showStatus(
                result.failureReason.value_or("Capture One could not apply " + name));
        });
}

// For the strip's own workspace the live values count only if the live camera loosely matches the
// current assignment; otherwise the result is empty and the cache is not consulted. Other
// workspaces use the values cached for their assigned camera. Empty settings therefore mean that
// nothing is known, not that the camera has no values.
CameraSettings SetCameraCommands::liveSettings(int setSlot) const {
    if (!isKnownSet(setSlot)) {
        return {};
    }
    const auto set = target(setSlot);
    if (set.workspace == camera_.cameraSlot()) {
        const auto current = camera_.currentCameraAssignment();
        const auto& live = camera_.state().liveCamera;
        if (current && live && matches(*current, *live, false)) {
            return camera_.state().liveSettings;
        }
    } else if (set.assignment) {
        if (auto cached = camera_.cachedLiveSettings(set.assignment->cameraID)) {
            return *cached;
        }
    }
    return CameraSettings{};
}

}  // namespace lumora
