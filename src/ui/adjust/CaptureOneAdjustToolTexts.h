#pragma once

#include <string_view>
#include <vector>

#include "model/CaptureOneAdjustState.h"

// How the Adjust panel and the tool popovers name and draw each Adjust tool, and whether a Set
// carries a selected preset of it.
namespace lumora {

struct CaptureOneAdjustToolTexts {
    // Under the panel button's symbol ("Style").
    std::string_view panelLabel;
    // The popover's title ("Styles").
    std::string_view popoverTitle;
    // The catalogue symbol of the panel button and the popover header.
    std::string_view symbolName;
    // The panel button's tooltip.
    std::string_view helpText;
};

CaptureOneAdjustToolTexts captureOneAdjustToolTexts(CaptureOneAdjustTool tool);

// The four tools in the order every Adjust view shows them.
std::vector<CaptureOneAdjustTool> captureOneAdjustToolsInOrder();

// True when the tool's bank in the Set's state has a selected entry; a selected id that names
// no entry counts as none.
bool hasSelectedPreset(CaptureOneAdjustTool tool, const CaptureOneAdjustState& state);
// True when any of the four tools has a selected preset.
bool hasAnySelectedPreset(const CaptureOneAdjustState& state);

// The panel label's font: regular 9 on the compact strip, bold 9.2 otherwise.
struct AdjustPanelLabelFont {
    double size = 9.2;
    bool bold = true;

    bool operator==(const AdjustPanelLabelFont&) const = default;
};

AdjustPanelLabelFont adjustPanelLabelFont(bool compact);

}  // namespace lumora
