#pragma once

#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

// The Export tool tab and the select-filter walk over the current document's variants.
void registerSelectionHandlers(ScriptHandlerRegistry& registry);

}  // namespace lumora::sim
