#pragma once

#include <string_view>
#include <utility>

#include "model/AdjustmentPresetBank.h"
#include "model/JsonFwd.h"
#include "model/SavedAdjustmentReferences.h"
#include "model/Uuid.h"

namespace lumora {

// The four Adjust tools, in display order.
enum class CaptureOneAdjustTool { styles, guides, overlays, exports };
LUMORA_RAW_VALUE_ENUM(CaptureOneAdjustTool, {{CaptureOneAdjustTool::styles, "styles"},
                                             {CaptureOneAdjustTool::guides, "guides"},
                                             {CaptureOneAdjustTool::overlays, "overlays"},
                                             {CaptureOneAdjustTool::exports, "exports"}})

// The tool's title as the Adjust views and messages name it: "Styles", "Guides", "Overlays",
// "Export Recipes".
std::string_view captureOneAdjustToolTitle(CaptureOneAdjustTool tool);

// The saved Capture One adjustments of one Set: one bank per Adjust tool.
struct CaptureOneAdjustState {
    AdjustmentPresetBank<SavedStyleReference> styles;
    AdjustmentPresetBank<SavedGuidesReference> guides;
    AdjustmentPresetBank<SavedOverlayReference> overlays;
    AdjustmentPresetBank<SavedExportRecipesReference> exports;

    // Four banks without entries or selection.
    static const CaptureOneAdjustState& empty();
    // The identifier of the entry made from a file of the older one-value-per-tool form.
    static const Uuid& legacyEntryID();

    // Calls `visit` with the tool's bank; each bank holds its own value type, so `visit` takes
    // any bank and answers the same type for all four.
    template <typename Visit>
    decltype(auto) withBank(CaptureOneAdjustTool tool, Visit&& visit) {
        return visitBank(*this, tool, std::forward<Visit>(visit));
    }
    template <typename Visit>
    decltype(auto) withBank(CaptureOneAdjustTool tool, Visit&& visit) const {
        return visitBank(*this, tool, std::forward<Visit>(visit));
    }

    bool operator==(const CaptureOneAdjustState&) const = default;

private:
    template <typename State, typename Visit>
    static decltype(auto) visitBank(State& state, CaptureOneAdjustTool tool, Visit&& visit) {
        switch (tool) {
            case CaptureOneAdjustTool::guides:
                return visit(state.guides);
            case CaptureOneAdjustTool::overlays:
                return visit(state.overlays);
            case CaptureOneAdjustTool::exports:
                return visit(state.exports);
            case CaptureOneAdjustTool::styles:
                break;
        }
        return visit(state.styles);
    }
};

// Writes the four banks, and each bank's selected value again under the older single-value
// keys ("savedStyle", "savedGuides", "savedOverlay", "savedExportRecipes") for earlier
// versions.
void to_json(Json& json, const CaptureOneAdjustState& state);
// A missing bank is empty. When a bank's key is absent altogether, its older single-value key
// becomes one selected entry with legacyEntryID.
void from_json(const Json& json, CaptureOneAdjustState& state);

}  // namespace lumora
