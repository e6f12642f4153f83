#pragma once

#include "sim/ScriptHandlerRegistry.h"

namespace lumora::sim {

// The listings of the open sessions and the capture done script setting.
void registerSessionHandlers(ScriptHandlerRegistry& registry);

}  // namespace lumora::sim
