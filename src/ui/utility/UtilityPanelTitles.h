#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/SettingsEnumerations.h"

// What the utility region's title row shows: which panel titles, in which order, and how each
// title looks under the pointer and when selected.
namespace lumora {

// The titles in the order the row shows them, which is not the enumeration's order.
std::vector<UtilityPanel> utilityPanelDisplayOrder();

// The title as the row shows it before upper-casing ("Light Table"), and its help text
// ("Light Settings Table").
std::string_view utilityPanelTitle(UtilityPanel panel);
std::string_view utilityPanelHelpText(UtilityPanel panel);

struct UtilityPanelTitleLook {
    // White at this opacity.
    double opacity = 0.23;
    // Drawn at this share of its size, about its centre.
    double scale = 0.79;
    bool operator==(const UtilityPanelTitleLook&) const = default;
};

// The pointer's title is brightest and full size; the selected one is brighter than the rest.
UtilityPanelTitleLook utilityPanelTitleLook(bool isHovered, bool isSelected);

// Letter spacing of the titles.
double utilityPanelTitleTracking(bool compact);

// The hovered title after the pointer leaves `left`: cleared only when it still names `left`,
// so a move straight onto the next title keeps the newer one.
std::optional<UtilityPanel> hoveredPanelAfterLeaving(std::optional<UtilityPanel> hovered,
                                                     UtilityPanel left);

}  // namespace lumora
