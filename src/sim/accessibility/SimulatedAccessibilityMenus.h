#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "sim/accessibility/SimulatedAccessibilityState.h"
#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

struct SimulatedCaptureOneState;

// The simulated application's menus and its Save Style dialog, as operations on its state that
// both the element tree and System Events' menu clicks use.

inline constexpr std::string_view adjustmentsMenu = captureone_names::customStylesMenuPath[0];
inline constexpr std::string_view stylesMenu = captureone_names::customStylesMenuPath[1];
inline constexpr std::string_view customStylesMenu = captureone_names::customStylesMenuPath[2];
inline constexpr std::string_view saveCustomStyleMenuTitle =
    captureone_names::saveCustomStyleMenuPath[2];

// The clock's uptime, 0 without a clock.
double simulatedUptime(const SimulatedCaptureOneState& state);

// The titles of the menu bar, in order.
const std::vector<std::string>& simulatedMenuBarTitles();
// The menu bar as it is now: the Custom Styles menu lists the style files of the Styles folder,
// one submenu per folder.
std::vector<SimulatedMenuItem> simulatedMenuBar(const SimulatedCaptureOneState& state);
// The items of the open menu at that depth of the open path (0: the menu bar item's menu);
// none while it has not appeared yet.
const std::vector<SimulatedMenuItem>* shownMenuItems(const SimulatedCaptureOneState& state,
                                                     std::size_t depth);

// Opens a menu bar item's menu; false for a title the menu bar does not have.
bool openMenuBarItem(SimulatedCaptureOneState& state, std::string_view title);
// Presses an item of the open menus, named by its whole path (menu bar title first): opens
// its submenu, or chooses its command and closes the menus. False when the item is not shown.
bool pressMenuItem(SimulatedCaptureOneState& state, const std::vector<std::string>& path);
void closeMenus(SimulatedCaptureOneState& state);
// Chooses a command by its path at once, as a click through System Events does; false when the
// path names no command.
bool chooseMenuCommand(SimulatedCaptureOneState& state, const std::vector<std::string>& path);

bool isSaveStyleDialogShown(const SimulatedCaptureOneState& state);
// Saves the style under the name typed into the dialog and closes it; false without a name.
bool confirmSaveStyleDialog(SimulatedCaptureOneState& state);
void cancelSaveStyleDialog(SimulatedCaptureOneState& state);
// The Save Style dialog's user acts once their time has come; whoever looks at the application
// afterwards (a script, the element tree) sees the result.
void letSaveStyleUserAct(SimulatedCaptureOneState& state);

// System Events clicking a menu path of the application.
void registerMenuHandlers(ScriptHandlerRegistry& registry);

}  // namespace lumora::sim
