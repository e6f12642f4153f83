#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/MenuModel.h"
#include "model/SettingsEnumerations.h"

namespace lumora {

// What the check marks of the main menu are read from when it is built.
struct MainMenuState {
    WindowStackingMode windowStackingMode = WindowStackingMode::reserveArea;
    DockEdge dockEdge = DockEdge::top;
    AppLanguage appLanguage = AppLanguage::system;
    bool automaticallyChecksForUpdates = false;

    bool operator==(const MainMenuState&) const = default;
};

// The main menu, built from nothing at every call: the application menu ("Lumora"), "Edit",
// "Window" and "Support", in this order.
std::vector<MenuItem> buildMainMenu(const MainMenuState& state);

// A submenu of choices, one per (title, raw value), each carrying its raw value and checked
// when it is the current one.
MenuItem makeChoiceMenuItem(std::string title, std::string symbol,
                            const std::vector<std::pair<std::string, std::string>>& choices,
                            MenuCommand command, std::string_view currentRawValue);

// The menu-bar helper's menu.
std::vector<MenuItem> buildHelperStatusMenu();

}  // namespace lumora
