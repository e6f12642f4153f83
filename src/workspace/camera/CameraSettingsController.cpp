/*
 * Answers what the camera panel shows and offers, and holds the small helpers that the camera
 * writes share. Shown values come from the camera controller's live settings and the Lock
 * controller's saved preset. Offered values come from a cache filled in the background from
 * Capture One, with the model's usual values standing in when there is no list. A write claims the
 * strip with beginApplyingSettings and must give it back with endApplyingSettings, whatever its
 * outcome. State is changed by copying a member, editing the copy and publishing it.
 */
#include "workspace/camera/CameraSettingsController.h"

#include "camera/settings/LockFieldStates.h"
#include "camera/values/CameraSettingValues.h"
#include "camera/values/ExposureValues.h"
#include "camerabridge/CaptureOneCameraBridge.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/lock/LockController.h"

namespace lumora {

using Busy = WorkspaceBusyOwners::Activity;

// The context, service, camera and Lock controllers are held by reference and must outlive this
// object; the settings access and the steps are moved in and owned.
CameraSettingsController::CameraSettingsController(const WorkspaceContext& context,
                                                   CaptureOneService& captureOneService,
                                                   CameraController& camera, LockController& lock,
                                                   SettingsAccess settings,
                                                   CameraSettingsSteps steps)
    : context_(context),
      captureOneService_(captureOneService),
      camera_(camera),
      lock_(lock),
      settings_(std::move(settings)),
      steps_(std::move(steps)) {}

// The flag lives in the Lock controller's state, not in this controller's own.
bool CameraSettingsController::isApplyingSettings() const {
    return lock_.state().isApplyingSettings;
}

// Sets two marks, the busy owner and the Lock controller's flag. They must change together, so
// writes go through this pair of methods instead of setting either one alone.
void CameraSettingsController::beginApplyingSettings() {
    context_.busyOwners().begin(Busy::settingsApply);
    lock_.setApplyingSettings(true);
}

void CameraSettingsController::endApplyingSettings() {
    context_.busyOwners().end(Busy::settingsApply);
    lock_.setApplyingSettings(false);
}

// Any status other than active or standby counts as away, which sends writes to the queue and the
// picker to default values.
bool CameraSettingsController::isCameraConnected() const {
    const auto status = camera_.currentCameraStatus();
    return status == CameraSlotStatus::active || status == CameraSlotStatus::standby;
}

bool CameraSettingsController::isDualSession() const {
    return settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi;
}

std::optional<CaptureOneSessionDescriptor> CameraSettingsController::selectedSetSession() const {
    return steps_.sessionDescriptor(steps_.selectedSetWorkspace());
}

// In dual-session mode nothing is selected, and the write is addressed by its document ID alone.
// The same holds when the current camera has no Capture One identifier.
void CameraSettingsController::selectCurrentCamera(const std::optional<std::string>& documentID) {
    if (isDualSession()) {
        return;
    }
    if (auto identifier = camera_.captureOneIdentifierForCurrentCamera()) {
        // Bounded by the selection script's own time-out; its answer changes nothing here.
        captureOneService_.cameras().selectCamera(*identifier, documentID);
    }
}

void CameraSettingsController::showFailure(const std::string& message) {
    context_.showStatus(message);
    steps_.showSetRecallWarning(message);
}

// The live camera comes before the assigned one, and for either the display name stands in for an
// empty model name.
std::optional<std::string> CameraSettingsController::modelHint() const {
    if (const auto& live = camera_.state().liveCamera) {
        return live->modelName.empty() ? live->displayName : live->modelName;
    }
    if (auto assignment = camera_.currentCameraAssignment()) {
        return assignment->modelName.empty() ? assignment->displayName : assignment->modelName;
    }
    return std::nullopt;
}

std::vector<std::string> CameraSettingsController::fallbackValues(FieldKey field) const {
    const auto hint = modelHint();
    return defaultValueOptions(
        field, hint ? std::optional<std::string_view>(*hint) : std::optional<std::string_view>{});
}

// Blank while the camera is away, even if the live settings still hold values from before.
std::string CameraSettingsController::liveSettingValue(FieldKey field) const {
    if (!isCameraConnected()) {
        return {};
    }
    return settingValue(camera_.state().liveSettings, field);
}

std::string CameraSettingsController::savedSettingValue(FieldKey field) const {
    const auto& saved = lock_.state().savedPreset;
    if (!saved) {
        return {};
    }
    return settingValue(LockController::savedValues(*saved), field);
}

// The live values pass through liveSettingValue, so a camera that is away is compared as all
// blanks.
FieldVisualState CameraSettingsController::lockFieldState(FieldKey field) const {
    const auto& saved = lock_.state().savedPreset;
    const CameraSettings live{.iso = liveSettingValue(FieldKey::iso),
                              .shutter = liveSettingValue(FieldKey::shutter),
                              .aperture = liveSettingValue(FieldKey::aperture),
                              .lens = liveSettingValue(FieldKey::lens)};
    // The namespace is spelled out because the member of the same name hides the free function.
    return lumora::lockFieldState(
        field, live, saved ? std::optional(LockController::savedValues(*saved)) : std::nullopt);
}

// The lens has no default list: it gets what is cached or nothing. An exposure field ignores its
// cache while the camera is away and uses the model's values.
std::vector<std::string> CameraSettingsController::cameraSettingValues(FieldKey field) const {
    if (!isCameraConnected() && field != FieldKey::lens) {
        return fallbackValues(field);
    }
    const auto cached = state_.cameraSettingValueCache.find(field);
    if (cached != state_.cameraSettingValueCache.end() && !cached->second.empty()) {
        return cached->second;
    }
    return field == FieldKey::lens ? std::vector<std::string>{} : fallbackValues(field);
}

void CameraSettingsController::loadCameraSettingValues(FieldKey field, bool forceRefresh) {
    if (field == FieldKey::lens) {
        return;
    }
    const auto session = selectedSetSession();
    if (!session) {
        return;
    }
    auto cache = state_.cameraSettingValueCache;
    if (!isCameraConnected()) {
        cache[field] = fallbackValues(field);
        context_.publish(state_, &CameraSettingsState::cameraSettingValueCache, std::move(cache));
        return;
    }
    // Indexing may add an empty entry, but only to the local copy, which is not published on this
    // path.
    if (!forceRefresh && !cache[field].empty()) {
        return;
    }
    // One request per field at a time, even when a refresh is forced.
    if (state_.loadingCameraSettingValueFields.contains(field)) {
        return;
    }
    auto loading = state_.loadingCameraSettingValueFields;
    loading.insert(field);
    context_.publish(state_, &CameraSettingsState::loadingCameraSettingValueFields,
                     std::move(loading));
    auto& service = captureOneService_;
    context_.runInBackground(
        [&service, field, documentID = session->sessionID] {
            return CaptureOneCameraBridge(service).availableValues(field, std::nullopt, documentID);
        },
        [this, field](std::vector<std::string> values) {
            // Both members are read again instead of reusing the copies made before the request.
            // If ISO and shutter load side by side, publishing an old copy would throw away the
            // list that arrived first.
            auto cache = state_.cameraSettingValueCache;
            cache[field] = values.empty() ? fallbackValues(field) : std::move(values);
            context_.publish(state_, &CameraSettingsState::cameraSettingValueCache,
                             std::move(cache));
            auto loading = state_.loadingCameraSettingValueFields;
            loading.erase(field);
            context_.publish(state_, &CameraSettingsState::loadingCameraSettingValueFields,
                             std::move(loading));
        });
}

}  // namespace lumora
