#include "captureone/runner/OsascriptExecutor.h"

namespace lumora {

OsascriptExecutor::OsascriptExecutor(platform::ProcessRunner& processRunner,
                                     std::filesystem::path executablePath)
    : processRunner_(processRunner), executablePath_(std::move(executablePath)) {}

std::expected<OsascriptExecutor::Result, OsascriptExecutor::LaunchError> OsascriptExecutor::run(
    const platform::Script& script, double timeout) {
    // "-" makes the runner read the script from standard input, so the text never appears in
    // an argument list.
    return processRunner_.run(executablePath_, {"-l", "AppleScript", "-"}, script.text + "\n",
                              platform::ProcessRunner::standardOutputLimit, timeout);
}

}  // namespace lumora
