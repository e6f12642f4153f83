#pragma once

#include <optional>
#include <string>

#include "captureone/camera/CaptureOneCameraRecords.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/Script.h"
#include "model/CameraSettings.h"

namespace lumora {

class BridgeContext;
class CaptureOneAutomation;
class CaptureOneCameraAttributes;
class CaptureOneCameraPanel;
class CaptureOneCameras;
class CaptureOneFastDocuments;

// The live settings of the document's camera, from the fast document cache, the settings
// scripts, the attribute list and, last, Capture One's camera panel.
class CaptureOneCameraReads final {
public:
    struct Parts {
        CaptureOneAutomation& automation;
        const CaptureOneFastDocuments& fastDocuments;
        CaptureOneCameras& cameras;
        CaptureOneCameraAttributes& attributes;
        CaptureOneCameraPanel& panel;
    };

    CaptureOneCameraReads(BridgeContext& context, Parts parts) : context_(context), parts_(parts) {}

    // The live values of the document's camera (Capture One's current document without an
    // identifier): `fastPolling` for the periodic refresh and read-backs, `standard` (slower,
    // with the lens) where the values are stored. None when nothing could be read.
    std::optional<CameraSettings> readCameraSettings(const std::optional<std::string>& documentID,
                                                     CameraSettingsReadMode readMode);
    // The document's active camera with its live settings, in one script.
    CaptureOneExpected<CaptureOneCameraReading> readDocumentCameraState(
        const std::optional<std::string>& documentID, CameraSettingsReadMode readMode);

private:
    // Runs a three-value script with the read mode's time-out and parses its reply.
    std::optional<CameraSettings> runCameraSettingsScript(const Script& script,
                                                          CameraSettingsReadMode readMode) const;
    // Runs a four-value script and parses its reply.
    std::optional<CameraSettings> runCameraSettingsAndLensScript(const Script& script) const;
    // The document camera script's reply read; a reply without every value is completed by
    // the settings read of the same mode.
    CaptureOneExpected<CaptureOneCameraReading> documentCameraStateFromReply(
        const std::optional<std::string>& reply, const std::optional<std::string>& documentID,
        bool fastPolling);
    // The settings Capture One's camera panel shows; none on the main thread.
    std::optional<CameraSettings> accessibilityFallbackSettings();

    BridgeContext& context_;
    Parts parts_;
};

}  // namespace lumora
