#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/SettingsEnumerations.h"

// The sidebar's tools accordion: its four sections and what a click on a section's header does.
// Capture, Scripter and Adjust open in place, one at a time; Light opens the light table beside
// the sidebar instead.
namespace lumora {

struct SideUtilitySection {
    UtilityPanel panel = UtilityPanel::captureMode;
    std::string_view title;
    std::string_view symbol;
    bool showsChevron = true;
    std::string_view helpText;
    // What a screen reader calls the header: the capture mode's "Capture" would read as the
    // capture folder's tile beside it.
    std::string_view accessibleName;
};

// Capture, Light, Scripter, Adjust.
std::vector<SideUtilitySection> sideUtilitySections();

struct SideUtilityHeaderClick {
    // The section open in place afterwards.
    std::optional<UtilityPanel> expandedPanel;
    // The panel stored as the selected one, so the strip shows it after a switch back; none
    // leaves the stored one as it was.
    std::optional<UtilityPanel> selectedPanel;
    bool togglesLightPopover = false;

    bool operator==(const SideUtilityHeaderClick&) const = default;
};

SideUtilityHeaderClick sideUtilityHeaderClick(std::optional<UtilityPanel> expandedPanel,
                                              UtilityPanel clicked);

// Light shows as expanded exactly while its popover is open; the others while open in place.
bool sideUtilitySectionIsExpanded(UtilityPanel panel, std::optional<UtilityPanel> expandedPanel,
                                  bool isLightPopoverOpen);

}  // namespace lumora
