#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace lumora::sim {

// One entry of a simulated menu: a command, or a submenu (which may be empty).
struct SimulatedMenuItem {
    std::string title;
    std::vector<SimulatedMenuItem> items;
    bool isSubmenu = false;

    bool opensSubmenu() const { return isSubmenu || !items.empty(); }

    bool operator==(const SimulatedMenuItem&) const = default;
};

// The person in front of the Save Style dialog: once the dialog has shown for `delay` seconds,
// they save the style under `styleName` (its file stamped with `modified`, else the clock's
// time) and the dialog closes, or, without a name, they cancel it. They act once.
struct SimulatedSaveStyleUser {
    double delay = 0;
    std::optional<std::string> styleName;
    std::optional<platform::WallTime> modified;

    bool operator==(const SimulatedSaveStyleUser&) const = default;
};

// What the simulated application's user interface shows beyond its documents: the Accessibility
// trust given to the bridge, the open menus, the Save Style dialog and the keyboard focus, with
// the faults a test can switch on. Times are the clock's uptimes.
struct SimulatedAccessibilityState {
    enum class DialogPresentation { sheet, window };

    // Whether the user trusted the bridge's process for Accessibility.
    bool trusted = true;
    // Fault: asked to come to the front, the application stays behind.
    bool activationRefused = false;
    // System Events' "UI elements enabled".
    bool uiScriptingEnabled = true;

    // The menus as they were when the first of them opened (style menus come from the disk),
    // and the titles of the open menu bar item and the submenus opened below it.
    std::vector<SimulatedMenuItem> menuSnapshot;
    std::vector<std::string> openMenuPath;
    double menuOpenedAt = 0;
    // Fault: a menu's contents appear only this long after it opened.
    double menuOpenDelay = 0;
    // Every command chosen from the menus, as its path of titles.
    std::vector<std::vector<std::string>> chosenMenuCommands;

    // The Save Style dialog: asked for at `saveStyleDialogRequestedAt`, shown once
    // `saveStyleDialogDelay` has passed.
    bool saveStyleDialogRequested = false;
    double saveStyleDialogRequestedAt = 0;
    double saveStyleDialogDelay = 0;
    // Fault: the menu command is taken but no dialog ever appears.
    bool saveStyleDialogNeverAppears = false;
    DialogPresentation saveStyleDialogPresentation = DialogPresentation::sheet;
    std::string saveStyleDialogTitle = "Save Style";
    // Older versions show the name field without its identifier.
    bool saveStyleNameFieldHasIdentifier = true;
    std::string saveStyleNameText;
    // Who finishes the dialog; none: it stays open until the bridge or a test closes it.
    std::optional<SimulatedSaveStyleUser> saveStyleUser;

    // Keys of the simulated elements holding the focus; none: the main window and nothing.
    std::optional<std::string> focusedWindowKey;
    std::optional<std::string> focusedElementKey;
    // The pop-up button whose menu is open.
    std::optional<std::string> openPopUpKey;
};

}  // namespace lumora::sim
