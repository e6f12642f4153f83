/*
 * Reads the camera's settings and then writes the request, handing both back together. The order
 * matters, since a later read would already show the written values.
 */
#include "camerabridge/CameraRequestWithReadBack.h"

#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameraWrites.h"

namespace lumora {

CameraRequestReadBack applyCameraRequestWithReadBack(
    CaptureOneService& service, platform::Clock& clock,
    const std::optional<std::string>& documentID, const CameraControlRequest& request,
    const std::optional<std::string>& cameraIdentifier) {
    CameraRequestReadBack outcome;
    outcome.before =
        service.cameraReads().readCameraSettings(documentID, CameraSettingsReadMode::fastPolling);
    // Runs even when the first read gave nothing. The clock is passed as a pointer to the caller's
    // own, which must outlive this blocking call.
    outcome.result = service.cameraWrites().writeWithReadBack(
        request, cameraIdentifier, documentID,
        {.reads = 4,
         .delay = 0.08,
         .timeout = 4.5,
         .refusal = CameraWriteReadBack::Refusal::isReadBack,
         .kept = CameraWriteReadBack::Kept::lastReturned,
         .clock = &clock});
    return outcome;
}

}  // namespace lumora
