#pragma once

#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

// Capture One's guide settings by script: reading them, resetting them, making guides and
// showing the Guides tool. The guides are those the Guides tool shows (`tools.guides`).
void registerGuideHandlers(ScriptHandlerRegistry& registry);

}  // namespace lumora::sim
