/*
 * Stateless lookups for the utility title row: hovered and selected states come in from the
 * caller, and nothing is remembered between calls.
 */
#include "ui/utility/UtilityPanelTitles.h"

namespace lumora {

std::vector<UtilityPanel> utilityPanelDisplayOrder() {
    return {UtilityPanel::captureMode, UtilityPanel::captureOneAdjust, UtilityPanel::lightSettings,
            UtilityPanel::scripter};
}

std::string_view utilityPanelTitle(UtilityPanel panel) {
    // No default case, so compilers that warn about unhandled enumerators can point here; the
    // return after the switch answers a value that matches no case.
    switch (panel) {
        case UtilityPanel::captureMode:
            return "Capture Mode";
        case UtilityPanel::lightSettings:
            return "Light Table";
        case UtilityPanel::scripter:
            return "Scripter";
        case UtilityPanel::captureOneAdjust:
            return "Adjust";
    }
    return "Capture Mode";
}

std::string_view utilityPanelHelpText(UtilityPanel panel) {
    switch (panel) {
        case UtilityPanel::captureMode:
            return "Capture Mode";
        case UtilityPanel::lightSettings:
            return "Light Settings Table";
        case UtilityPanel::scripter:
            return "Scripter";
        case UtilityPanel::captureOneAdjust:
            return "Capture One Adjust";
    }
    return "Capture Mode";
}

UtilityPanelTitleLook utilityPanelTitleLook(bool isHovered, bool isSelected) {
    // Hover wins over selection: a title that is both gets 0.68 at full size.
    if (isHovered) {
        return {.opacity = 0.68, .scale = 1.0};
    }
    return {.opacity = isSelected ? 0.42 : 0.23, .scale = 0.79};
}

double utilityPanelTitleTracking(bool compact) {
    return compact ? 0.6 : 1.3;
}

std::optional<UtilityPanel> hoveredPanelAfterLeaving(std::optional<UtilityPanel> hovered,
                                                     UtilityPanel left) {
    // An empty optional never equals a panel, so an empty `hovered` stays empty.
    if (hovered == left) {
        return std::nullopt;
    }
    return hovered;
}

}  // namespace lumora
