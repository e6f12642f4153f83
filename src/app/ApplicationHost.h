#pragma once

#include <vector>

#include "app/MenuModel.h"

namespace lumora {

// The window with the keyboard, as the Window menu's "Close Window" sees it.
enum class FrontWindow { none, strip, other };

// What the application delegate asks of the desktop; the Qt layer implements it, tests record
// it.
class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;

    // Replaces the main menu: rendered into the tray menu and as application-wide shortcuts.
    virtual void setMainMenu(const std::vector<MenuItem>& menus) = 0;
    // Whether the desktop shows tray icons at all.
    virtual bool isStatusItemAvailable() const = 0;
    // Shows the menu-bar helper's tray icon with this menu.
    virtual void installStatusItem(const std::vector<MenuItem>& menu) = 0;
    virtual void removeStatusItem() = 0;

    virtual void activateApplication() = 0;
    // Hides every window of the application ("Hide Lumora").
    virtual void hideApplication() = 0;
    virtual bool isApplicationHidden() const = 0;

    virtual FrontWindow frontWindow() const = 0;
    // Closes the front window when it is not a strip (the preferences, the About panel).
    virtual void closeFrontWindow() = 0;
    // Undo, redo, cut, copy, paste and select all go to the focused text field.
    virtual void sendEditCommand(MenuCommand command) = 0;

    // Leaves the event loop; the delegate has already cleaned up.
    virtual void terminate() = 0;
    // The system's alert sound.
    virtual void beep() = 0;
};

}  // namespace lumora
