#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "captureone/capture/FocusRestoreState.h"

namespace lumora {

class BridgeContext;
class CaptureOneCameras;

// Focus moves, single-shot focus and live view for the focus runs.
class CaptureOneFocus final {
public:
    CaptureOneFocus(BridgeContext& context, CaptureOneCameras& cameras)
        : context_(context), cameras_(cameras) {}

    // Moves the focus by signed steps and waits for the camera.
    FocusMoveOutcome adjustFocus(std::int64_t amount,
                                 const std::optional<std::string>& cameraIdentifier,
                                 const std::optional<std::string>& documentID);
    // Why the last focus move failed or is unconfirmed; none after a confirmed move.
    const std::optional<std::string>& lastWorkflowFocusError() const {
        return lastWorkflowFocusError_;
    }
    // Starts live view and waits up to 3 s for it to run.
    bool beginLiveView(const std::optional<std::string>& cameraIdentifier,
                       const std::optional<std::string>& documentID);
    LiveViewStatus liveViewStatus(const std::optional<std::string>& cameraIdentifier);
    // Puts the camera into single-shot focus (and live view when asked) for a focus run;
    // the state tells the restore what to put back.
    std::optional<FocusRestoreState> prepareSingleFocusMode(
        const std::optional<std::string>& cameraIdentifier,
        const std::optional<std::string>& documentID, bool startLiveView);
    // Best effort: every attribute is put back on its own.
    void restoreFocusAttributes(const FocusRestoreState& state,
                                const std::optional<std::string>& cameraIdentifier,
                                const std::optional<std::string>& documentID);

private:
    BridgeContext& context_;
    CaptureOneCameras& cameras_;
    std::optional<std::string> lastWorkflowFocusError_;
};

}  // namespace lumora
