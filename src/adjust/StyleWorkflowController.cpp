/*
 * Runs one style save through Capture One's own dialog and waits until a new style file appears.
 * `saveStyle` opens the dialog on the executor; after that, rounds alternate between the threads:
 * `startRound` submits a look at Capture One, `handleRound` judges the report on the main thread
 * and either ends the save or schedules the next round. Both threads share a `SaveRun`, of which
 * the executor reads the inputs and the atomic flag, while the loop's state stays on the main
 * thread. Starting another save cancels the one under way.
 */
#include "adjust/StyleWorkflowController.h"

#include <atomic>
#include <chrono>
#include <expected>
#include <string_view>
#include <utility>

#include "captureone/CaptureOneService.h"
#include "captureone/accessibility/CaptureOneMenus.h"
#include "captureone/adjust/CaptureOneStyles.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "captureone/runner/BridgeContext.h"

namespace lumora {

namespace {

constexpr std::string_view dialogMissingMessage =
    "Capture One\u2019s Save Style dialog could not be detected. Finish or cancel it in Capture "
    "One and try again.";

// Gives fractional seconds the wall clock's own duration type, so that they can be subtracted from
// a `WallTime`.
platform::WallTime::duration wallSeconds(double seconds) {
    return std::chrono::duration_cast<platform::WallTime::duration>(
        std::chrono::duration<double>(seconds));
}

}  // namespace

// How a save ended: `saved` fills the record, `failed` the message, and `cancelled` needs neither.
struct StyleWorkflowController::WorkerResult {
    enum class Kind { saved, failed, cancelled };

    Kind kind = Kind::cancelled;
    SavedStyleReference saved;
    std::string message;
};

// The save as Capture One's dialog opened for it: the image the style comes from and when
// the save started.
struct StyleWorkflowController::DialogOpened {
    SavedStyleReference variant;
    // Wall time for the style files' age, uptime for every wait.
    platform::WallTime startWall;
    double startUptime = 0;
};

// What one round saw in Capture One.
struct StyleWorkflowController::RoundReport {
    double now = 0;
    bool dialogFound = false;
    bool nameFieldFocused = false;
    // A new style file turned up: Lumora's copy of it, or why none could be kept.
    std::optional<std::expected<SavedStyleReference, std::string>> stored;
};

// Held by shared pointer in each queued task, so it outlives `saveTask_` and a late task can still
// read `cancelled`. The flag is never set back; a new save gets a new run.
struct StyleWorkflowController::SaveRun {
    std::string sessionID;
    ManagedCaptureOneStyleContext context;
    Completion completion;
    // Set on the main thread; work on the executor looks at it before calling Capture One.
    std::atomic<bool> cancelled = false;
    platform::TimerHandle nextRound;

