#pragma once

#include "platform/ProcessRunner.h"

namespace lumora::platform {

// The POSIX process runner. The child gets the input, output and error pipes as its
// descriptors 0, 1 and 2 and no other descriptor of this process, default signal handling and
// an empty signal mask. The calling thread services all three pipes without ever blocking on
// them, in passes 5 ms apart; a child that overruns the deadline or the output limit is sent
// SIGTERM, then SIGKILL 0.25 s later. Runs share nothing, so several threads may run at once.
class BoundedProcessRunner final : public ProcessRunner {
public:
    std::expected<Result, LaunchError> run(const std::filesystem::path& executable,
                                           const std::vector<std::string>& arguments,
                                           std::string_view input, std::int64_t outputLimit,
                                           double timeout) override;
};

}  // namespace lumora::platform
