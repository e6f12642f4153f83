/*
 * Fetches the shared Scripter store on first use, subscribes this strip to its changes, and turns
 * a drop on a slot into a script import or an error shown through the store.
 */
#include "workspace/scripter/ScripterController.h"

namespace lumora {

ScripterController::ScripterController(const WorkspaceContext& context,
                                       ScripterStoreProvider provider)
    : context_(context), provider_(std::move(provider)) {}

ScripterStore& ScripterController::store() {
    // Set once, so later calls neither ask the provider nor subscribe again.
    if (store_ == nullptr) {
        store_ = &provider_();
        storeChanges_ = store_->changes().subscribe([this] { context_.announceChange(); });
    }
    return *store_;
}

void ScripterController::dropOnSlot(int index, ScripterDropLoad loaded) {
    context_.post([this, index, loaded = std::move(loaded)] {
        auto& scripter = store();
        // Both failures below use the same alert title and return before any import.
        if (!loaded) {
            scripter.presentError("Script Wasn't Assigned", loaded.error());
            return;
        }
        const auto url = droppedItemURL(*loaded, DroppedTextRule::absolutePath);
        if (!url) {
            scripter.presentError("Script Wasn't Assigned",
                                  "Lumora couldn't read the dropped file.");
            return;
        }
        scripter.importScriptURL(*url, index);
    });
}

}  // namespace lumora
