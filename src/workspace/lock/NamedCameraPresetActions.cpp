/*
 * Saves, deletes and loads named camera presets, a load being a chain of steps that spans several
 * callbacks. loadCameraSettingsPreset gathers a LoadRun, claims the strips that take part and
 * stores the Lock as off; waitForQuiet then polls until no strip touches the camera, and
 * storeAndApply saves the values for the Set and writes them or leaves them queued. The LoadRun
 * travels through the callbacks by shared pointer. Once the strips are claimed, the way out is
 * finishLoad, which releases them.
 */
#include "workspace/lock/NamedCameraPresetActions.h"

#include <algorithm>

#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "platform/Clock.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/camera/CameraSettingsController.h"
#include "workspace/lock/LockController.h"

namespace lumora {

using Busy = WorkspaceBusyOwners::Activity;

namespace {

constexpr std::string_view waitForCameraOperation =
    "Wait for the current camera operation to finish before switching presets";

}  // namespace

// Keeps one load alive across its callbacks. The session and camera are those found at the start,
// for workspaceChanged to compare with later. The participants are plain pointers that the run
// does not own, so the strips must outlive the load.
struct NamedCameraPresetActions::LoadRun {
    OrvoHelperCameraSettingsPreset preset;
    int setSlot = 1;
    int workspace = 1;
    std::optional<CaptureOneSessionAssignment> session;
    std::optional<CameraAssignment> camera;
    std::vector<NamedCameraPresetActions*> participants;
    // In seconds of the clock's uptime, not a time of day.
    double deadline = 0;
    std::function<void(bool)> done;
};

// The named presets work on store_, so store_ has to be declared before named_ in the class:
// members are built in the order of declaration.
NamedCameraPresetActions::NamedCameraPresetActions(const WorkspaceContext& context,
                                                   CaptureOneService& captureOneService,
                                                   OrvoStorage& storage, CameraController& camera,
                                                   CameraSettingsController& cameraSettings,
                                                   LockController& lock,
                                                   NamedCameraPresetSteps steps)
    : context_(context),
      captureOneService_(captureOneService),
      camera_(camera),
      cameraSettings_(cameraSettings),
      lock_(lock),
      steps_(std::move(steps)),
      store_(storage),
      named_(store_) {}

// Saved settings that hold no value a control request can carry do not make a preset.
bool NamedCameraPresetActions::canCreateCameraPreset() const {
    const auto& saved = lock_.state().savedPreset;
    return saved && !CameraControlRequest::from(LockController::savedValues(*saved))
                         .requestedFields()
                         .empty();
}

bool NamedCameraPresetActions::canLoadCameraPreset() const {
    return !isBusyForPresetLoad();
}

// Takes the values from the Set's saved settings, not from the live camera. The Lock controller
// reloads its presets only after a successful save, so a refused one leaves its list untouched.
bool NamedCameraPresetActions::saveCameraSettingsPreset(std::string_view name,
                                                        std::optional<int> setSlot) {
    auto saved = named_.save(name, lock_.savedPreset(setSlot.value_or(steps_.selectedSetSlot())));
    if (!saved) {
        context_.showStatus(saved.error());
        return false;
    }
    lock_.reloadCameraSettingsPresets();
    context_.showStatus(saved->statusMessage);
    return true;
}

bool NamedCameraPresetActions::deleteCameraSettingsPresets(const std::set<Uuid>& ids) {
    // An empty selection is refused without a message, and the store is not touched.
    if (ids.empty()) {
        return false;
    }
    auto removed = named_.remove(ids);
    if (!removed) {
        context_.showStatus(removed.error());
        return false;
    }
    lock_.reloadCameraSettingsPresets();
    context_.showStatus(removed->statusMessage);
    return true;
}

// A claim raises the loading mark tested here, so a strip already taking part in one load is busy
// for a second.
bool NamedCameraPresetActions::isBusyForPresetLoad() const {
    const auto& busy = context_.busyOwners();
    return lock_.state().isLoadingCameraSettingsPreset || cameraSettings_.isApplyingSettings() ||
           busy.isCaptureModeBusy();
}

// Raises the marks first, then takes the Set out of the locked ones and, outside multi-session
// mode, disarms the autopilot. With Sets 1 and 3 locked, a load into Set 3 leaves 1 locked, and
// the returned function puts 1 and 3 back. That function restores settings only; the marks are
// left to releasePresetLoad.
std::function<void()> NamedCameraPresetActions::claimForPresetLoad(int setSlot) {
    lock_.setLoadingCameraSettingsPreset(true);
    cameraSettings_.beginApplyingSettings();
    // A pending retry would start a live read in the middle of the load.
    lock_.cancelLockWatchdogRetry();
    std::set<int> lockedBefore;
    bool armedBefore = false;
    // The change has to run before this call returns, since it fills the two locals that the undo
    // function copies below.
    steps_.changeSettings([&](OrvoSettings& settings) {
        lockedBefore = settings.lockedSetSlots;
        armedBefore = settings.autoPilotEnabled;
        settings.lockedSetSlots.erase(setSlot);
        // In multi-session mode the autopilot switch is left as it was, and just this Set's Lock
        // goes off.
        if (settings.sessionWorkflowMode != SessionWorkflowMode::multi) {
            settings.autoPilotEnabled = false;
        }
    });
    return [this, lockedBefore, armedBefore] {
        steps_.changeSettings([&](OrvoSettings& settings) {
            settings.lockedSetSlots = lockedBefore;
            settings.autoPilotEnabled = armedBefore;
        });
    };
}

// Undoes the marks of claimForPresetLoad in reverse order. The Lock stays off.
void NamedCameraPresetActions::releasePresetLoad() {
    cameraSettings_.endApplyingSettings();
    lock_.setLoadingCameraSettingsPreset(false);
}

// Leaves out the loading mark tested by isBusyForPresetLoad: the claim has raised it itself, so
// the wait could not end before its time limit.
bool NamedCameraPresetActions::isQuietForPresetLoad(int workspace) const {
    const auto& busy = context_.busyOwners();
    return !camera_.state().isRefreshingLiveSettings && !busy.isBusy(Busy::lockApply) &&
           !busy.isBusy(Busy::lockCaptureVerification) &&
           !lock_.state().multiSessionLockApplyInProgressSlots.contains(workspace);
}

// Checks what can be refused without side effects first, and claims the strips after that. The
// call returns before a load that has to wait or write is over.
void NamedCameraPresetActions::loadCameraSettingsPreset(const Uuid& id, std::optional<int> setSlot,
                                                        std::function<void(bool)> done) {
    const auto answer = [&done](bool succeeded) {
        if (done) {
            done(succeeded);
        }
    };
    if (!canLoadCameraPreset()) {
        context_.showStatus(std::string(waitForCameraOperation));
        return answer(false);
    }
    // Settled once here: selecting another Set during the load does not change where the preset
    // goes.
    const int slot = setSlot.value_or(steps_.selectedSetSlot());
    const auto slots = steps_.allSetSlots();
    // A Set named from outside that is not one of the strip's changes nothing.
    if (std::find(slots.begin(), slots.end(), slot) == slots.end()) {
        return answer(false);
    }
    auto preset = named_.presetToLoad(id);
    if (!preset) {
        context_.showStatus(preset.error());
        return answer(false);
    }
    auto run = std::make_shared<LoadRun>();
    // The run owns its copy of the values, so deleting the preset during the wait does not disturb
    // the load.
    run->preset = std::move(*preset);
    run->setSlot = slot;
    run->workspace = steps_.workspaceOfSet(slot);
    run->session = steps_.sessionAssignment(run->workspace);
    const auto& assignments = camera_.state().assignments;
    // Without an assignment the run's camera stays empty, which is allowed: the settings are then
    // queued.
    if (auto found = assignments.find(run->workspace); found != assignments.end()) {
        run->camera = found->second;
    }
    // This strip comes first, and a strip named twice is entered once. A double entry would be
    // claimed and released twice.
    run->participants = {this};
    for (auto* other : steps_.otherParticipants(run->workspace)) {
        if (other && std::find(run->participants.begin(), run->participants.end(), other) ==
                         run->participants.end()) {
            run->participants.push_back(other);
        }
    }
    run->done = std::move(done);
    if (std::any_of(run->participants.begin(), run->participants.end(),
                    [](const auto* each) { return each->isBusyForPresetLoad(); })) {
        context_.showStatus(std::string(waitForCameraOperation));
        return answer(false);
    }
    // The test above and the claim run back to back, so no other operation slips between.
    std::vector<std::function<void()>> lockAsBefore;
    for (auto* each : run->participants) {
        lockAsBefore.push_back(each->claimForPresetLoad(slot));
    }
    // The Lock must not come back armed over the loaded values: nothing is loaded while its
    // switch off is not stored.
    if (auto written = steps_.persistSettings(run->workspace); !written) {
        // The disk still has the Lock on, so the settings in memory are put back to agree with it
        // before the strips are released.
        for (const auto& undo : lockAsBefore) {
            undo();
        }
        showFailedSave(context_, written, "the Lock off for " + steps_.setSlotLabel(slot));
        return finishLoad(run, false);
    }
    if (steps_.isPollingLifecycleActive()) {
        steps_.startPolling();
    }
    // Uptime is not moved by a change of the system's time. A load that starts waiting at 100
    // seconds gives up after 108, which is about 320 steps of 0.025.
    run->deadline = context_.clock().uptime() + cameraQuietLimit;
    waitForQuiet(run);
}

// Tests before it waits, so a camera that is already quiet gets the preset without delay. Quiet
// also wins over the deadline when both are reached in the same check.
void NamedCameraPresetActions::waitForQuiet(const std::shared_ptr<LoadRun>& run) {
    // One busy strip is enough to go on waiting, as the strips may share the workspace's camera.
    const bool quiet =
        std::all_of(run->participants.begin(), run->participants.end(),
                    [&](const auto* each) { return each->isQuietForPresetLoad(run->workspace); });
    if (quiet) {
        return storeAndApply(run);
    }
    if (context_.clock().uptime() < run->deadline) {
        context_.after(cameraQuietStep, [this, run] { waitForQuiet(run); });
        return;
    }
    // The Lock's switch off is already stored and is not taken back, which is why the message
    // mentions it.
    context_.showStatus("Camera is busy. Lock is off; try selecting the preset again.");
    finishLoad(run, false);
}

// Compares optional values, so a workspace that had no camera and still has none counts as
// unchanged, while one that gained or lost a camera counts as changed.
bool NamedCameraPresetActions::workspaceChanged(const LoadRun& run) const {
    const auto& assignments = camera_.state().assignments;
    const auto found = assignments.find(run.workspace);
    const auto camera = found == assignments.end() ? std::nullopt : std::optional(found->second);
    return steps_.sessionAssignment(run.workspace) != run.session || camera != run.camera;
}

// Runs once the strips are quiet. The saved settings are replaced first and the camera is written
// afterwards, so a write that fails leaves the preset as the Set's saved settings.
void NamedCameraPresetActions::storeAndApply(const std::shared_ptr<LoadRun>& run) {
    // The wait may have lasted seconds, long enough for another camera or session to be assigned.
    if (workspaceChanged(*run)) {
        context_.showStatus("The camera or session changed. Select the preset again.");
        return finishLoad(run, false);
    }
    lock_.resetLockCaptureVerification();
    camera_.invalidateLiveRefresh();
    // True when the load targets what this strip shows. It decides where the camera ID comes from
    // and whether the result is published or just cached.
    const bool current =
        run->setSlot == steps_.selectedSetSlot() && run->workspace == camera_.cameraSlot();
    std::optional<std::string> cameraKey =
        current ? camera_.currentCameraID()
                : (run->camera ? std::optional(run->camera->cameraID) : std::nullopt);
    // Without a camera the settings are filed under the offline key.
    const auto key = cameraKey.value_or(std::string(offlineCameraKey));
    const auto session = steps_.sessionDescriptor(run->workspace);
    // Needs an open session as well as a camera. With either missing the settings are marked as
    // pending, nothing is sent, and the load still counts as a success.
    const bool applyNow =
        session && (current ? cameraSettings_.isCameraConnected() : run->camera.has_value());
    const auto& preset = run->preset;
    lock_.putSavedPreset(SavedPreset{.cameraID = key,
                                     .setSlot = run->setSlot,
                                     .iso = preset.iso,
                                     .shutter = preset.shutter,
                                     .aperture = preset.aperture,
                                     .lens = preset.lens,
                                     .savedAt = context_.clock().now(),
                                     .pendingApply = !applyNow,
                                     .sessionIdentity = lock_.sessionIdentity(run->setSlot)});
    if (!applyNow) {
        context_.showStatus("Loaded " + preset.name +
                            ". Lock off; settings queued for the camera.");
        return finishLoad(run, true);
    }
    context_.showStatus("Applying " + preset.name + "...");
    // The lens is kept in the saved settings but is not part of what is written to the camera.
    const CameraControlRequest request{
        .iso = preset.iso, .shutter = preset.shutter, .aperture = preset.aperture};
    auto& service = captureOneService_;
    // The background step gets the service and copies of the request and document ID; the run and
    // the strips are left to the result step.
    context_.runInBackground(
        [&service, request, documentID = session->sessionID] {
            return service.cameraWrites().applyCameraSettings(request, std::nullopt, documentID, 4,
                                                              0.08, 4.5);
        },
        [this, run, current, key](CameraControlApplyResult result) {
            const auto& name = run->preset.name;
            // Checked again, as the workspace can change during the write too; the values read
            // back would then belong to a camera it no longer has.
            if (workspaceChanged(*run)) {
                context_.showStatus("Camera preset operation finished after the workspace changed");
                return finishLoad(run, false);
            }
            // A write that was sent but not confirmed by reading back counts as failed. The
            // verified settings are used only past this point.
            if (!result.isVerified()) {
                context_.showStatus(
                    result.failureReason.value_or("The camera could not apply " + name));
                return finishLoad(run, false);
            }
            if (current) {
                camera_.publishLiveSettings(*result.verifiedSettings, key, std::nullopt);
            } else {
                // A camera that this strip does not show has its values cached under its own key,
                // leaving the displayed ones alone.
                camera_.cacheLiveSettings(key, *result.verifiedSettings);
            }
            context_.showStatus("Applied " + name + ". Lock off.");
            finishLoad(run, true);
        });
}

// Called once the strips have been claimed, for success and failure alike. They are released
// before the callback runs, so the callback may start another load without finding them busy.
void NamedCameraPresetActions::finishLoad(const std::shared_ptr<LoadRun>& run, bool succeeded) {
    for (auto* each : run->participants) {
        each->releasePresetLoad();
    }
    if (run->done) {
        run->done(succeeded);
    }
}

}  // namespace lumora
