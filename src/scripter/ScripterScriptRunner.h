#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/InProcessScriptRunner.h"
#include "platform/RunLoop.h"
#include "platform/SerialQueue.h"

namespace lumora {

// Why a Scripter script did not run through; `text` is what the alert shows.
struct ScripterExecutionError {
    enum class Kind { couldNotLoad, executionFailed };

    Kind kind = Kind::couldNotLoad;
    std::string text;

    bool operator==(const ScripterExecutionError&) const = default;
};

// Runs one Scripter script at a time on a queue of its own, off the main thread, and hands the
// outcome back on the main run loop. There is no time-out: a script that never ends keeps the
// queue until the application quits.
class ScripterScriptRunner {
public:
    using Done = std::function<void(std::expected<void, ScripterExecutionError>)>;

    ScripterScriptRunner(platform::InProcessScriptRunner& scripts,
                         std::unique_ptr<platform::SerialQueue> queue, platform::RunLoop& runLoop);

    // Loads and executes the script on the queue; `done` runs on the main run loop.
    void run(const std::filesystem::path& script, Done done);

    // The alert text of a failure: the message (with the error number when it is an integer),
    // else the fallback.
    static std::string errorMessage(const std::optional<platform::ScriptErrorInfo>& error,
                                    std::string_view fallback);

private:
    platform::InProcessScriptRunner& scripts_;
    std::unique_ptr<platform::SerialQueue> queue_;
    platform::RunLoop& runLoop_;
};

}  // namespace lumora
