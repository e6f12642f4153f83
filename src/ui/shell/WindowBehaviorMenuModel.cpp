/*
 * Builds the menu's entries by walking the cases allCases lists for each enumeration, so rows keep
 * that order and a case added there gets its row here, its title coming from menuTitle.
 */
#include "ui/shell/WindowBehaviorMenuModel.h"

namespace lumora {

WindowBehaviorMenuModel windowBehaviorMenu(DockEdge currentEdge, WindowStackingMode currentMode) {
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
