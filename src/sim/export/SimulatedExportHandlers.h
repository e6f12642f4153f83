#pragma once

#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

// The managed recipes' preparation and the export of the selection through one of them.
void registerExportHandlers(ScriptHandlerRegistry& registry);

}  // namespace lumora::sim
