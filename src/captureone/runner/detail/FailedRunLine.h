#pragma once

#include <string>
#include <string_view>

#include "platform/ProcessRunner.h"

namespace lumora::detail {

// The log line of a run that did not succeed: the prefix, the failure kind ("none" when the
// process only exited with a non-zero status) and the error output.
std::string failedRunLine(std::string_view prefix, const platform::ProcessRunner::Result& result);

}  // namespace lumora::detail
