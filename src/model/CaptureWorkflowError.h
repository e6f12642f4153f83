#pragma once

#include <string>
#include <vector>

namespace lumora {

// The outcome of a completed capture-mode run.
struct CaptureWorkflowResult {
    int captureCount = 0;
    std::vector<std::string> capturedFilePaths;
    std::string summary;

    bool operator==(const CaptureWorkflowResult&) const = default;
};

// Why a capture-mode run stopped; its description is the message the user sees.
class CaptureWorkflowError {
public:
    enum class Kind {
        unavailableSettingValues,
        baseSettingNotFound,
        failedToSetCameraValue,
        failedToRestoreCameraValue,
        noLiveSettings,
        invalidExposureShotCount,
        invalidFocusShotCount,
        invalidStep,
        bracketOutOfRange,
        failedToAdjustFocus,
        captureFailed,
        cancelled,
    };

    // The four kinds that name a camera setting.
    static CaptureWorkflowError unavailableSettingValues(std::string setting);
    static CaptureWorkflowError baseSettingNotFound(std::string setting);
    static CaptureWorkflowError failedToSetCameraValue(std::string setting);
    static CaptureWorkflowError failedToRestoreCameraValue(std::string setting);

    static CaptureWorkflowError noLiveSettings();
    static CaptureWorkflowError invalidExposureShotCount();
    static CaptureWorkflowError invalidFocusShotCount();
    static CaptureWorkflowError invalidStep();
    static CaptureWorkflowError bracketOutOfRange();
    static CaptureWorkflowError failedToAdjustFocus();
    static CaptureWorkflowError captureFailed();
    static CaptureWorkflowError cancelled();

    Kind kind() const { return kind_; }
    // The setting's name for the kinds that carry one; empty otherwise.
    const std::string& value() const { return value_; }
    std::string description() const;

    bool operator==(const CaptureWorkflowError&) const = default;

private:
    CaptureWorkflowError(Kind kind, std::string value) : kind_(kind), value_(std::move(value)) {}

    Kind kind_;
    std::string value_;
};

}  // namespace lumora
