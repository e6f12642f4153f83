/*
 * Supplies the fixed texts, symbol names and order of the Adjust tools, and tells whether a Set's
 * state has a selected preset. The list of tools built here also drives the check over all tools,
 * so a tool left out of it would never be asked about. Nothing is stored: each answer is derived
 * from the arguments.
 */
#include "ui/adjust/CaptureOneAdjustToolTexts.h"

#include <algorithm>

#include "mobile/wire/OrvoHelperAdjustState.h"
#include "ui/adjust/AdjustPopoverContent.h"

namespace lumora {

CaptureOneAdjustToolTexts captureOneAdjustToolTexts(CaptureOneAdjustTool tool) {
    switch (tool) {
        case CaptureOneAdjustTool::styles:
            return {"Style", captureOneAdjustToolTitle(tool), "paintpalette",
                    "Save the current Capture One style, or apply the saved style to the active "
                    "session."};
        case CaptureOneAdjustTool::guides:
            return {"Guides", captureOneAdjustToolTitle(tool), "ruler",
                    "Save the current Capture One guides, or restore saved guides for the active "
                    "session."};
        case CaptureOneAdjustTool::overlays:
            return {"Overlay", captureOneAdjustToolTitle(tool), "square.on.square",
                    "Save the current Capture One overlay, or restore the saved overlay for the "
                    "active session."};
        case CaptureOneAdjustTool::exports:
            return {"Export", captureOneAdjustToolTitle(tool), "shippingbox",
                    "Save the enabled Capture One export recipes, or re-enable them in another "
                    "session."};
    }
    // Reached only by a value outside the four cases. The call to itself goes one level deep,
    // because styles returns from the switch.
    return captureOneAdjustToolTexts(CaptureOneAdjustTool::styles);
}

std::vector<CaptureOneAdjustTool> captureOneAdjustToolsInOrder() {
    return {CaptureOneAdjustTool::styles, CaptureOneAdjustTool::guides,
            CaptureOneAdjustTool::overlays, CaptureOneAdjustTool::exports};
}

bool hasSelectedPreset(CaptureOneAdjustTool tool, const CaptureOneAdjustState& state) {
    // Only the presence of a name counts, so a present but empty one would still answer true.
    return adjustSelectedPresetName(helperPresetBank(state, tool)).has_value();
}

bool hasAnySelectedPreset(const CaptureOneAdjustState& state) {
    const auto tools = captureOneAdjustToolsInOrder();
    // With only guides selected, styles answers false and guides true, which makes the result
    // true.
    return std::ranges::any_of(
        tools, [&state](CaptureOneAdjustTool tool) { return hasSelectedPreset(tool, state); });
}

AdjustPanelLabelFont adjustPanelLabelFont(bool compact) {
    return compact ? AdjustPanelLabelFont{9, false} : AdjustPanelLabelFont{9.2, true};
}

}  // namespace lumora
