#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ProcessRunner.h"

namespace lumora::platform {

// One value a script template placed into its text, kept by name beside the text so that the
// simulated application can answer from the values instead of reading AppleScript.
using ScriptArgument =
    std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>>;
using ScriptArguments = std::map<std::string, ScriptArgument, std::less<>>;

// A script built from a template: which template, the values it was given and the exact
// AppleScript text that runs.
struct Script {
    std::string templateName;
    ScriptArguments arguments;
    std::string text;

    // The named argument when present with that type, else none. Numbers read integers too.
    std::optional<std::string> textArgument(std::string_view name) const;
    std::optional<bool> booleanArgument(std::string_view name) const;
    std::optional<std::int64_t> integerArgument(std::string_view name) const;
    std::optional<double> numberArgument(std::string_view name) const;
    std::optional<std::vector<std::string>> listArgument(std::string_view name) const;

    bool operator==(const Script&) const = default;
};

// Runs one AppleScript and reports it like a child process: standard output, error output,
// exit status and the runner's failure. The bridge's pacing, launch lock and statistics sit
// above it, so every executor is driven the same way.
class ScriptExecutor {
public:
    using Result = ProcessRunner::Result;
    using LaunchError = ProcessRunner::LaunchError;

    virtual ~ScriptExecutor() = default;
    // The time-out is the one the run must keep (already raised to the runner's minimum).
    virtual std::expected<Result, LaunchError> run(const Script& script, double timeout) = 0;
};

}  // namespace lumora::platform
