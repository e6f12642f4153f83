/*
 * Keeps the accordion's section table and click rules as pure functions: the caller passes in what
 * is open and applies the returned outcome.
 */
#include "ui/side/SideUtilitySections.h"

namespace lumora {

std::vector<SideUtilitySection> sideUtilitySections() {
    // The views point at string literals, so they stay valid after the vector is gone.
    return {
        {UtilityPanel::captureMode, "Capture", "camera.aperture", true,
         "Show focus bracket, exposure bracket, and plates tools.", "Capture Mode"},
        {UtilityPanel::lightSettings, "Light", "tablecells", false,
         "Open the light settings table.", "Light"},
        {UtilityPanel::scripter, "Scripter", "terminal", true, "Open Scripter.", "Scripter"},
        {UtilityPanel::captureOneAdjust, "Adjust", "slider.horizontal.3", true,
         "Show style, guides, overlay, and export recipe tools.", "Adjust"},
    };
}

SideUtilityHeaderClick sideUtilityHeaderClick(std::optional<UtilityPanel> expandedPanel,
                                              UtilityPanel clicked) {
    // Light also closes whatever section is open in place.
    if (clicked == UtilityPanel::lightSettings) {
        return {std::nullopt, UtilityPanel::lightSettings, true};
    }
    // Clicking the open section closes it: Scripter on Scripter gives no open panel and leaves the
    // stored selection alone.
    if (expandedPanel == clicked) {
        return {std::nullopt, std::nullopt, false};
    }
    return {clicked, clicked, false};
}

bool sideUtilitySectionIsExpanded(UtilityPanel panel, std::optional<UtilityPanel> expandedPanel,
                                  bool isLightPopoverOpen) {
    return panel == UtilityPanel::lightSettings ? isLightPopoverOpen : expandedPanel == panel;
}

}  // namespace lumora
