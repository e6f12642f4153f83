#pragma once

#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

// Capture One's documents as a whole: name, folders, activation, showing a folder or a file,
// and the application's own name.
void registerDocumentHandlers(ScriptHandlerRegistry& registry);

}  // namespace lumora::sim
