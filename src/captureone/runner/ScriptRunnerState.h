#pragma once

#include <cstdint>
#include <expected>
#include <mutex>
#include <optional>
#include <string>

#include "captureone/documents/FastDocumentCache.h"
#include "captureone/runner/Script.h"
#include "platform/Clock.h"
#include "platform/ScriptExecutor.h"

namespace lumora {

// The script runner of the whole process. Built once and handed to every CaptureOneService
// (both strips of the second-window mode), so that one lock serialises every launch, the pause
// between scripts holds across strips and one statistics line counts them all.
class ScriptRunnerState {
public:
    static constexpr double defaultPacingInterval = 0.1;
    // The Lock's read-and-correct follows the previous script closely.
    static constexpr double lockPacingInterval = 0.015;
    static constexpr double minimumTimeout = 0.2;
    static constexpr double statisticsWindow = 60;

    ScriptRunnerState(platform::ScriptExecutor& executor, platform::Clock& clock);
    ScriptRunnerState(const ScriptRunnerState&) = delete;
    ScriptRunnerState& operator=(const ScriptRunnerState&) = delete;

    // Runs the script once no other script runs and the pause since the previous one has
    // passed; blocks the caller meanwhile. The standard output as UTF-8, untrimmed (the empty
    // text for an empty output); none on any failure, which is logged.
    std::optional<std::string> runAppleScript(const Script& script, double timeout,
                                              double pacingInterval = defaultPacingInterval);
    // The same lock, pause and statistics, handing back the executor's outcome as it is and
    // logging nothing: for the few callers that word their own failures (the managed export).
    std::expected<platform::ScriptExecutor::Result, platform::ScriptExecutor::LaunchError>
    runPacedScript(const Script& script, double timeout,
                   double pacingInterval = defaultPacingInterval);

    platform::Clock& clock() const { return clock_; }

    // The time-out a run keeps: at least the minimum, the minimum for a time-out that is not a
    // number.
    static double effectiveTimeout(double timeout);

    // The cameras of every open document as the last batch read them, shared like the runner.
    FastDocumentCache& fastDocumentCache() { return fastDocumentCache_; }

private:
    // The pause, the count and the run; the caller holds the launch lock.
    std::expected<platform::ScriptExecutor::Result, platform::ScriptExecutor::LaunchError>
    launchHoldingLock(const Script& script, double timeout, double pacingInterval);
    void recordAppleScriptLaunch(double now);
    void reportAppleScriptStatistics(double now);

    platform::ScriptExecutor& executor_;
    platform::Clock& clock_;

    // Held from the first step of a run to its return; not re-entrant: a script is never run
    // from inside another run.
    std::mutex appleScriptLaunchLock_;
    // Uptimes; none stands for the distant past.
    std::optional<double> lastAppleScriptRunAt_;
    std::optional<double> appleScriptStatisticsWindowStart_;
    std::int64_t appleScriptLaunchCount_ = 0;
    std::int64_t appleScriptTimeoutCount_ = 0;

    FastDocumentCache fastDocumentCache_{clock_};
};

}  // namespace lumora
