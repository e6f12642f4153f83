#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "camera/values/CameraControlRequest.h"
#include "captureone/capture/FocusRestoreState.h"
#include "model/CameraSettings.h"
#include "model/CaptureModeOptions.h"

namespace lumora {

// Capture One's counter and capture name around the capture confirmed last, for naming it.
struct CaptureNamingData {
    std::optional<std::int64_t> counterValue;
    std::int64_t counterIncrement = 1;
    std::optional<std::string> captureName;

    bool operator==(const CaptureNamingData&) const = default;
};

// The camera steps of a bracket run. Every operation blocks its caller (the run's own thread)
// and turns a failure into its result; the run decides what a failure means.
class CaptureWorkflowCamera {
public:
    virtual ~CaptureWorkflowCamera() = default;

    // Brings the document forward and selects the camera; remembers the document and its
    // latest capture as the baseline of the run.
    virtual bool prepare(const std::optional<std::string>& documentID,
                         const std::optional<std::string>& cameraIdentifier) = 0;
    virtual std::optional<CameraSettings> readLiveSettings() = 0;
    // In Capture One's order; empty when unreadable.
    virtual std::vector<std::string> availableExposureValues(ExposureBracketDriver driver) = 0;
    virtual std::optional<std::string> captureNameFormat() = 0;
    virtual CaptureNamingData lastCaptureNaming() = 0;
    // Only the request's fields are written.
    virtual bool writeExposure(const CameraControlRequest& request) = 0;
    virtual bool restoreExposure(const std::string& value, ExposureBracketDriver driver) = 0;
    // Triggers one capture and waits up to `wait` seconds for Capture One to report a new file;
    // its path, or none. `isCancelled` is asked only before a capture is triggered: once the
    // shutter fired, the file is waited for. `progress` is called before each trigger and poll.
    virtual std::optional<std::string> captureAndConfirm(const std::function<bool()>& isCancelled,
                                                         const std::function<void()>& progress,
                                                         double wait) = 0;
    // Renames when a name is given and tags when a tag is given; true when both worked.
    virtual bool renameAndTag(const std::string& path, const std::optional<std::string>& newName,
                              std::optional<int> colorTag) = 0;
    // Single-shot focus, with Live View started when asked; none when the setup failed.
    virtual std::optional<FocusRestoreState> prepareFocus(bool openLiveView) = 0;
    virtual FocusMoveOutcome moveFocus(int amount) = 0;
    virtual bool beginLiveView() = 0;
    virtual void restoreFocusMode(const FocusRestoreState& state) = 0;
};

}  // namespace lumora
