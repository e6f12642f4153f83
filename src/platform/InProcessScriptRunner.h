#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace lumora::platform {

// What AppleScript reports about a failure: its message and its error number, either of which
// may be missing. The number is kept as reported, and a script may raise one that is not an
// integer.
struct ScriptErrorInfo {
    std::optional<std::string> message;
    std::optional<double> number;

    bool operator==(const ScriptErrorInfo&) const = default;
};

// A script loaded and ready to run once or more.
class LoadedScript {
public:
    virtual ~LoadedScript() = default;
    // Runs the script to its end and discards what it returns. No value: it succeeded; else the
    // error it reported (possibly with neither message nor number).
    virtual std::optional<ScriptErrorInfo> execute() = 0;
};

// AppleScript run inside the application's own process: a compiled script, a script bundle or
// a script text is loaded from a file and executed. Both steps block the calling thread for as
// long as the script takes, with no time-out, so callers keep them off the main thread.
class InProcessScriptRunner {
public:
    virtual ~InProcessScriptRunner() = default;
    // The script, or the loader's error when it could not be loaded (none when the loader said
    // nothing about why).
    virtual std::expected<std::unique_ptr<LoadedScript>, std::optional<ScriptErrorInfo>> load(
        const std::filesystem::path& file) = 0;
};

}  // namespace lumora::platform
