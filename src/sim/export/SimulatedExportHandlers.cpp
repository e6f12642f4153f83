/*
 * Prepares the managed recipes of a document and exports its selection through one of them. Both
 * handlers find the recipe by name or make it, then pointRecipeAt sets its destination;
 * exportSelection also reads that destination back, because a pinned root may have replaced the
 * requested one. Only after the checks does it turn the selection into .jpg paths and put timed
 * file steps on the export queue. The reply therefore comes back while files may still be due, and
 * later calls to deliverDue write them.
 */
#include "sim/export/SimulatedExportHandlers.h"

#include "camera/values/detail/ValueText.h"
#include "captureone/export/CaptureOneManagedExport.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/detail/CameraHandlerSupport.h"
#include "sim/capture/detail/WorkflowHandlerSupport.h"

namespace lumora::sim {

namespace {

namespace fs = std::filesystem;
namespace names = scripts::templates;

bool isReferenceRecipe(std::string_view name) {
    return name == managedRecipes::referenceFiles;
}

// `make new recipe ... with properties {name:...}` and, for a managed recipe, its settings.
SimulatedProcessRecipe& madeRecipe(SimulatedDocument& document, std::string_view name) {
    // The recipe starts out enabled, by its default, until pointRecipeAt switches it off. Settings
    // are written only here, so a recipe that exists already keeps whatever settings it has.
    SimulatedProcessRecipe recipe;
    recipe.name = std::string(name);
    for (const auto& [term, value] : managedRecipeCreationSettings(isReferenceRecipe(name))) {
        recipe.settings[std::string(term)] = std::string(value);
    }
    document.exportState.recipes.push_back(std::move(recipe));
    // The reference points into the recipes vector: adding another recipe may move the elements
    // and leave it dangling, so use it before the next one is made.
    return document.exportState.recipes.back();
}

// `root folder location` set to `POSIX file ... as alias`: false when the folder is not there.
bool pointRecipeAt(SimulatedProcessRecipe& recipe, const fs::path& folder,
                   std::string_view outputSubFolder) {
    std::error_code error;
    // Checked before a field is touched, so a missing folder, or an empty path, leaves the
    // destination as it was.
    if (!fs::is_directory(folder, error)) {
        return false;
    }
    // A pinned root wins silently and the function still returns true. The caller has to compare
    // the resulting root with the folder it asked for.
    recipe.rootFolder = recipe.pinnedRootFolder.value_or(folder);
    recipe.rootFolderType = "custom location";
    recipe.outputSubFolder = std::string(outputSubFolder);
    // A managed recipe must not count as one of the user's enabled recipes: the auto export of a
    // capture writes into the folder of each enabled recipe that has a root.
    recipe.enabled = false;
    return true;
}

// `POSIX path of (root folder location as alias)`: folders read with a trailing "/".
std::string rootFolderPath(const SimulatedProcessRecipe& recipe) {
    std::string path = recipe.rootFolder.string();
    if (!path.ends_with('/')) {
        path += '/';
    }
    return path;
}

SimulatedReply prepareManagedRecipes(SimulatedCaptureOneState& state,
                                     const platform::Script& script) {
    // Having no document is not an error here. The reply is a normal result, and no recipe is made
    // or changed.
    SimulatedDocument* document = state.documents.empty() ? nullptr : state.currentDocument();
    if (document == nullptr) {
        return SimulatedReply::returning("DEFERRED");
    }
    const std::pair<std::string_view, std::string> prepared[] = {
        {managedRecipes::airDrop, script.textArgument("airDropFolder").value_or("")},
        {managedRecipes::referenceFiles, script.textArgument("referenceFilesFolder").value_or("")},
    };
    for (const auto& [name, folder] : prepared) {
        // Looked up afresh on each turn, since making a recipe can move the vector's elements and
        // invalidate an earlier pointer.
        SimulatedProcessRecipe* recipe = document->exportState.recipe(name);
        if (recipe == nullptr) {
            recipe = &madeRecipe(*document, name);
        }
        // The first missing folder ends the run without undoing anything: a recipe pointed on an
        // earlier turn stays changed, and one just made stays in the list without a root.
        if (!pointRecipeAt(*recipe, folder, "[Document Name]")) {
            return SimulatedReply::raising("File " + folder + " wasn't found.", -43);
        }
    }
    return SimulatedReply::returning("OK");
}

// The files Capture One writes while it renders, each a little after the previous one.
void scheduleRenderedFiles(SimulatedCaptureOneState& state, const std::vector<fs::path>& files) {
    if (state.exportQueue == nullptr) {
        return;
    }
    const auto& behaviour = state.exportBehaviour;
    const double start = detail::workflowUptime(state);
    const std::string content(behaviour.bytesPerFile, 'J');
    using Style = SimulatedExportBehaviour::Style;
    for (std::size_t index = 0; index < files.size(); ++index) {
        const fs::path& file = files[index];
        const double begins = start + behaviour.spacing * static_cast<double>(index);
        const double finishes = begins + behaviour.renderTime;
        // The limit is a zero-based position: with stallAfter at 1 the first file finishes and the
        // second and later ones do not. Under the direct style a stalled file gets no step at all,
        // as that style has no first step.
        const bool finished = !behaviour.stallAfter || index < *behaviour.stallAfter;
        switch (behaviour.style) {
            case Style::direct:
                if (finished) {
                    state.exportQueue->schedule({finishes, file, content, std::nullopt});
                }
                break;
            case Style::partFileFirst: {
                fs::path partFile = file;
                partFile += ".part";
                state.exportQueue->schedule({begins, partFile, content, std::nullopt});
                if (finished) {
                    // This step carries no content because it renames the part file, which already
                    // holds all the bytes.
                    state.exportQueue->schedule({finishes, partFile, {}, file});
                }
                break;
            }
            case Style::emptyFileFirst:
                state.exportQueue->schedule({begins, file, {}, std::nullopt});
                if (finished) {
                    state.exportQueue->schedule({finishes, file, content, std::nullopt});
                }
                break;
        }
    }
    // Delivers what is due at the start itself, such as the first part file or empty file, so that
    // it is on disk before the handler returns.
    state.exportQueue->deliverDue(start);
}

std::string resolvedOutputSubFolder(std::string_view folder, std::string_view documentName) {
    return camera_detail::replacingAll(folder, "[Document Name]", documentName);
}

// Reports its failures as returned text that begins with "ERROR:", not as raised errors. The
// checks run in the order document, selection, recipe, destination, process. A later failure does
// not undo earlier steps, so a refused destination can leave a newly made recipe behind, but no
// file is scheduled before the last check has passed.
SimulatedReply exportSelection(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (state.documents.empty()) {
        return SimulatedReply::returning("ERROR:NO_DOCUMENT");
    }
    SimulatedDocument* document = detail::boundDocument(state, script);
    if (document == nullptr) {
        return SimulatedReply::returning("ERROR:NO_DOCUMENT");
    }
    // `selected variants` answers for the document in front; the document's own selection is
    // the fallback.
    SimulatedDocument* front = state.currentDocument();
    std::vector<std::pair<SimulatedImage*, SimulatedVariant*>> selection;
    if (front != nullptr) {
        selection = front->captureState.selectedVariants();
    }
    if (selection.empty()) {
        selection = document->captureState.selectedVariants();
    }
    if (selection.empty()) {
        return SimulatedReply::returning("ERROR:NO_SELECTION");
    }
    document->exportState.processingQueueEnabled = true;

    const std::string recipeName = script.textArgument("recipeName").value_or("");
    SimulatedProcessRecipe* recipe = document->exportState.recipe(recipeName);
    if (recipe == nullptr) {
        if (const auto& error = state.exportBehaviour.recipeCreationError) {
            return SimulatedReply::returning("ERROR:RECIPE:" + *error);
        }
        recipe = &madeRecipe(*document, recipeName);
    }

    const std::string folder = script.textArgument("exportFolder").value_or("");
    if (!pointRecipeAt(*recipe, folder, script.textArgument("subfolderName").value_or(""))) {
        return SimulatedReply::returning("ERROR:DESTINATION:File " + folder + " wasn't found.");
    }
    const std::string resolvedRoot = rootFolderPath(*recipe);
    // Reference files must land in exactly the requested folder, give or take the trailing "/",
    // while sharing also accepts a folder below it. For "/a/Share" the root "/a/Share/2/" passes
    // the sharing check but would fail the other. Adding "/" before the prefix test keeps the
    // neighbour "/a/Share2/" out.
    if (script.booleanArgument("forReferenceFiles").value_or(false)) {
        if (resolvedRoot != folder && resolvedRoot != folder + "/") {
            return SimulatedReply::returning(
                "ERROR:DESTINATION:Capture One did not accept Lumora's export folder");
        }
    } else if (resolvedRoot != folder && !resolvedRoot.starts_with(folder + "/")) {
        return SimulatedReply::returning("ERROR:DESTINATION:" +
                                         std::string(managedRecipes::sharingFolderRefused));
    }

    if (const auto& error = state.exportBehaviour.processError) {
        return SimulatedReply::returning("ERROR:PROCESS:" + *error);
    }
    // The stored sub folder may still hold the "[Document Name]" placeholder; it is replaced only
    // now, with the name of the bound document, even when the selection came from the one in
    // front.
    const fs::path outputFolder =
        recipe->rootFolder / resolvedOutputSubFolder(recipe->outputSubFolder, document->name);
    std::vector<fs::path> files;
    for (const auto& [image, variant] : selection) {
        // Only the last extension is replaced: "A001.CR3" becomes "A001.jpg".
        files.push_back(outputFolder / (fs::path(image->name).stem().string() + ".jpg"));
    }
    scheduleRenderedFiles(state, files);
    return SimulatedReply::returning("OK\n" + std::to_string(selection.size()) + "\n" +
                                     document->name);
}

}  // namespace

void registerExportHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::prepareManagedRecipes), prepareManagedRecipes);
    registry.add(std::string(names::exportSelectionWithManagedRecipe), exportSelection);
}

}  // namespace lumora::sim
