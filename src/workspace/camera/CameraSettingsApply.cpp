// Writing the selected Set's saved settings to the camera, now or once it is back.

#include <algorithm>

#include "camera/settings/LockMessages.h"
#include "camera/values/ExposureValues.h"
#include "camerabridge/CameraRequestWithReadBack.h"
#include "camerabridge/CaptureOneCameraBridge.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "platform/Clock.h"
#include "text/Text.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/camera/CameraSettingsController.h"
#include "workspace/lock/LockController.h"

namespace lumora {

namespace {

// Shared by the code that shows this status and the code that later compares the status line with
// it, so both must use the same text.
constexpr std::string_view preparingQueuedSettings = "Preparing queued camera settings...";

}  // namespace

// Takes one of two ways. With the camera away, the values are stored as a pending entry that
// startQueuedSettingsApply picks up later. With it connected, the Lock is switched off, the strip
// is claimed, and the write with its read-back runs in the background. Nothing is sent if the
// Lock's switch-off could not be stored.
void CameraSettingsController::applySavedCameraSettings() {
    if (isApplyingSettings()) {
        return;
    }
    const auto saved = lock_.state().savedPreset;
    if (!saved) {
        context_.showStatus("No saved settings to apply");
        return;
    }
    const auto values = LockController::savedValues(*saved);
    if (!isCameraConnected()) {
        // The queue entry goes under the camera named in the saved settings, not under whichever
        // camera is current. An empty key skips the store altogether.
        const auto cameraKey = text::trimmedWhiteSpace(saved->cameraID);
        // An entry without an exposure value is refused by the store: nothing is queued then.
        const bool queued =
            !cameraKey.empty() && lock_.storeSavedPreset(values, cameraKey, std::nullopt, true);
        context_.showStatus(queued ? "Queued settings for the next camera connection"
                                   : "No camera settings are available to queue");
        return;
    }
    if (camera_.resetLiveStateWithoutSession()) {
        return;
    }
    // An armed Lock would turn the camera back to its target: no apply while it stays on.
    if (lock_.isLockEnabledForCurrentSet() && !switchLockOff()) {
        return;
    }
    beginApplyingSettings();
    camera_.invalidateLiveRefresh();
    context_.showStatus("Applying saved settings...");
    const auto request = CameraControlRequest::from(values);
    if (request.requestedFields().empty()) {
        // The claim is released on this early way out as well. Left set, it would make the next
        // apply return at once and setCameraSetting answer that a command is in progress.
        endApplyingSettings();
        context_.showStatus("No valid saved camera settings to apply");
        return;
    }
    const auto session = selectedSetSession();
    const auto documentID =
        session ? std::optional(session->sessionID) : std::optional<std::string>{};
    selectCurrentCamera(documentID);
    // The key under which the read-back is published. Without a current camera, the one whose live
    // values are on display stands in; it can still be empty.
    auto cameraID = camera_.currentCameraID();
    if (!cameraID) {
        cameraID = camera_.displayedLiveCameraID();
    }
    // The Set and its session identity are noted before the write starts, so the completion can
    // tell whether the strip still shows what was written.
    const int slot = steps_.selectedSetSlot();
    auto& service = captureOneService_;
    auto& clock = context_.clock();
    // The background part works on copies of the document ID and the request and reads nothing
    // from this controller, so a change of Set meanwhile cannot alter what is sent.
    context_.runInBackground(
        [&service, &clock, documentID, request] {
            return applyCameraRequestWithReadBack(service, clock, documentID, request,
                                                  std::nullopt);
        },
        [this, slot, identity = lock_.sessionIdentity(slot),
         cameraID](CameraRequestReadBack outcome) {
            // Comes before the check below, because its early return would otherwise leave the
            // strip claimed.
            endApplyingSettings();
            // The user moved on to another Set or session while the camera was written.
            if (steps_.selectedSetSlot() != slot || lock_.sessionIdentity(slot) != identity) {
                return;
            }
            const auto& result = outcome.result;
            if (result.isVerified()) {
                camera_.publishLiveSettings(*result.verifiedSettings, cameraID, std::nullopt);
                context_.showStatus("Applied saved settings");
            } else {
                // Even an unverified write may have read something back. Showing it tells the user
                // what the camera holds now, instead of what was asked for.
                if (result.verifiedSettings) {
                    camera_.publishLiveSettings(*result.verifiedSettings, cameraID,
                                                CameraSettingsReadMode::fastPolling);
                }
                showFailure(result.applyFailureMessage(outcome.before)
                                .value_or("Camera settings not applied."));
            }
            // Runs after success and failure alike, so the strip ends on a fresh read.
            camera_.refreshLiveSettings();
        });
}

// Asked twice for each attempt, once after the delay and once after the write. The Set, the camera
// and the session must be those of the snapshot, and the stored entry must still equal it. If the
// user queues ISO 800 while an attempt for ISO 400 is waiting, the entries differ and the older
// attempt gives up without touching the newer one.
bool CameraSettingsController::queuedApplyStillValid(const QueuedApply& queued) const {
    if (steps_.selectedSetSlot() != queued.setSlot ||
        camera_.currentCameraID() != std::optional(queued.cameraKey)) {
        return false;
    }
    const auto session = selectedSetSession();
    if (!session || session->sessionID != queued.documentID) {
        return false;
    }
    const auto& presets = lock_.presets();
    const auto entry =
        presets.find(LockController::savedPresetKey(queued.cameraKey, queued.setSlot));
    return entry != presets.end() && lock_.isPresetInCurrentSession(entry->second) &&
           entry->second == queued.queued;
}

// Undoes both claims made by applyQueuedSettings: the key in flight and the strip itself. Each
// path out of an attempt has to come through here, or the key would block later attempts for the
// same camera and Set.
void CameraSettingsController::finishQueuedApply(const QueuedApply& queued) {
    auto keys = state_.pendingCameraApplyInProgressKeys;
    keys.erase(LockController::savedPresetKey(queued.cameraKey, queued.setSlot));
    context_.publish(state_, &CameraSettingsState::pendingCameraApplyInProgressKeys,
                     std::move(keys));
    endApplyingSettings();
}

void CameraSettingsController::startQueuedSettingsApply(
    const std::string& cameraKey, const std::optional<std::string>& cameraName) {
    if (lock_.state().isLoadingCameraSettingsPreset) {
        return;
    }
    const int setSlot = steps_.selectedSetSlot();
    const auto key = LockController::savedPresetKey(cameraKey, setSlot);
    const auto& presets = lock_.presets();
    const auto entry = presets.find(key);
    // An entry may exist merely as the Set's saved settings; only one marked pending is waiting to
    // be written.
    if (entry == presets.end() || !lock_.isPresetInCurrentSession(entry->second) ||
        !entry->second.pendingApply) {
        return;
    }
    const auto session = selectedSetSession();
    if (!session || state_.pendingCameraApplyInProgressKeys.contains(key) || !isCameraConnected()) {
        return;
    }
    // The entry is copied, not referred to, because queuedApplyStillValid later compares this
    // snapshot with whatever is stored by then.
    applyQueuedSettings(QueuedApply{.setSlot = setSlot,
                                    .cameraKey = cameraKey,
                                    .cameraName = cameraName,
                                    .documentID = session->sessionID,
                                    .queued = entry->second});
}

// Claims the key and the strip at once, waits for the delay, then does the slow work in the
// background: fetch the camera's value lists, snap the target to them and write. The completion
// stores the result only if the snapshot still holds.
void CameraSettingsController::applyQueuedSettings(const QueuedApply& queued, double delay,
                                                   double window) {
    const auto key = LockController::savedPresetKey(queued.cameraKey, queued.setSlot);
    // The key guards against a second attempt for the same camera and Set; the flag guards against
    // any other write on the strip.
    if (state_.pendingCameraApplyInProgressKeys.contains(key) || isApplyingSettings()) {
        return;
    }
    auto keys = state_.pendingCameraApplyInProgressKeys;
    keys.insert(key);
    context_.publish(state_, &CameraSettingsState::pendingCameraApplyInProgressKeys,
                     std::move(keys));
    beginApplyingSettings();
    camera_.invalidateLiveRefresh();
    context_.showStatus(std::string(preparingQueuedSettings));

    context_.after(delay, [this, queued, window] {
        if (!queuedApplyStillValid(queued) || !isCameraConnected()) {
            finishQueuedApply(queued);
            // The entry stays queued for the next read that finds the camera; the status must
            // not keep announcing an attempt that is over.
            if (context_.statusMessage() == preparingQueuedSettings) {
                context_.showStatus("Queued settings are still pending");
            }
            return;
        }
        const auto target = LockController::savedValues(queued.queued);
        auto& service = captureOneService_;
        auto& clock = context_.clock();
        struct Outcome {
            CameraSettingCapabilities lists;
            CameraControlApplyResult result;
        };
        context_.runInBackground(
            [&service, &clock, queued, target, window] {
                const std::optional<std::string> documentID = queued.documentID;
                const double start = clock.uptime();
                auto lists = service.cameras().availableCameraValues(std::nullopt, documentID);
                const bool noLists =
                    lists.iso.empty() && lists.shutter.empty() && lists.aperture.empty();
                // One more try when all three lists came back empty, but only if the first answer
                // was quick. With the default window of 2 seconds the limit is max(0.9, 0.2), so
                // an answer after 0.3 seconds is followed by a short sleep and a second request,
                // while one after 1 second is taken as it is.
                if (noLists && clock.uptime() - start < std::max(window * 0.45, 0.2)) {
                    clock.sleepFor(0.12);
                    lists = service.cameras().availableCameraValues(std::nullopt, documentID);
                }
                const auto hint = queued.cameraName
                                      ? std::optional<std::string_view>(*queued.cameraName)
                                      : std::optional<std::string_view>{};
                // Only the three exposure values are sent; a saved lens is left out. The camera's
                // name helps with the ISO alone.
                const CameraControlRequest request{
                    .iso = snapISOToOptions(target.iso, lists.iso, hint),
                    .shutter = snapShutterToOptions(target.shutter, lists.shutter),
                    .aperture = snapApertureToOptions(target.aperture, lists.aperture)};
                // The last argument is half the window but never under 0.75: 1.0 for the default
                // window of 2, and 0.75 for a window of 1.
                auto result = service.cameraWrites().applyCameraSettings(
                    request, std::nullopt, documentID, 4, 0.06, std::max(window * 0.5, 0.75));
                return Outcome{.lists = std::move(lists), .result = std::move(result)};
            },
            [this, queued, target](Outcome outcome) {
                // Released before the validity check, so an outdated attempt also frees the strip.
                // Its outcome is then ignored and the stored entry stays as it is.
                finishQueuedApply(queued);
                if (!queuedApplyStillValid(queued)) {
                    return;
                }
                auto cache = state_.cameraSettingValueCache;
                const std::pair<FieldKey, const std::vector<std::string>*> lists[] = {
                    {FieldKey::iso, &outcome.lists.iso},
                    {FieldKey::shutter, &outcome.lists.shutter},
                    {FieldKey::aperture, &outcome.lists.aperture}};
                // An empty list leaves the cached one for that field in place, so a failed request
                // does not wipe what the picker already offers.
                for (const auto& [field, list] : lists) {
                    if (!list->empty()) {
                        cache[field] = *list;
                    }
                }
                context_.publish(state_, &CameraSettingsState::cameraSettingValueCache,
                                 std::move(cache));
                const auto& result = outcome.result;
                // The entry is left pending here, so a later live read that finds the camera can
                // start another attempt.
                if (!result.isVerified()) {
                    context_.showStatus(result.failureReason
                                            ? "Queued settings are still pending - " +
                                                  *result.failureReason
                                            : std::string("Queued settings are still pending"));
                    return;
                }
                // What the camera read back is stored, not the target, since snapping may have
                // moved a value. Storing it with the pending mark off takes it out of the queue.
                // This has to follow the validity check, as the entry no longer equals the
                // snapshot afterwards.
                const auto& applied = *result.verifiedSettings;
                lock_.storeSavedPreset(applied, queued.cameraKey, std::nullopt, false);
                camera_.publishLiveSettings(applied, queued.cameraKey, std::nullopt);
                context_.showStatus(queuedApplyMessage(target, applied));
                camera_.refreshLiveSettings();
            });
    });
}

}  // namespace lumora