    // The loop's state, main thread only.
    std::optional<DialogOpened> opened;
    // Uptime of the first round that missed the dialog after it had been seen; empty while it is
    // open or was never seen.
    std::optional<double> dialogGoneSince;
    bool dialogSeen = false;
    bool nameFieldFocused = false;
};

StyleWorkflowController::StyleWorkflowController(CaptureOneStyleBridge bridge,
                                                 ManagedCaptureOneStyleStore store,
                                                 platform::RunLoop& runLoop,
                                                 platform::Executor& executor,
                                                 platform::Clock& clock)
    : bridge_(std::move(bridge)),
      store_(std::move(store)),
      runLoop_(runLoop),
      executor_(executor),
      clock_(clock) {}

StyleWorkflowController::~StyleWorkflowController() {
    cancelSave();
}

// Ends the run silently: its completion is not called. A call to Capture One already in progress
// is not interrupted, but its report is dropped once it reaches the main thread.
void StyleWorkflowController::cancelSave() {
    if (saveTask_) {
        saveTask_->cancelled = true;
        saveTask_->nextRound.cancel();
        saveTask_.reset();
    }
}

void StyleWorkflowController::saveStyle(std::string sessionID,
                                        ManagedCaptureOneStyleContext context,
                                        Completion completion) {
    cancelSave();
    auto run = std::make_shared<SaveRun>();
    run->sessionID = std::move(sessionID);
    run->context = std::move(context);
    run->completion = std::move(completion);
    saveTask_ = run;
    // The executor works with its own captures and only passes `this` along, since the controller
    // may be gone by then. The main thread checks `cancelled`, which the destructor sets, before
    // it uses `this`. The clock, the run loop and the service are references and must outlive the
    // queued work.
    executor_.submit([this, bridge = bridge_, &clock = clock_, &runLoop = runLoop_, run]() mutable {
        // The empty error remains only when the run was cancelled, and then the main thread
        // returns before reading it.
        std::expected<DialogOpened, std::string> opened = std::unexpected(std::string());
        if (!run->cancelled) {
            auto& service = bridge.captureOneService;
            if (!service.documents().activateDocument(run->sessionID)) {
                opened = std::unexpected("Assigned Capture One session is not open");
            } else if (const auto variant = service.styles().selectedVariantReference();
                       !variant || variant->imageName.empty()) {
                opened = std::unexpected("Select an image in Capture One before saving a style");
            } else {
                // Image and times are taken before the dialog opens, so a style saved quickly is
                // not older than the start and belongs to the image selected at that moment.
                const DialogOpened started{*variant, clock.now(), clock.uptime()};
                if (!service.context().runningCaptureOneApplication()) {
                    opened = std::unexpected("Capture One is not running");
                } else if (auto message = service.menus().openSaveStyleDialog()) {
                    opened = std::unexpected(std::move(*message));
                } else {
                    opened = started;
                }
            }
        }
        runLoop.post([this, run, opened = std::move(opened)] {
            if (run->cancelled) {
                return;
            }
            if (!opened) {
                finishSave(run, {WorkerResult::Kind::failed, {}, opened.error()});
                return;
            }
            run->opened = *opened;
            startRound(run);
        });
    });
}

// At most one round is under way per run, since the next is scheduled only after the previous
// report has been handled.
void StyleWorkflowController::startRound(const std::shared_ptr<SaveRun>& run) {
    const DialogOpened& opened = *run->opened;
    // The overall limit ends the save as cancelled, not failed, even if the dialog is still open.
    if (clock_.uptime() >= opened.startUptime + saveLimit) {
        finishSave(run, {WorkerResult::Kind::cancelled, {}, {}});
        return;
    }
    // Focus is requested only until it has succeeded once; asking in later rounds could pull the
    // cursor away while the user is working in the dialog.
    executor_.submit([this, bridge = bridge_, store = store_, &clock = clock_, &runLoop = runLoop_,
                      run, opened, focusNameField = !run->nameFieldFocused]() mutable {
        RoundReport report;
        if (!run->cancelled) {
            auto& service = bridge.captureOneService;
            report.now = clock.uptime();
            report.dialogFound = service.menus().frontSheetOrDialog().has_value();
            if (report.dialogFound && focusNameField) {
                report.nameFieldFocused = service.styles().focusSaveStyleNameField();
            }
            // Looked for in every round from then on, also while the dialog is still open: the
            // new file's name is whatever the user typed in Capture One.
            if (report.now >= opened.startUptime + earliestFileLook) {
                // Moves the bound back from the start: with a start at 12:00:00 and an accepted
                // age of 2 seconds, 11:59:58 is passed on.
                const auto writtenSince = opened.startWall - wallSeconds(acceptedFileAge);
                if (const auto found =
                        service.styles().newlySavedStyleFile(writtenSince, opened.variant)) {
                    report.stored = store.storeSavedStyle(*found, run->context.sessionFolderName,
                                                          run->context.managedStyleName);
                }
            }
        }
        runLoop.post([this, run, report = std::move(report)]() mutable {
            if (!run->cancelled) {
                handleRound(run, std::move(report));
            }
        });
    });
}

// The order of the checks matters: a file found in this round wins over both dialog limits, so a
// save completed at the last moment is not reported as cancelled or missing.
void StyleWorkflowController::handleRound(const std::shared_ptr<SaveRun>& run, RoundReport report) {
    if (report.dialogFound) {
        // A dialog that shows up again restarts the waiting time for its absence.
        run->dialogGoneSince.reset();
        run->dialogSeen = true;
        run->nameFieldFocused = run->nameFieldFocused || report.nameFieldFocused;
    } else if (run->dialogSeen && !run->dialogGoneSince) {
        run->dialogGoneSince = report.now;
    }
    // The outer optional says whether a file turned up, the inner one whether its copy succeeded.
    // A failed copy ends the save; it is not tried again.
    if (report.stored) {
        if (*report.stored) {
            finishSave(run, {WorkerResult::Kind::saved, **report.stored, {}});
        } else {
            finishSave(run, {WorkerResult::Kind::failed, {}, report.stored->error()});
        }
        return;
    }
    // The wait after closing leaves time for the file to appear. If the dialog is first missed at
    // 14 s, the save ends in the first round at or after 14 s plus the limit.
    if (run->dialogGoneSince && report.now >= *run->dialogGoneSince + dialogGoneLimit) {
        finishSave(run, {WorkerResult::Kind::cancelled, {}, {}});
        return;
    }
    // Applies only while no round has ever seen the dialog; once seen, the check above takes over.
    if (!run->dialogSeen && report.now >= run->opened->startUptime + dialogMissingLimit) {
        finishSave(run, {WorkerResult::Kind::failed, {}, std::string(dialogMissingMessage)});
        return;
    }
    // A single shot, not a repeating timer, so a slow round delays the next one and rounds cannot
    // pile up.
    run->nextRound = runLoop_.schedule(pollInterval, 0, false, [this, run] {
        if (!run->cancelled) {
            startRound(run);
        }
    });
}

// Clears the current save before calling the completion, so the completion may start a new one at
// once.
void StyleWorkflowController::finishSave(const std::shared_ptr<SaveRun>& run, WorkerResult result) {
    // Only the run's own entry is cleared, never that of a newer save.
    if (saveTask_ == run) {
        saveTask_.reset();
    }
    // The completion may end this controller: nothing of it is used afterwards.
    const auto completion = std::move(run->completion);
    if (!completion) {
        return;
    }
    switch (result.kind) {
        case WorkerResult::Kind::saved: {
            // Built in its own statement because the record is moved into the call below, and the
            // order in which arguments are evaluated is not fixed.
            auto message = "Saved style: " + result.saved.displayName();
            completion(std::move(result.saved), std::move(message), false);
            return;
        }
        case WorkerResult::Kind::failed:
            completion(std::nullopt, std::move(result.message), true);
            return;
        case WorkerResult::Kind::cancelled:
            completion(std::nullopt, "Style save cancelled", false);
            return;
    }
}

}  // namespace lumora
