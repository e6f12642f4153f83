#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/SettingsEnumerations.h"

// The first part of the strip's context menu: the "Dock Position" choices and the three window
// behaviours, the current ones marked with a check mark and the others with an empty circle.
namespace lumora {

template <typename Value>
struct WindowBehaviorMenuEntry {
    Value value{};
    std::string title;
    // "checkmark" for the current value, "circle" for the others.
    std::string symbol;
    bool isCurrent = false;

    bool operator==(const WindowBehaviorMenuEntry&) const = default;
};

struct WindowBehaviorMenuModel {
    std::string dockPositionTitle = "Dock Position";
    std::vector<WindowBehaviorMenuEntry<DockEdge>> dockPositions;
    std::vector<WindowBehaviorMenuEntry<WindowStackingMode>> windowBehaviors;

    bool operator==(const WindowBehaviorMenuModel&) const = default;
};

WindowBehaviorMenuModel windowBehaviorMenu(DockEdge currentEdge, WindowStackingMode currentMode);

}  // namespace lumora
