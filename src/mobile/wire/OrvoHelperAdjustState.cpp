/*
 * Cuts one tool's preset bank down to ids and names for the wire.
 */
#include "mobile/wire/OrvoHelperAdjustState.h"

namespace lumora {

namespace {

// A template because withBank hands the lambda banks with different Value types; the entry's value
// is not copied.
template <typename Value>
OrvoHelperAdjustmentPresetBank reduced(const AdjustmentPresetBank<Value>& bank) {
    OrvoHelperAdjustmentPresetBank helperBank;
    helperBank.entries.reserve(bank.entries.size());
    for (const auto& entry : bank.entries) {
        helperBank.entries.push_back({entry.id, entry.name});
    }
    // Copied without looking it up among the entries.
    helperBank.selectedID = bank.selectedID;
    return helperBank;
}

}  // namespace

OrvoHelperAdjustmentPresetBank helperPresetBank(const CaptureOneAdjustState& state,
                                                CaptureOneAdjustTool tool) {
    return state.withBank(tool, [](const auto& bank) { return reduced(bank); });
}

}  // namespace lumora
