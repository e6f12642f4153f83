#pragma once

#include <optional>
#include <string>
#include <vector>

#include "camera/values/CameraControlRequest.h"
#include "model/CameraDescriptor.h"
#include "model/CameraSettings.h"

namespace lumora {

class CaptureOneService;

// The camera features' three calls on the camera Capture One drives: the values it offers,
// the document's camera list and a write with read-back. Each blocks its thread (scripts, and
// sleeps between read-backs), so callers run them in background work, never on the main thread.
class CaptureOneCameraBridge {
public:
    explicit CaptureOneCameraBridge(CaptureOneService& captureOneService)
        : captureOneService_(captureOneService) {}

    // In Capture One's order; empty when Capture One does not answer. The lens is treated like
    // the aperture.
    std::vector<std::string> availableValues(FieldKey field,
                                             const std::optional<std::string>& cameraIdentifier,
                                             const std::optional<std::string>& documentID);
    // The document's cameras in Capture One's order, a second body of one model numbered
    // " (2)"; none when Capture One gave no list.
    std::optional<std::vector<CameraDescriptor>> captureOneCameras(
        const std::optional<std::string>& documentID);
    // Writes the request, then reads back up to `readBacks` times, `delay` apart (at least
    // 0.02 s), until the values match. Every failure is carried in the result.
    CameraControlApplyResult applyCameraControl(const CameraControlRequest& request,
                                                const std::optional<std::string>& cameraIdentifier,
                                                const std::optional<std::string>& documentID,
                                                int readBacks, double delay, double timeout);
    CaptureOneService& captureOneService() { return captureOneService_; }

private:
    CaptureOneService& captureOneService_;
};

}  // namespace lumora
