#pragma once

#include <filesystem>

#include "platform/ProcessRunner.h"
#include "platform/ScriptExecutor.h"

namespace lumora {

// Runs a script through the system script runner as a child process: the script text and a
// linefeed on standard input, the language named on the command line, 64 MiB per output.
class OsascriptExecutor final : public platform::ScriptExecutor {
public:
    static constexpr const char* defaultExecutablePath = "/usr/bin/osascript";

    explicit OsascriptExecutor(platform::ProcessRunner& processRunner,
                               std::filesystem::path executablePath = defaultExecutablePath);

    std::expected<Result, LaunchError> run(const platform::Script& script, double timeout) override;

private:
    platform::ProcessRunner& processRunner_;
    std::filesystem::path executablePath_;
};

}  // namespace lumora
