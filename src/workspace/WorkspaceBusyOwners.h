#pragma once

#include <memory>
#include <optional>
#include <set>

#include "platform/Clock.h"
#include "workspace/WorkspaceProcessState.h"

namespace lumora {

// What a strip is busy driving Capture One or the camera with. Features ask it before they
// act, so that a Set recall, a Lock correction and a capture mode never talk over each other.
// A Set recall and an adjustment apply are also claimed process-wide: while one strip runs
// one, the other strip waits too.
class WorkspaceBusyOwners {
public:
    enum class Activity {
        setRecall,
        lockApply,
        lockCaptureVerification,
        workflow,
        plateProtocol,
        captureModeCommand,
        adjustmentApply,
        // Saved or picked camera values are being written: an apply, a value change, a queued
        // apply or a named preset load.
        settingsApply,
    };

    // `strip` is the lifeline of the view model the claims are made for; the claims hold it
    // weakly, so a closed strip's claim lapses.
    WorkspaceBusyOwners(WorkspaceProcessState& processState,
                        const WorkspaceProcessState::Lifeline& strip, const platform::Clock& clock);

    void begin(Activity activity);
    void end(Activity activity);
    // This strip's own claim.
    bool isBusy(Activity activity) const { return active_.contains(activity); }

    // A capture mode owns the camera: a workflow, the plate protocol or a mode command.
    bool isCaptureModeBusy() const;
    // A capture mode makes the captures: a bracket's workflow or the plate protocol.
    bool isCaptureModeCapturing() const;
    // When a capture mode last stopped making captures: a watcher that looks now and then tells
    // the captures a run made from those after it.
    std::optional<platform::WallTime> captureModeCapturingEndedAt() const {
        return captureModeCapturingEndedAt_;
    }
    // Capture One or the camera is being written by this strip's Set recall or Lock, or by any
    // strip's Set recall or adjustment apply.
    bool isCaptureOneClaimed() const;
    // This strip is writing the camera: a Set recall, a Lock correction or a settings apply.
    bool isApplyingToCamera() const;

private:
    WorkspaceProcessState& processState_;
    std::weak_ptr<DockViewModel*> strip_;
    const DockViewModel* owner_;
    const platform::Clock& clock_;
    std::set<Activity> active_;
    std::optional<platform::WallTime> captureModeCapturingEndedAt_;
};

}  // namespace lumora
