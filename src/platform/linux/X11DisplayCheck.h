#pragma once

#include <optional>
#include <string>

#include "platform/XdgPaths.h"

namespace lumora::platform {

// Why no X display can be reached, in the display's own terms ("DISPLAY is not set"), or none
// when one answers. Asked before the toolkit is started, which ends the process with a core
// dump when it finds no display.
std::optional<std::string> x11DisplayProblem(const EnvironmentLookup& environment);

}  // namespace lumora::platform
