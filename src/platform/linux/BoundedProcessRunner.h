#pragma once

#include "platform/ProcessRunner.h"

namespace lumora::platform {

// The POSIX process runner. The child gets the input, output and error pipes as its
// descriptors 0, 1 and 2 and no other descriptor of this process, default signal handling, an
// empty signal mask and a process group of its own. The calling thread sleeps in poll on the
// three pipes and on a process descriptor of the child, woken by whichever moves first or by the
// deadline, and never blocks on a pipe. When a run fails (deadline, output limit, a pipe error)
// the child's whole group is sent SIGTERM, then SIGKILL once the child has ended or 0.25 s
// later. Runs share nothing, so several threads may run at once.
class BoundedProcessRunner final : public ProcessRunner {
public:
    std::expected<Result, LaunchError> run(const std::filesystem::path& executable,
                                           const std::vector<std::string>& arguments,
                                           std::string_view input, std::int64_t outputLimit,
                                           double timeout) override;
};

}  // namespace lumora::platform
