#pragma once

#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

// The export recipes enabled in the current document, by script: the recipes the Export tool
// lists with their check boxes (`tools.exportRecipes`, group headings left out).
void registerExportRecipeHandlers(ScriptHandlerRegistry& registry);

}  // namespace lumora::sim
