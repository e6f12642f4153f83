/*
 * Builds the two lists of the window behaviour menu, dock positions and stacking modes, from the
 * enumerations' own case lists. The entry equal to the current value gets the checkmark, the
 * others a circle.
 */
#include "ui/WindowBehaviorMenuModel.h"

namespace lumora {

std::string_view menuTitle(DockEdge edge) {
    switch (edge) {
        case DockEdge::top:
            return "Top";
        case DockEdge::bottom:
            return "Bottom";
        case DockEdge::left:
            return "Left side";
        case DockEdge::right:
            return "Right side";
    }
    return "Top";
}

std::string_view menuTitle(WindowStackingMode mode) {
    switch (mode) {
        case WindowStackingMode::menuBar:
            return "Menu Bar";
        case WindowStackingMode::normalWindow:
            return "Normal Window";
        case WindowStackingMode::reserveArea:
            return "Reserve Area";
    }
    // A value that no case matches is titled like reserveArea.
    return "Reserve Area";
}

WindowBehaviorMenuModel windowBehaviorMenu(DockEdge currentEdge, WindowStackingMode currentMode) {
    // The argument's type sets the entry type and picks the menuTitle overload, so one body serves
    // both lists; a further enumeration needs its own overload.
    auto entry = [](auto value, bool current) {
        return WindowBehaviorMenuEntry<decltype(value)>{value, std::string(menuTitle(value)),
                                                        current ? "checkmark" : "circle", current};
    };
    WindowBehaviorMenuModel model;
    for (const auto& [edge, raw] : allCases(DockEdge{})) {
        model.dockPositions.push_back(entry(edge, edge == currentEdge));
    }
    for (const auto& [mode, raw] : allCases(WindowStackingMode{})) {
        model.windowBehaviors.push_back(entry(mode, mode == currentMode));
    }
    return model;
}

}  // namespace lumora
