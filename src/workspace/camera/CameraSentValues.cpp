// What a write of camera values shows and remembers before the camera confirms it.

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

}  // namespace lumora
