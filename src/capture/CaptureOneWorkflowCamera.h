#pragma once

#include "capture/CaptureWorkflowCamera.h"
#include "capture/CaptureWorkflowDiagnostics.h"
#include "captureone/capture/CaptureOneWorkflowCapture.h"
#include "platform/Clock.h"

namespace lumora {

class CaptureOneService;

// The camera steps of a bracket run carried out in Capture One through the bridge, each timed
// into the run's report. It follows the run's captures through their renaming, so that a
// renamed file is never taken for a new capture. Used only from the run's thread.
class CaptureOneWorkflowCamera final : public CaptureWorkflowCamera {
public:
    static constexpr double exposureWriteTimeout = 4.5;
    static constexpr double scriptPacing = 0.1;
    static constexpr double retriggerDelay = 0.22;
    static constexpr double pollInterval = 0.08;
    static constexpr double shortestConfirmationWait = 1.0;

    CaptureOneWorkflowCamera(CaptureOneService& service, CaptureWorkflowDiagnostics& diagnostics,
                             platform::Clock& clock)
        : service_(service), diagnostics_(diagnostics), clock_(clock) {}

    bool prepare(const std::optional<std::string>& documentID,
                 const std::optional<std::string>& cameraIdentifier) override;
    std::optional<CameraSettings> readLiveSettings() override;
    std::vector<std::string> availableExposureValues(ExposureBracketDriver driver) override;
    std::optional<std::string> captureNameFormat() override;
    CaptureNamingData lastCaptureNaming() override;
    bool writeExposure(const CameraControlRequest& request) override;
    bool restoreExposure(const std::string& value, ExposureBracketDriver driver) override;
    std::optional<std::string> captureAndConfirm(const std::function<bool()>& isCancelled,
                                                 const std::function<void()>& progress,
                                                 double wait) override;
    bool renameAndTag(const std::string& path, const std::optional<std::string>& newName,
                      std::optional<int> colorTag) override;
    std::optional<FocusRestoreState> prepareFocus(bool openLiveView) override;
    FocusMoveOutcome moveFocus(int amount) override;
    bool beginLiveView() override;
    void restoreFocusMode(const FocusRestoreState& state) override;

private:
    void record(std::string phase, double startedAt, std::optional<std::string> detail = {});

    CaptureOneService& service_;
    CaptureWorkflowDiagnostics& diagnostics_;
    platform::Clock& clock_;
    std::optional<std::string> documentID_;
    // At prepare the latest capture before the run, then each confirmed capture.
    std::optional<CaptureOneWorkflowCapture> lastFrame_;
    std::optional<CaptureOneWorkflowCapture> namingContext_;
};

}  // namespace lumora
