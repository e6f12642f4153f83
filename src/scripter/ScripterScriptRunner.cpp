/*
 * Carries out one script in two steps, load then execute, and turns a failure of either into text
 * for the user. The work is a job on the serial queue; its outcome is then posted to the run loop,
 * where the caller's callback receives it. Each kind of failure has its own fallback text.
 */
#include "scripter/ScripterScriptRunner.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "text/Text.h"

namespace lumora {

namespace {

constexpr std::string_view scripterRunnerLoadFallback = "Lumora couldn't load this script.";
constexpr std::string_view scripterRunnerExecuteFallback = "The script couldn't be completed.";

// The checks come before the cast because converting NaN, an infinity or a far too large double to
// an integer is undefined. So -50.0 gives -50, while 1.5 and 3000000000.0 give nothing.
std::optional<std::int64_t> scripterRunnerIntegerNumber(double number) {
    // Only a whole number in range shows; anything else is dropped, not rounded.
    if (!std::isfinite(number) || std::trunc(number) != number ||
        std::fabs(number) > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
}

}  // namespace

ScripterScriptRunner::ScripterScriptRunner(platform::InProcessScriptRunner& scripts,
                                           std::unique_ptr<platform::SerialQueue> queue,
                                           platform::RunLoop& runLoop)
    : scripts_(scripts), queue_(std::move(queue)), runLoop_(runLoop) {}

void ScripterScriptRunner::run(const std::filesystem::path& script, Done done) {
    // The path is copied into the job because the caller's reference may be gone by the time the
    // queue gets to it.
    queue_->async([this, script, done = std::move(done)]() mutable {
        // Starts out as success; only the two failure branches below overwrite it.
        std::expected<void, ScripterExecutionError> outcome;
        auto loaded = scripts_.load(script);
        if (!loaded) {
            outcome = std::unexpected(
                ScripterExecutionError{ScripterExecutionError::Kind::couldNotLoad,
                                       errorMessage(loaded.error(), scripterRunnerLoadFallback)});
        } else if (auto failure = (*loaded)->execute()) {
            outcome = std::unexpected(
                ScripterExecutionError{ScripterExecutionError::Kind::executionFailed,
                                       errorMessage(failure, scripterRunnerExecuteFallback)});
        }
        runLoop_.post([done = std::move(done), outcome = std::move(outcome)] { done(outcome); });
    });
}

std::string ScripterScriptRunner::errorMessage(
    const std::optional<platform::ScriptErrorInfo>& error, std::string_view fallback) {
    if (!error || !error->message) {
        return std::string(fallback);
    }
    // A message of nothing but white space counts as none, and its number is dropped with it.
    const auto message = text::trimmedWhiteSpace(*error->message);
    if (message.empty()) {
        return std::string(fallback);
    }
    const auto number = error->number ? scripterRunnerIntegerNumber(*error->number) : std::nullopt;
    if (!number) {
        return message;
    }
    return message + " (" + std::to_string(*number) + ")";
}

}  // namespace lumora
