/*
 * Answers the script that lists enabled export recipes, reading the same state the Export tool's
 * check boxes change.
 */
#include "sim/adjust/SimulatedExportRecipesHandlers.h"

#include "captureone/adjust/ExportRecipeScripts.h"
#include "sim/SimulatedCaptureOne.h"

namespace lumora::sim {

namespace {

SimulatedReply enabledExportRecipeNames(SimulatedCaptureOneState& state, const platform::Script&) {
    if (state.currentDocument() == nullptr) {
        return SimulatedReply::returning("ERROR:NO_DOCUMENT");
    }
    std::string names;
    for (const auto& recipe : state.tools.exportRecipes) {
        // Headings and unnamed recipes are skipped. With A and C enabled, the reply is OK, A and C
        // on separate lines.
        if (!recipe.isGroup && recipe.enabled && !recipe.name.empty()) {
            names += (names.empty() ? "" : "\n") + recipe.name;
        }
    }
    return SimulatedReply::returning("OK\n" + names);
}

}  // namespace

void registerExportRecipeHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(scripts::templates::enabledExportRecipeNames),
                 enabledExportRecipeNames);
}

}  // namespace lumora::sim
