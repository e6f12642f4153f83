#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "adjust/CaptureOneStyleBridge.h"
#include "adjust/ManagedCaptureOneStyleContext.h"
#include "adjust/ManagedCaptureOneStyleStore.h"
#include "model/SavedAdjustmentReferences.h"
#include "platform/Clock.h"
#include "platform/Executor.h"
#include "platform/RunLoop.h"

namespace lumora {

// Saves a style through Capture One's own Save Style dialog: opens the dialog for the user,
// watches it, and once Capture One has written the new style file, keeps Lumora's copy of it
// and reports the record. The user may take up to five minutes, so the watching is a chain of
// short rounds: each round's Capture One calls run on the executor, and the pause between
// rounds is a run-loop timer, so no executor thread ever sleeps on the save. Main thread only.
class StyleWorkflowController {
public:
    // The stored record (none unless saved), the message to show and whether it failed. Runs
    // on the run loop; never for a save that was cancelled.
    using Completion = std::function<void(std::optional<SavedStyleReference> saved,
                                          std::string message, bool failed)>;

    // Seconds between the end of one round and the start of the next.
    static constexpr double pollInterval = 0.65;
    // After the start: the save ends as cancelled.
    static constexpr double saveLimit = 300;
    // After the start: Capture One has not written its file any earlier.
    static constexpr double earliestFileLook = 0.9;
    // A style file counts when written at most this long before the start.
    static constexpr double acceptedFileAge = 1;
    // The dialog closed without a new file for this long: the user cancelled it.
    static constexpr double dialogGoneLimit = 2;
    // After the start, when no dialog of Capture One showed at all.
    static constexpr double dialogMissingLimit = 15;

    StyleWorkflowController(CaptureOneStyleBridge bridge, ManagedCaptureOneStyleStore store,
                            platform::RunLoop& runLoop, platform::Executor& executor,
                            platform::Clock& clock);
    // Cancels the save in progress; its completion never runs.
    ~StyleWorkflowController();
    StyleWorkflowController(const StyleWorkflowController&) = delete;
    StyleWorkflowController& operator=(const StyleWorkflowController&) = delete;

    // Starts a save of the selected image's style in the session's document and returns at
    // once; a save still in progress is cancelled first, without its completion.
    void saveStyle(std::string sessionID, ManagedCaptureOneStyleContext context,
                   Completion completion);
    // A save is in progress.
    bool isSaving() const { return saveTask_ != nullptr; }

private:
    struct SaveRun;
    struct WorkerResult;
    struct DialogOpened;
    struct RoundReport;

    void startRound(const std::shared_ptr<SaveRun>& run);
    void handleRound(const std::shared_ptr<SaveRun>& run, RoundReport report);
    void finishSave(const std::shared_ptr<SaveRun>& run, WorkerResult result);
    void cancelSave();

    CaptureOneStyleBridge bridge_;
    ManagedCaptureOneStyleStore store_;
    platform::RunLoop& runLoop_;
    platform::Executor& executor_;
    platform::Clock& clock_;
    std::shared_ptr<SaveRun> saveTask_;
};

}  // namespace lumora
