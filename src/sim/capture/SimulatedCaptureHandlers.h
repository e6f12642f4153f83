#pragma once

#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

// The capture modes' templates: naming state, capture, the newest capture and its details,
// rename and colour tag, and the last captured file.
void registerCaptureHandlers(ScriptHandlerRegistry& registry);

}  // namespace lumora::sim
