#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adjust/CaptureOneGuideService.h"
#include "adjust/CaptureOneOverlayService.h"
#include "model/CameraSettings.h"
#include "model/CaptureOneAdjustState.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/SavedPreset.h"
#include "storage/OrvoStorage.h"
#include "workspace/SettingsAccess.h"
#include "workspace/TaskHandle.h"

namespace lumora {

class CameraController;
class CaptureOneService;
class LockController;
class OrvoStorage;
class PollingController;
class WorkspaceContext;

struct RecallState {
    std::optional<std::string> setRecallWarning;
};

// What the recall, Apply All and Clear need of the Sets, the session binding and the rest of
// the workspace; the strip wires them.
struct RecallSteps {
    std::function<int()> selectedSetSlot;
    std::function<int()> selectedSetWorkspace;
    std::function<std::optional<CaptureOneSessionDescriptor>(int)> sessionDescriptor;
    std::function<std::string(int setSlot)> setSlotLabel;
    // The selected Set's adjustments.
    std::function<const CaptureOneAdjustState&()> captureOneAdjustState;
    // Clear: the Sets' texts, folders, light tables and adjustments, the session bindings and
    // the settings back to a fresh workspace, all stored.
    std::function<void()> resetWorkspaceRecords;
    std::function<void()> refreshSessionFolders;
    // Runs the edit of several files as one: the files and the strip back as they were when the
    // disk refuses any of its writes; the failure then.
    std::function<std::optional<StorageWriteFailure>(KeptRootEdit, const std::function<void()>&)>
        runAsOneEdit;
};

// What selecting a Set sends to Capture One (its saved camera values, style, guides and
// overlay), Apply All of the selected Set, and Clear of the whole workspace.
class RecallController {
public:
    // A recall or Apply All waits this long in total for another apply to end, in these steps.
    static constexpr double captureOneBusyLimit = 5.0;
    static constexpr double captureOneBusyStep = 0.035;

    RecallController(const WorkspaceContext& context, CaptureOneService& captureOneService,
                     CaptureOneGuideService guideService, CaptureOneOverlayService overlayService,
                     OrvoStorage& storage, CameraController& camera, LockController& lock,
                     PollingController& polling, SettingsAccess settings, RecallSteps steps);

    const RecallState& state() const { return state_; }

    // A newer request replaces one not yet taken; it is never queued behind it.
    void requestSetRecall(int slot);
    // A Set is being sent to Capture One: a recall or an Apply All runs.
    bool isSetRecallRunning() const { return setRecallTask_.has_value() || applyAllRunning_; }
    // Runs `done` once the running Set recall, with the recalls queued behind it, has ended;
    // at once when none runs. It does not wait for Apply All.
    void whenSetRecallFinished(std::function<void()> done);
    // A view's write: announced, changed or not.
    void clearSetRecallWarning();
    // A failed write of the selected Set's camera values warns like a failed recall.
    void showSetRecallWarning(const std::string& text);
    // Returns at once: the bridge calls run in the background, one after the other, while the
    // strip stays responsive; the outcome shows on the status line. A second request while one
    // runs is ignored.
    void applyCurrentSet();
    void clearCurrentSettings();

private:
    struct RecallRun;
    struct ApplyAllRun;
    enum class CaptureOneWait { free, busy, unwanted };

    static CameraSettings savedCameraValues(const SavedPreset& saved);

    // Waits in short steps while another apply claims Capture One, up to `deadline`; `wanted`
    // is asked at every step and ends the wait when it turns false.
    void waitForCaptureOne(double deadline, std::function<bool()> wanted,
                           std::function<void(CaptureOneWait)> then);
    // The claim a recall and Apply All hold while they write: the strip's busy owner (held
    // process-wide) and the applying flag, which keeps the live reads out of the way.
    void beginApplyPhase();
    void endApplyPhase();

    void runRecallQueue();
    void recallSet(int slot, std::function<void()> finished);
    bool isSetRecallCurrent(int slot, const std::string& sessionID) const;
    void recallApply(std::shared_ptr<RecallRun> run);
    void recallAdjustments(std::shared_ptr<RecallRun> run, int step);
    void recallFinish(std::shared_ptr<RecallRun> run);
    void recallAbort(const std::shared_ptr<RecallRun>& run);
    void recallReport(const std::shared_ptr<RecallRun>& run, const std::string& text);

    void applyAllStart(std::shared_ptr<ApplyAllRun> run);
    void applyAllCamera(std::shared_ptr<ApplyAllRun> run);
    void applyAllWrite(std::shared_ptr<ApplyAllRun> run);
    void applyAllAdjustments(std::shared_ptr<ApplyAllRun> run, int step);
    void applyAllEnd(const std::shared_ptr<ApplyAllRun>& run, std::optional<std::string> status);

    const WorkspaceContext& context_;
    CaptureOneService& captureOneService_;
    CaptureOneGuideService guideService_;
    CaptureOneOverlayService overlayService_;
    OrvoStorage& storage_;
    CameraController& camera_;
    LockController& lock_;
    PollingController& polling_;
    SettingsAccess settings_;
    RecallSteps steps_;
    RecallState state_;

    std::optional<int> pendingSetRecallSlot_;
    std::optional<TaskHandle> setRecallTask_;
    std::vector<std::function<void()>> setRecallFinishedWaiters_;
    bool applyAllRunning_ = false;
};

}  // namespace lumora
