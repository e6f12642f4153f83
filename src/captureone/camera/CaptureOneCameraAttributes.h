#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/camera/CaptureOneCameraRecords.h"
#include "captureone/camera/CaptureOneCameraScripts.h"
#include "model/CameraSettings.h"
#include "platform/SerialQueue.h"

namespace lumora {

class BridgeContext;
class CaptureOneCameras;

// The camera's attribute list: exposure values, the lens, value lists and the exposure of a
// captured image.
class CaptureOneCameraAttributes final {
public:
    static constexpr double iso100AttributeSettingsCacheTTL = 0.75;

    CaptureOneCameraAttributes(BridgeContext& context, CaptureOneCameras& cameras);

    // Exposure values read from the camera's attribute list.
    std::optional<CameraSettings> cameraAttributeSettings(
        std::string_view bundleIdentifier, const std::optional<std::string>& documentID,
        double timeout) const;
    // The same for the ISO-100 re-check, shared for 0.75 s when no document is named.
    std::optional<CameraSettings> iso100AttributeSettings(
        std::string_view bundleIdentifier, const std::optional<std::string>& documentID,
        double timeout);
    // The lens of the document's camera, named or made from its focal range and largest
    // aperture.
    std::optional<std::string> lensText(std::string_view bundleIdentifier,
                                        const std::optional<std::string>& documentID) const;
    // The values a camera property offers (value pickers, exposure brackets).
    std::vector<std::string> cameraPropertyValues(
        scripts::CameraValueListProperty property,
        const std::optional<std::string>& cameraIdentifier,
        const std::optional<std::string>& documentID);
    // The EXIF exposure Capture One read from the captured image at the path.
    std::optional<CaptureOneCapturedExposureSnapshot> capturedExposureSnapshot(
        std::string_view path, const std::optional<std::string>& documentID) const;

private:
    BridgeContext& context_;
    CaptureOneCameras& cameras_;
    std::unique_ptr<platform::SerialQueue> iso100AttributeSettingsQueue_;
    std::optional<CameraSettings> cachedISO100AttributeSettings_;
    std::optional<double> cachedISO100AttributeSettingsAt_;
};

}  // namespace lumora
