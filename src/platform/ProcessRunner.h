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
class ProcessRunner {
public:
    enum class Failure { timedOut, outputLimitExceeded, inputOutput };

    struct Result {
        std::string output;
        std::string error;
        std::optional<std::int32_t> exitStatus;
        std::optional<Failure> failure;
        std::int32_t processID = 0;

        bool succeeded() const { return !failure && exitStatus == 0; }
    };

    struct LaunchError {
        std::string description;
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
