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
    // Whether a tray icon is there to show Lumora again once "Hide Lumora" hid every window.
    bool canShowAfterHiding = true;

    bool operator==(const MainMenuState&) const = default;
};

// Said under a greyed-out "Hide Lumora" where no tray icon could show Lumora again.
inline constexpr const char* hideNeedsTrayReason = "Needs a system tray to show Lumora again";
// Said on the status line when System Tray is chosen where there is no tray.
inline constexpr const char* noTrayForMenuBarMessage =
    "System Tray not applied: there is no system tray here to show Lumora again";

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
