#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::platform {

// Runs one child process with an argument vector (never a shell), a block of standard input,
// a deadline and a per-stream output cap. Every child process of the product goes through it.
// The call blocks its thread for the whole run: at most about the time-out plus 0.75 s of
// termination waits.
class ProcessRunner {
public:
    enum class Failure {
        // The deadline passed before the child had ended and both output streams had ended.
        timedOut,
        // A read would have taken the bytes collected from one stream past the limit.
        outputLimitExceeded,
        // A pipe could not be configured, or a read or write failed.
        inputOutput,
    };

    struct Result {
        // Everything collected from standard output and standard error, each at most the limit.
        std::string output;
        std::string error;
        // The exit code of a child that exited, or the number of the signal that ended it.
        // Absent when the child was not seen to end within the termination waits.
        std::optional<std::int32_t> exitStatus;
        std::optional<Failure> failure;
        std::int32_t processID = 0;

        // The only outcome whose output callers may use.
        bool succeeded() const { return !failure && exitStatus == 0; }
        bool operator==(const Result&) const = default;
    };

    // The executable could not be started (missing, not executable, an argument that cannot be
    // passed); nothing ran.
    struct LaunchError {
        std::string description;
        bool operator==(const LaunchError&) const = default;
    };

    // Every caller of the product passes this output limit.
    static constexpr std::int64_t standardOutputLimit = 67'108'864;

    virtual ~ProcessRunner() = default;
    virtual std::expected<Result, LaunchError> run(const std::filesystem::path& executable,
                                                   const std::vector<std::string>& arguments,
                                                   std::string_view input, std::int64_t outputLimit,
                                                   double timeout) = 0;
};

}  // namespace lumora::platform
