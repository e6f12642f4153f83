/*
 * Runs scripts one at a time through the executor, with a pause between them and a running count
 * of launches and time-outs. Both ways in take the launch lock and share launchHoldingLock;
 * runAppleScript then turns a failure into a log line and no value, while runPacedScript hands the
 * outcome back. The time of the last run and the counters are changed only under that lock, so
 * they need no protection of their own.
 */
#include "captureone/runner/ScriptRunnerState.h"

#include <fmt/format.h>

#include <cmath>

#include "captureone/runner/detail/FailedRunLine.h"
#include "captureone/runner/detail/Utf8Text.h"
#include "platform/Log.h"

namespace lumora {

namespace {

std::string failureName(const std::optional<platform::ProcessRunner::Failure>& failure) {
    if (!failure) {
        return "none";
    }
    switch (*failure) {
        case platform::ProcessRunner::Failure::timedOut:
            return "timedOut";
        case platform::ProcessRunner::Failure::outputLimitExceeded:
            return "outputLimitExceeded";
        case platform::ProcessRunner::Failure::inputOutput:
            return "inputOutput";
    }
    return "none";
}

bool holdsNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// The text and every value kept beside it (the simulated application reads those).
bool holdsNulByte(const Script& script) {
    if (holdsNul(script.text)) {
        return true;
    }
    for (const auto& [name, argument] : script.arguments) {
        if (const auto* text = std::get_if<std::string>(&argument); text && holdsNul(*text)) {
            return true;
        }
        if (const auto* list = std::get_if<std::vector<std::string>>(&argument)) {
            for (const auto& item : *list) {
                if (holdsNul(item)) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

// Gives the prefix, the failure's name and the error text, as in "AppleScript failed: timedOut"
// when that text is empty. The name is "none" if the result carries no failure kind. Only trailing
// line breaks are removed; inner ones stay.
std::string detail::failedRunLine(std::string_view prefix,
                                  const platform::ProcessRunner::Result& result) {
    std::string errorText = detail::utf8ReplacingInvalid(result.error);
    while (!errorText.empty() && (errorText.back() == '\n' || errorText.back() == '\r')) {
        errorText.pop_back();
    }
    std::string line = fmt::format("{} {}", prefix, failureName(result.failure));
    if (!errorText.empty()) {
        line += " " + errorText;
    }
    return line;
}

ScriptRunnerState::ScriptRunnerState(platform::ScriptExecutor& executor, platform::Clock& clock)
    : executor_(executor), clock_(clock) {}

double ScriptRunnerState::effectiveTimeout(double timeout) {
    // std::max would let this through: NaN < 0.2 is false, so it would return its first argument,
    // the NaN.
    if (std::isnan(timeout)) {
        return minimumTimeout;
    }
    return std::max(timeout, minimumTimeout);
}

std::optional<std::string> ScriptRunnerState::runAppleScript(const Script& script, double timeout,
                                                             double pacingInterval) {
    // The lock covers the logging too, so that the lines of consecutive scripts stay in the
    // order the scripts ran.
    std::lock_guard lock(appleScriptLaunchLock_);
    auto outcome = launchHoldingLock(script, timeout, pacingInterval);
    // A script refused for a NUL byte also arrives here and is logged as a launch error.
    if (!outcome) {
        log::line("AppleScript launch error: " + outcome.error().description);
        return std::nullopt;
    }
    if (outcome->succeeded()) {
        return detail::strictUtf8(outcome->output);
    }
    log::line(detail::failedRunLine("AppleScript failed:", *outcome));
    return std::nullopt;
}

std::expected<platform::ScriptExecutor::Result, platform::ScriptExecutor::LaunchError>
ScriptRunnerState::runPacedScript(const Script& script, double timeout, double pacingInterval) {
    std::lock_guard lock(appleScriptLaunchLock_);
    return launchHoldingLock(script, timeout, pacingInterval);
}

std::expected<platform::ScriptExecutor::Result, platform::ScriptExecutor::LaunchError>
ScriptRunnerState::launchHoldingLock(const Script& script, double timeout, double pacingInterval) {
    // Checked before anything else, so a refused script does not wait, is not counted and leaves
    // the time of the last run as it was.
    if (holdsNulByte(script)) {
        // AppleScript texts end at a NUL byte: the value would reach Capture One cut short.
        return std::unexpected(platform::ScriptExecutor::LaunchError{
            "the script \"" + script.templateName +
            "\" was not run: a value in it holds a NUL byte, which AppleScript cannot carry"});
    }
    // The pause counts from the end of the previous run, not its start. With an interval of 0.1
    // and a run that ended 0.04 seconds ago, this sleeps 0.06; the first run does not wait.
    if (lastAppleScriptRunAt_) {
        const double elapsed = clock_.uptime() - *lastAppleScriptRunAt_;
        if (pacingInterval > elapsed) {
            clock_.sleepFor(pacingInterval - elapsed);
        }
    }

    // Counted before the run, so a launch that then fails is included.
    recordAppleScriptLaunch(clock_.uptime());

    auto outcome = executor_.run(script, effectiveTimeout(timeout));
    // If the launch just recorded closed a statistics window, the counters are already back at
    // zero and this time-out falls into the next window.
    if (outcome && outcome->failure == platform::ProcessRunner::Failure::timedOut) {
        ++appleScriptTimeoutCount_;
    }
    // Set whatever the outcome, so the pause also holds after a failed or timed-out run.
    lastAppleScriptRunAt_ = clock_.uptime();
    return outcome;
}

void ScriptRunnerState::recordAppleScriptLaunch(double now) {
    // The first launch opens the window. reportAppleScriptStatistics reads the start without
    // checking it and depends on this.
    if (!appleScriptStatisticsWindowStart_) {
        appleScriptStatisticsWindowStart_ = now;
    }
    ++appleScriptLaunchCount_;
    reportAppleScriptStatistics(now);
}

// No timer drives this: only a launch can close a window, so the count may span more than a
// minute. Launches at 0, 10 and 200 seconds give one line at 200, reporting 3.
void ScriptRunnerState::reportAppleScriptStatistics(double now) {
    if (now - *appleScriptStatisticsWindowStart_ < statisticsWindow) {
        return;
    }
    log::line(fmt::format("Lumora AppleScript launches/min: {}, timeouts: {}",
                          appleScriptLaunchCount_, appleScriptTimeoutCount_));
    appleScriptStatisticsWindowStart_ = now;
    appleScriptLaunchCount_ = 0;
    appleScriptTimeoutCount_ = 0;
}

}  // namespace lumora
