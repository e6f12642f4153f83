#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mobile/wire/OrvoHelperScripterSlot.h"
#include "platform/Observable.h"
#include "references/DroppedFileURL.h"
#include "scripter/ScripterStore.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

// The process's one Scripter store, made the first time anything asks for it.
using ScripterStoreProvider = std::function<ScripterStore&()>;

// What a drop onto a slot delivered: the item of the first provider that offered a file URL, or
// the error its loading failed with.
using ScripterDropLoad = std::expected<std::optional<DroppedItem>, std::string>;

// The strip's side of the Scripter: it reaches the shared store (slots, presets, the running
// slot and the error to show) and makes the strip redraw when the store changes, whichever
// strip or device changed it. Main thread only.
class ScripterController {
public:
    ScripterController(const WorkspaceContext& context, ScripterStoreProvider provider);

    // The store, made on first use; from then on its changes redraw this strip.
    ScripterStore& store();
    const std::vector<ScripterSlot>& slotList() { return store().slotList(); }
    const std::vector<ScripterPreset>& presets() { return store().presets(); }
    std::optional<int> runningSlotID() { return store().runningSlotID(); }
    const std::optional<ScripterPresentedError>& presentedError() {
        return store().presentedError();
    }

    // A click on a slot, "Clear Script" of its menu.
    void runSlot(int index) { store().runSlot(index); }
    void clearSlot(int index) { store().clearSlot(index); }
    // A drop onto the slot, already accepted: the import follows on the next turn of the run
    // loop, into the slot the drop landed on even when the slot changed meanwhile.
    void dropOnSlot(int index, ScripterDropLoad loaded);

    void savePreset(std::string_view typedName) { store().savePreset(typedName); }
    void loadPreset(const std::string& name) { store().loadPreset(name); }

    // The alert's OK: the error goes away in every strip.
    void dismissError(const Uuid& id) { store().dismissPresentedError(id); }

    // ---- Mobile helper: the slot list of each snapshot and the run request.
    std::vector<OrvoHelperScripterSlot> helperScripterSlots() {
        return store().helperScripterSlots();
    }
    ScripterHelperRunResult runSlotFromHelper(std::int64_t index) {
        return store().runSlotFromHelper(index);
    }

private:
    const WorkspaceContext& context_;
    ScripterStoreProvider provider_;
    ScripterStore* store_ = nullptr;
    platform::Observable::Subscription storeChanges_;
};

}  // namespace lumora
