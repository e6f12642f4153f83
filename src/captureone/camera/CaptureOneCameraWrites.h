#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "camera/values/CameraControlRequest.h"
#include "captureone/camera/CameraWriteReadBack.h"
#include "captureone/camera/LockScriptMemo.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/Script.h"
#include "model/CameraLockWatchdogResult.h"
#include "model/CameraSettings.h"

namespace lumora {

class BridgeContext;
class CaptureOneAutomation;
class CaptureOneCameraReads;
class CaptureOneCameras;
class CaptureOneFastDocuments;

// Camera writes with read-back, and the Lock's read-and-correct pass.
class CaptureOneCameraWrites final {
public:
    struct Parts {
        CaptureOneAutomation& automation;
        const CaptureOneFastDocuments& fastDocuments;
        CaptureOneCameras& cameras;
        CaptureOneCameraReads& reads;
    };

    CaptureOneCameraWrites(BridgeContext& context, Parts parts)
        : context_(context), parts_(parts) {}

    // The write script of a request, for callers that run it themselves.
    Script cameraSettingsWriteScript(const CameraControlRequest& request,
                                     std::string_view bundleIdentifier,
                                     const std::optional<std::string>& targetCamera,
                                     const std::optional<std::string>& documentID,
                                     bool collectFailures);
    // Writes the request, then reads the values back up to `attempts` times, `delay` apart
    // (at least 0.02 s), until they match. Every failure is carried in the result.
    CameraControlApplyResult applyCameraSettings(const CameraControlRequest& request,
                                                 const std::optional<std::string>& targetCamera,
                                                 const std::optional<std::string>& documentID,
                                                 int attempts, double delay, double timeout);
    // Every camera write with read-back: writes the request to the document's camera (the
    // target selected first), then reads the values back as `how` says, until they match.
    // A request with nothing to set is one read. Every failure is carried in the result.
    CameraControlApplyResult writeWithReadBack(const CameraControlRequest& request,
                                               const std::optional<std::string>& targetCamera,
                                               const std::optional<std::string>& documentID,
                                               const CameraWriteReadBack& how);
    static std::vector<CameraControlField> mismatchedFields(
        const CameraControlRequest& request, const std::optional<CameraSettings>& readBack);
    // The user-facing text of a write or correction reply.
    static std::string cameraWriteFailureMessage(std::string_view reply);
    // One Lock pass: reads the camera and, for each locked value that drifted, sets it back
    // and reads again, in one script. An empty request makes it a plain read.
    CaptureOneExpected<CameraLockWatchdogResult> readAndCorrectCameraSettings(
        const CameraControlRequest& request, const std::optional<std::string>& documentID,
        const std::optional<std::string>& expectedCameraIdentifier);

private:
    // After the write: the read-backs until the values match. `refusal` is the text of a
    // field Capture One refused while the others were set.
    CameraControlApplyResult verifiedCameraSettings(const CameraControlRequest& request,
                                                    const std::optional<std::string>& documentID,
                                                    const CameraWriteReadBack& how,
                                                    const std::optional<std::string>& refusal);

    BridgeContext& context_;
    Parts parts_;
    LockScriptMemo lockScripts_;
};

}  // namespace lumora
