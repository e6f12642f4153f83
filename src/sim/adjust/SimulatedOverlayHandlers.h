#pragma once

#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

// Capture One's overlay settings by script: reading and setting visibility, follow crop and
// the image, and showing the Overlay tool. The dictionary does not reach the tool's sliders.
void registerOverlayHandlers(ScriptHandlerRegistry& registry);

}  // namespace lumora::sim
