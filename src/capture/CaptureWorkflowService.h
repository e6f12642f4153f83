#pragma once

#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "capture/CaptureWorkflowCamera.h"
#include "capture/CaptureWorkflowDiagnostics.h"
#include "model/CaptureModeOptions.h"
#include "model/CaptureWorkflowError.h"
#include "platform/Clock.h"

namespace lumora {

// Where a run is, for the status line and the watchdog.
struct CaptureWorkflowProgress {
    std::string stage;
    int captureCount = 0;
    // The focus counter of the next capture; only in focus runs with the counter on.
    std::optional<int> nextCounter;

    bool operator==(const CaptureWorkflowProgress&) const = default;
};

// A run that failed once its first shot began: the camera was put back before it was reported.
struct CaptureWorkflowFailure {
    std::string mode;
    int completed = 0;
    int requested = 0;
    CaptureWorkflowError underlying;

    // "Exposure bracket stopped after 2 of 5 captures. Capture mode cancelled."
    std::string description() const;

    bool operator==(const CaptureWorkflowFailure&) const = default;
};

// A validation or preparation error as it is, or a failure during the shots.
using CaptureWorkflowRunError = std::variant<CaptureWorkflowError, CaptureWorkflowFailure>;
std::string description(const CaptureWorkflowRunError& error);

using CaptureWorkflowOutcome = std::expected<CaptureWorkflowResult, CaptureWorkflowRunError>;

// Runs one focus or exposure bracket from start to end through the camera: each shot is
// confirmed, renamed by the mode's template and colour-tagged; at the end what the run changed
// is put back. A run blocks its thread for as long as it lasts (minutes), so its owner gives it a
// thread of its own: never the main thread, nor the executor the live polling shares. Runs never
// overlap; the owner stops one through the cancellation flag, the only state shared between
// threads, read and written under the service's lock.
class CaptureWorkflowService final {
public:
    using ProgressHandler = std::function<void(const CaptureWorkflowProgress&)>;

    static constexpr double focusLiveViewRetryDelay = 0.25;
    static constexpr double exposureRetryDelay = 0.18;
    static constexpr double baseCaptureWait = 20;

    CaptureWorkflowService(CaptureWorkflowCamera& camera, CaptureWorkflowDiagnostics& diagnostics,
                           platform::Clock& clock)
        : camera_(camera), diagnostics_(diagnostics), clock_(clock) {}

    CaptureWorkflowOutcome runFocusBracket(const std::optional<std::string>& cameraIdentifier,
                                           const FocusBracketOptions& options,
                                           const std::optional<std::string>& documentID,
                                           const ProgressHandler& progress);
    CaptureWorkflowOutcome runExposureBracket(const std::optional<std::string>& cameraIdentifier,
                                              const ExposureBracketOptions& options,
                                              const std::optional<std::string>& documentID,
                                              const ProgressHandler& progress);

    void setCancellationRequested(bool requested);
    bool isCancellationRequested() const;

private:
    struct RunState;

    CaptureWorkflowOutcome focusSteps(const std::optional<std::string>& cameraIdentifier,
                                      const FocusBracketOptions& options,
                                      const std::optional<std::string>& documentID,
                                      const ProgressHandler& progress);
    CaptureWorkflowOutcome exposureSteps(const std::optional<std::string>& cameraIdentifier,
                                         const ExposureBracketOptions& options,
                                         const std::optional<std::string>& documentID,
                                         const ProgressHandler& progress);
    // Waits up to the time, returning early once a stop is asked for; never fails by itself.
    void cancellableWait(double seconds);
    std::optional<CaptureWorkflowError> cancellationCheck() const;
    // One forward focus move with the Live View retry; the error that stops the run, if any.
    std::optional<CaptureWorkflowError> focusMove(int amount, bool openLiveView);
    // A move back: only a stop before it fails the run; anything else is a reset issue.
    std::optional<CaptureWorkflowError> reverseFocusMove(int amount, bool openLiveView,
                                                         int& focusResetIssues);
    std::optional<std::string> captureStep(double wait, const std::function<void()>& progress);
    void renameAndTagStep(RunState& run, const std::string& namePart, std::optional<int> colorTag,
                          bool insertBeforeCounter);
    bool restoreExposureWithRetry(const std::string& base, ExposureBracketDriver driver);

    CaptureWorkflowCamera& camera_;
    CaptureWorkflowDiagnostics& diagnostics_;
    platform::Clock& clock_;
    mutable std::mutex cancellationLock_;
    bool cancellationRequested_ = false;
};

}  // namespace lumora
