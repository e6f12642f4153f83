#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CaptureOneAdjustState.h"
#include "storage/OrvoStorage.h"
#include "workspace/DockViewModel.h"

// Fixture state the Adjust views' tests and gallery pages share.
namespace lumora::testing {

// Appends entries named `names` in order; the last one ends up selected, as a save leaves it.
template <typename Value>
void addPresets(AdjustmentPresetBank<Value>& bank, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        bank.add(Value{}, name, Uuid::random());
    }
}

// A Set with two styles ("Warm Skin" selected), three guides ("Thirds" selected), one overlay
// without a selection and no export recipes.
inline CaptureOneAdjustState sampleAdjustState() {
    CaptureOneAdjustState state;
    addPresets(state.styles, {"Cool Product", "Warm Skin"});
    addPresets(state.guides, {"Golden Ratio", "Centre Cross", "Thirds"});
    addPresets(state.overlays, {"Magazine Cover"});
    state.overlays.selectedID.reset();
    return state;
}

// Stores the Set's adjustments and shows them when it is the selected Set.
inline void storeAdjustState(OrvoStorage& storage, DockViewModel& model, int setSlot,
                             const CaptureOneAdjustState& state) {
    ASSERT_TRUE(storage.writeCaptureOneAdjustState(state, storage.captureOneAdjustSetURL(setSlot))
                    .has_value());
    model.adjust().reloadCaptureOneAdjustState();
}

}  // namespace lumora::testing
