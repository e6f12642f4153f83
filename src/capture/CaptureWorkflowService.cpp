/*
 * Runs focus and exposure brackets shot by shot on the camera interface and returns either the
 * captured paths with a summary or an error. Both kinds check their options, prepare the camera,
 * then repeat setting, capture and naming for each shot, and at the end put the focus mode or the
 * base exposure back, also after a failed shot. A stop request is a flag behind a lock that the
 * run looks at between steps, so a step already under way is finished first. Naming problems are
 * counted and do not end a run.
 */
#include "capture/CaptureWorkflowService.h"

#include <algorithm>
#include <filesystem>

#include "capture/CaptureModeNaming.h"
#include "capture/ExposureBracketPlan.h"

namespace lumora {

namespace {

constexpr std::string_view focusMode = "Focus bracket";
constexpr std::string_view exposureMode = "Exposure bracket";

std::string issueCount(int count, std::string_view what) {
    return std::to_string(count) + " " + std::string(what);
}

// Sets just the driver's field, so that the write leaves the other exposure settings alone.
CameraControlRequest requestFor(ExposureBracketDriver driver, const std::string& value) {
    CameraControlRequest request;
    (driver == ExposureBracketDriver::shutter ? request.shutter : request.iso) = value;
    return request;
}

// The focus moves between two shots: two moves of 2 for step 4 (or step 2 when doubled), else
// one move of the step clamped to 1...3, signed by the direction.
std::vector<int> focusMoveAmounts(int step, bool doubleTapStepTwo, int direction) {
    // A direction of 0 counts as forward.
    const int sign = direction < 0 ? -1 : 1;
    // A single move goes up to 3, so step 4 has to be split. Step 4 with direction -1 gives -2 and
    // -2, while step 3 gives one move of -3.
    if (step == 4 || (step == 2 && doubleTapStepTwo)) {
        return {2 * sign, 2 * sign};
    }
    return {std::clamp(step, 1, 3) * sign};
}

// 20 s, or the shutter time plus 20 s when that is longer.
double captureWait(const std::optional<std::string>& shutter) {
    if (shutter) {
        // A shutter text that yields no duration falls back to the base wait. An exposure of 30 s
        // gives 50 s, so the file still has the full 20 s to arrive after the shutter closes.
        if (const auto seconds = shutterDurationSeconds(*shutter)) {
            return std::max(CaptureWorkflowService::baseCaptureWait,
                            *seconds + CaptureWorkflowService::baseCaptureWait);
        }
    }
    return CaptureWorkflowService::baseCaptureWait;
}

}  // namespace

// For example "Focus bracket stopped after 3 of 10 captures. " followed by the description of the
// underlying error.
std::string CaptureWorkflowFailure::description() const {
    return mode + " stopped after " + std::to_string(completed) + " of " +
           std::to_string(requested) + " captures. " + underlying.description();
}

std::string description(const CaptureWorkflowRunError& error) {
    return std::visit([](const auto& value) { return value.description(); }, error);
}

// What a run gathers while it goes. paths gets one entry for each confirmed capture, so its size
// is the number of shots taken and its last entry is the file to be named next.
struct CaptureWorkflowService::RunState {
    std::vector<std::string> paths;
    int renameIssues = 0;
    std::optional<std::string> namingFormat;
};

// The lock lets another thread ask for a stop while the run's thread reads the flag. The runs only
// read it, so a request stays in force until false is set here.
void CaptureWorkflowService::setCancellationRequested(bool requested) {
    std::lock_guard lock(cancellationLock_);
    cancellationRequested_ = requested;
}

bool CaptureWorkflowService::isCancellationRequested() const {
    std::lock_guard lock(cancellationLock_);
    return cancellationRequested_;
}

std::optional<CaptureWorkflowError> CaptureWorkflowService::cancellationCheck() const {
    if (isCancellationRequested()) {
        return CaptureWorkflowError::cancelled();
    }
    return std::nullopt;
}

// Returns early on a stop without saying so; callers have to check for cancellation afterwards.
void CaptureWorkflowService::cancellableWait(double seconds) {
    const double deadline = clock_.uptime() + seconds;
    while (clock_.uptime() < deadline) {
        if (isCancellationRequested()) {
            return;
        }
        // Sleeping at most 0.05 s at a time keeps the reaction to a stop short. The lower bound of
        // 0 is needed because the deadline can pass between the loop test and this subtraction.
        clock_.sleepFor(std::min(std::max(deadline - clock_.uptime(), 0.0), 0.05));
    }
}

std::optional<std::string> CaptureWorkflowService::captureStep(
    double wait, const std::function<void()>& progress) {
    return camera_.captureAndConfirm([this] { return isCancellationRequested(); }, progress, wait);
}

// Works on the last path of the run, so the capture has to be added to paths first. An empty name
// part means no rename, and without a tag as well there is nothing to do.
void CaptureWorkflowService::renameAndTagStep(RunState& run, const std::string& namePart,
                                              std::optional<int> colorTag,
                                              bool insertBeforeCounter) {
    if (namePart.empty() && !colorTag) {
        return;
    }
    const std::filesystem::path path(run.paths.back());
    // Has to be read before the rename, because renaming updates the frame that these values come
    // from.
    const CaptureNamingData naming = camera_.lastCaptureNaming();
    const std::string newName = renderCaptureName({
        .captureName = path.stem().string(),
        .namingTemplate = namePart,
        .namingFormat = run.namingFormat,
        .insertBeforeCounter = insertBeforeCounter,
        .asPrefix = false,
        .counterValue = naming.counterValue,
        .counterIncrement = naming.counterIncrement,
        .captureNameText = naming.captureName,
    });
    // With only a tag to set, the rendered name is left out and the file keeps its name.
    const bool done = camera_.renameAndTag(
        path.string(), namePart.empty() ? std::nullopt : std::optional(newName), colorTag);
    // A failure is counted for the summary and the list keeps the old path. After a successful
    // rename the entry is rebuilt from folder, new name and old extension: "/shots/A_001.raw" with
    // the new name "A_HDR_001" becomes "/shots/A_HDR_001.raw".
    if (!done) {
        ++run.renameIssues;
    } else if (!namePart.empty()) {
        run.paths.back() = path.parent_path().string() + "/" + newName + path.extension().string();
    }
}

// Returns nothing when the lens moved, otherwise the error that ends the run. A stop is checked
// before each move and again before a failure is reported, so a stopped run ends as cancelled and
// not as a focus error.
std::optional<CaptureWorkflowError> CaptureWorkflowService::focusMove(int amount,
                                                                      bool openLiveView) {
    if (auto cancelled = cancellationCheck()) {
        return cancelled;
    }
    const FocusMoveOutcome outcome = camera_.moveFocus(amount);
    if (outcome == FocusMoveOutcome::moved) {
        return std::nullopt;
    }
    // Only the outcome failed gets a second try, and only when the options allow Live View; other
    // outcomes go straight to the error below.
    if (outcome == FocusMoveOutcome::failed && openLiveView) {
        // A lens often refuses to move until Live View runs; start it and try once more.
        if (auto cancelled = cancellationCheck()) {
            return cancelled;
        }
        if (camera_.beginLiveView()) {
            cancellableWait(focusLiveViewRetryDelay);
            if (auto cancelled = cancellationCheck()) {
                return cancelled;
            }
            if (camera_.moveFocus(amount) == FocusMoveOutcome::moved) {
                return std::nullopt;
            }
        }
    }
    if (auto cancelled = cancellationCheck()) {
        return cancelled;
    }
    return CaptureWorkflowError::failedToAdjustFocus();
}

// Unlike focusMove, a lens that will not move back does not end the run, since the shots are
// already taken. It is added to focusResetIssues, and only a stop found at the start is returned
// as an error.
std::optional<CaptureWorkflowError> CaptureWorkflowService::reverseFocusMove(
    int amount, bool openLiveView, int& focusResetIssues) {
    if (auto cancelled = cancellationCheck()) {
        return cancelled;
    }
    const FocusMoveOutcome outcome = camera_.moveFocus(-amount);
    bool moved = outcome == FocusMoveOutcome::moved;
    // The order of the conditions matters: Live View is started only after a failed move, with
    // Live View allowed and no stop requested.
    if (!moved && outcome == FocusMoveOutcome::failed && openLiveView &&
        !isCancellationRequested() && camera_.beginLiveView()) {
        cancellableWait(focusLiveViewRetryDelay);
        moved = !isCancellationRequested() && camera_.moveFocus(-amount) == FocusMoveOutcome::moved;
    }
    // A stop that comes in during the retry also leaves moved false and is counted here as an
    // issue.
    if (!moved) {
        ++focusResetIssues;
    }
    return std::nullopt;
}

CaptureWorkflowOutcome CaptureWorkflowService::runFocusBracket(
    const std::optional<std::string>& cameraIdentifier, const FocusBracketOptions& options,
    const std::optional<std::string>& documentID, const ProgressHandler& progress) {
    // The events are cleared before the steps and the report is written after them, so the early
    // returns inside focusSteps are reported too.
    diagnostics_.reset(std::string(focusMode));
    auto outcome = focusSteps(cameraIdentifier, options, documentID, progress);
    diagnostics_.writeReport();
    return outcome;
}

CaptureWorkflowOutcome CaptureWorkflowService::focusSteps(
    const std::optional<std::string>& cameraIdentifier, const FocusBracketOptions& options,
    const std::optional<std::string>& documentID, const ProgressHandler& progress) {
    const int shotCount = options.shotCount;
    // The option checks come before anything touches the camera. Errors up to the first shot are
    // returned as they are; later ones are wrapped with the number of captures made.
    if (shotCount < 1) {
        return std::unexpected(CaptureWorkflowError::invalidFocusShotCount());
    }
    if (options.focusStep < 1 || options.focusStep > 4) {
        return std::unexpected(CaptureWorkflowError::invalidStep());
    }
    if (auto cancelled = cancellationCheck()) {
        return std::unexpected(*cancelled);
    }
    progress({"Preparing focus bracket", 0, std::nullopt});
    if (!camera_.prepare(documentID, cameraIdentifier)) {
        return std::unexpected(CaptureWorkflowError::failedToSetCameraValue("active camera"));
    }
    // From here on the camera's focus settings are changed, so both ways out below hand this state
    // to restoreFocusMode.
    const auto focusState = camera_.prepareFocus(options.openLiveView);
    if (!focusState) {
        return std::unexpected(CaptureWorkflowError::failedToAdjustFocus());
    }

    RunState run;
    if (options.useAffixNaming) {
        run.namingFormat = camera_.captureNameFormat();
    }
    // One read is enough, because a focus bracket does not change the shutter. If it fails, the
    // base wait is used and the run goes on.
    const auto liveSettings = camera_.readLiveSettings();
    const double wait =
        captureWait(liveSettings ? std::optional(liveSettings->shutter) : std::nullopt);
    int counter = std::max(1, options.focusCounterValue);
    // Each move that worked, in order, for undoing them later. Three shots with step 4 give 2, 2,
    // 2, 2.
    std::vector<int> moves;
    int focusResetIssues = 0;
    const auto shown = [&](int value) {
        return options.useTwoDigitCounter ? std::optional(value) : std::nullopt;
    };
    const auto count = [&] { return int(run.paths.size()); };

    // Returning errors from a lambda brings each failure during the shots to one place below,
    // where the focus mode is restored.
    const auto shots = [&]() -> std::optional<CaptureWorkflowError> {
        for (int shot = 1; shot <= shotCount; ++shot) {
            if (auto cancelled = cancellationCheck()) {
                return cancelled;
            }
            const std::string waiting = "Waiting for shot " + std::to_string(shot);
            const auto path = captureStep(wait, [&] {
                progress({waiting, count(), shown(counter)});
            });
            // An empty path stands for both a stop before the trigger and a file that never
            // arrived; the flag tells them apart.
            if (!path) {
                return isCancellationRequested() ? CaptureWorkflowError::cancelled()
                                                 : CaptureWorkflowError::captureFailed();
            }
            run.paths.push_back(*path);
            // The counter advances only when it is in use. Starting at 5, three shots are named
            // with 5, 6 and 7, while the progress after each capture already shows the next
            // number.
            const int next = options.useTwoDigitCounter ? counter + 1 : counter;
            progress({"Captured " + std::to_string(shot) + " of " + std::to_string(shotCount), shot,
                      shown(next)});
            // A stop here leaves the new file with its original name and tag, but it still counts
            // as captured.
            if (auto cancelled = cancellationCheck()) {
                return cancelled;
            }
            const std::string namePart =
                options.useAffixNaming
                    ? joinNameParts(options.prefix,
                                    renderFocusBracketName(options.namingTemplate,
                                                           options.useTwoDigitCounter, counter),
                                    options.suffix)
                    : std::string();
            renameAndTagStep(run, namePart, options.colorTag, options.insertAffixBeforeCounter);
            // The lens moves between shots only, so 10 shots have 9 focus changes and the last
            // shot stays at the final position.
            if (shot < shotCount) {
                progress({"Moving focus for shot " + std::to_string(shot + 1), shot, shown(next)});
                for (const int amount :
                     focusMoveAmounts(options.focusStep, options.doubleTapStepTwo, 1)) {
                    if (auto error = focusMove(amount, options.openLiveView)) {
                        return error;
                    }
                    // Noted only after the move succeeded, so that the reset does not undo a move
                    // that never happened.
                    moves.push_back(amount);
                }
            }
            counter = next;
        }
        // Reached only when all shots are done; after a failure or a stop the lens stays where it
        // is. The moves are undone from last to first, each with its sign turned, which brings the
        // sum of the moves back to 0.
        if (options.resetFocusWhenComplete) {
            for (auto amount = moves.rbegin(); amount != moves.rend(); ++amount) {
                if (auto cancelled = cancellationCheck()) {
                    return cancelled;
                }
                progress({"Restoring focus position", count(), shown(counter)});
                if (auto error =
                        reverseFocusMove(*amount, options.openLiveView, focusResetIssues)) {
                    return error;
                }
            }
        }
        return std::nullopt;
    };

    // A stop during the reset arrives here too, so a run can be reported as stopped although all
    // its captures were made.
    if (const auto error = shots()) {
        diagnostics_.append("result", 0, error->description());
        camera_.restoreFocusMode(*focusState);
        return std::unexpected(
            CaptureWorkflowFailure{std::string(focusMode), count(), shotCount, *error});
    }
    std::vector<std::string> issues;
    if (run.renameIssues > 0) {
        issues.push_back(issueCount(run.renameIssues, "rename/tag issues"));
    }
    if (focusResetIssues > 0) {
        issues.push_back(issueCount(focusResetIssues, "focus reset issues"));
    }
    // With issues the text reads, for example, "Focus bracket complete (10 captures, 2 rename/tag
    // issues, 3 focus reset issues)".
    std::string summary = "Focus bracket complete (" + std::to_string(count()) + " captures";
    for (const auto& issue : issues) {
        summary += ", " + issue;
    }
    summary += ")";
    // The mode goes back only now, after the reset moves, which still work in the mode set up for
    // the run.
    camera_.restoreFocusMode(*focusState);
    return CaptureWorkflowResult{count(), run.paths, summary};
}

// Two tries with a pause between them; false means that both failed.
bool CaptureWorkflowService::restoreExposureWithRetry(const std::string& base,
                                                      ExposureBracketDriver driver) {
    if (camera_.restoreExposure(base, driver)) {
        return true;
    }
    // A stop asked for meanwhile does not shorten this pause: the value goes back regardless.
    clock_.sleepFor(exposureRetryDelay);
    return camera_.restoreExposure(base, driver);
}

CaptureWorkflowOutcome CaptureWorkflowService::runExposureBracket(
    const std::optional<std::string>& cameraIdentifier, const ExposureBracketOptions& options,
    const std::optional<std::string>& documentID, const ProgressHandler& progress) {
    diagnostics_.reset(std::string(exposureMode));
    auto outcome = exposureSteps(cameraIdentifier, options, documentID, progress);
    diagnostics_.writeReport();
    return outcome;
}

CaptureWorkflowOutcome CaptureWorkflowService::exposureSteps(
    const std::optional<std::string>& cameraIdentifier, const ExposureBracketOptions& options,
    const std::optional<std::string>& documentID, const ProgressHandler& progress) {
    const int shotCount = options.shotCount;
    // An odd count leaves one shot in the middle with equally many on both sides: 3, 5 and 7 pass,
    // 1 and 4 do not.
    if (shotCount < 3 || shotCount % 2 == 0) {
        return std::unexpected(CaptureWorkflowError::invalidExposureShotCount());
    }
    if (options.incrementClicks < 1 || options.incrementClicks > 3) {
        return std::unexpected(CaptureWorkflowError::invalidStep());
    }
    progress({"Preparing exposure bracket", 0, std::nullopt});
    if (!camera_.prepare(documentID, cameraIdentifier)) {
        return std::unexpected(CaptureWorkflowError::failedToSetCameraValue("active camera"));
    }
    if (auto cancelled = cancellationCheck()) {
        return std::unexpected(*cancelled);
    }
    const auto settings = camera_.readLiveSettings();
    if (!settings) {
        return std::unexpected(CaptureWorkflowError::noLiveSettings());
    }
    const ExposureBracketDriver driver = options.driver;
    const std::string driverName = driver == ExposureBracketDriver::shutter ? "Shutter" : "ISO";
    // The value as Capture One shows it is kept as text, because it is looked up in the list of
    // available values and written back unchanged at the end.
    const std::string base =
        driver == ExposureBracketDriver::shutter ? settings->shutter : settings->iso;
    const auto available = camera_.availableExposureValues(driver);
    if (available.empty()) {
        return std::unexpected(CaptureWorkflowError::unavailableSettingValues(driverName));
    }
    const auto baseIndex = indexOfExposureValue(base, available);
    if (!baseIndex) {
        return std::unexpected(CaptureWorkflowError::baseSettingNotFound(driverName));
    }
    // offsets, clicks and values share one index: entry 0 of each belongs to the first shot in the
    // chosen order.
    const auto offsets = arrange(options.order, bracketOffsets(shotCount));
    std::vector<int> clicks;
    for (const int offset : offsets) {
        // An offset of -1 with an increment of 2 is a move of -2 places in the list of values.
        clicks.push_back(offset * options.incrementClicks);
    }
    // The whole plan is worked out before the first write, so a bracket that does not fit is
    // refused with the camera still on its base value. The size checks also protect the indexing
    // in the loop below.
    const auto values = exposureValuePlan(driver, base, *baseIndex, available, clicks);
    if (!values || values->size() != std::size_t(shotCount) ||
        offsets.size() != std::size_t(shotCount)) {
        return std::unexpected(CaptureWorkflowError::bracketOutOfRange());
    }

    RunState run;
    if (options.useAffixNaming) {
        run.namingFormat = camera_.captureNameFormat();
    }
    const auto count = [&] { return int(run.paths.size()); };

    const auto shots = [&]() -> std::optional<CaptureWorkflowError> {
        for (std::size_t index = 0; index < values->size(); ++index) {
            const int offset = offsets[index];
            const std::string& value = (*values)[index];
            if (auto cancelled = cancellationCheck()) {
                return cancelled;
            }
            const std::string shotNumber = std::to_string(count() + 1);
            progress({"Setting exposure for shot " + shotNumber, count(), std::nullopt});
            bool written = false;
            // At most two tries, with a pause after the first only; a stop prevents the next try.
            for (int attempt = 0; attempt < 2 && !written; ++attempt) {
                if (isCancellationRequested()) {
                    break;
                }
                const double startedAt = clock_.uptime();
                written = camera_.writeExposure(requestFor(driver, value));
                // Each try is timed on its own, so a write that needed a retry shows up as two
                // events.
                diagnostics_.append("exposure write", clock_.uptime() - startedAt);
                if (!written && attempt == 0) {
                    cancellableWait(exposureRetryDelay);
                }
            }
            if (!written) {
                return CaptureWorkflowError::failedToSetCameraValue(driverName);
            }
            if (auto cancelled = cancellationCheck()) {
                return cancelled;
            }
            // With the shutter as driver the wait follows the value of this shot, so a long
            // exposure in the bracket gets more time. With ISO as driver the shutter stays as
            // first read.
            const double wait =
                captureWait(driver == ExposureBracketDriver::shutter ? value : settings->shutter);
            const std::string waiting = "Waiting for shot " + shotNumber;
            const auto path = captureStep(wait, [&] {
                progress({waiting, count(), std::nullopt});
            });
            if (!path) {
                return isCancellationRequested() ? CaptureWorkflowError::cancelled()
                                                 : CaptureWorkflowError::captureFailed();
            }
            run.paths.push_back(*path);
            progress({"Captured " + std::to_string(count()) + " of " + std::to_string(shotCount),
                      count(), std::nullopt});
            if (auto cancelled = cancellationCheck()) {
                return cancelled;
            }
            // The indicator is made from the signed distance to the base in clicks, not from the
            // shot number: offset -1 with increment 2 passes -2.
            const std::string exposureText = options.includeExposureIndicator
                                                 ? evIndicatorText(options.incrementClicks * offset)
                                                 : std::string();
            const std::string namePart =
                options.useAffixNaming
                    ? joinNameParts(
                          options.prefix,
                          renderExposureBracketName(options.namingTemplate,
                                                    options.includeExposureIndicator, exposureText),
                          options.suffix)
                    : std::string();
            renameAndTagStep(run, namePart, options.colorTag, options.insertAffixBeforeCounter);
        }
        return std::nullopt;
    };

    if (const auto error = shots()) {
        diagnostics_.append("result", 0, error->description());
        // The result is not used, because the error that ended the shots is the one to report. The
        // base value is tried here after a stop as well.
        restoreExposureWithRetry(base, driver);
        return std::unexpected(
            CaptureWorkflowFailure{std::string(exposureMode), count(), shotCount, *error});
    }
    // Every shot was taken: the base value goes back even when a stop came in meanwhile, so that
    // the camera is never left on the last bracket value.
    if (!restoreExposureWithRetry(base, driver)) {
        return std::unexpected(CaptureWorkflowError::failedToRestoreCameraValue(driverName));
    }
    std::string summary = "Exposure bracket complete (" + std::to_string(shotCount) + " captures";
    if (run.renameIssues > 0) {
        // One issue reads "1 rename/tag issue", two read "2 rename/tag issues".
        summary += ", " + issueCount(run.renameIssues, "rename/tag issue") +
                   (run.renameIssues == 1 ? "" : "s");
    }
    summary += ")";
    // shotCount equals the number of paths here, since the loop ran through all planned values and
    // each pass added one path.
    return CaptureWorkflowResult{shotCount, run.paths, summary};
}

}  // namespace lumora
