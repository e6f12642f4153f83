#pragma once

#include <vector>

#include "app/MenuModel.h"

namespace lumora {

class DockViewModel;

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
};

// The windows and panels other parts of the shell provide: the preferences and the support mail
// and bug report. Where one is not available the shell goes on without it.
class ApplicationPanels {
public:
    virtual ~ApplicationPanels() = default;

    virtual void showPreferences(DockViewModel* viewModel) = 0;
    virtual void contactSupport() = 0;
    virtual void reportBug() = 0;

    // Takes the preferences off the screen.
    virtual void orderOutPanels() = 0;
    virtual void orderOutPreferences() = 0;
    // At termination: closes the preferences.
    virtual void closePanels() = 0;
};

// Until those windows exist: nothing to show, and choosing them only says so in the log.
class UnavailablePanels final : public ApplicationPanels {
public:
    void showPreferences(DockViewModel*) override;
    void contactSupport() override;
    void reportBug() override;
    void orderOutPanels() override {}
    void orderOutPreferences() override {}
    void closePanels() override {}
};

}  // namespace lumora
