// What a write of camera values shows and remembers before the camera confirms it.

#include "platform/Clock.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"

namespace lumora {

void CameraController::showLiveSettings(const CameraSettings& settings) {
    context_.publish(state_, &CameraState::liveSettings, settings);
}

std::optional<CameraSettings> CameraController::cachedLiveSettings(
    const std::string& cameraKey) const {
    const auto found = cachedLiveSettingsByCameraID_.find(cameraKey);
    if (found == cachedLiveSettingsByCameraID_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void CameraController::cacheLiveSettings(const std::string& cameraKey,
                                         const CameraSettings& settings) {
    cachedLiveSettingsByCameraID_[cameraKey] = settings;
}

void CameraController::acknowledgeSentValue(const std::string& cameraKey, CameraControlField field,
                                            std::string value) {
    pendingSettingAcknowledgmentByCameraID_[cameraKey] = PendingSettingAcknowledgment{
        .field = field,
        .value = std::move(value),
        .expiresAt = context_.clock().now() +
                     std::chrono::duration_cast<Date::duration>(
                         std::chrono::duration<double>(settingAcknowledgmentTimeout))};
}

void CameraController::forgetAcknowledgment(const std::string& cameraKey) {
    pendingSettingAcknowledgmentByCameraID_.erase(cameraKey);
}

}  // namespace lumora
