#pragma once

#include <string>
#include <string_view>
#include <vector>

// Menus as plain values: the application's main menu and the menu-bar helper's menu are built
// here and rendered by the Qt layer (into the tray menu, or without a tray into the strip's
// context menu, and as application-wide shortcuts), so their titles, order, shortcuts, check
// marks and enabled states are tested without a display.
namespace lumora {

// What choosing an item does; the application delegate carries it out.
enum class MenuCommand {
    none,
    // Application menu.
    showAboutPanel,
    showWelcomeGuide,
    showPreferences,
    checkForUpdates,
    toggleAutomaticUpdateChecks,
    setAppLanguage,
    loadSavedProfile,
    saveCurrentProfile,
    hideApplication,
    terminate,
    // Edit menu: sent to the focused text field.
    undo,
    redo,
    cut,
    copy,
    paste,
    selectAll,
    // Window menu.
    closeFrontWindow,
    setWindowStackingMode,
    setDockEdge,
    // Support menu.
    contactSupport,
    reportBug,
    // Menu-bar helper.
    showBannerFromStatusItem,
    hideBannerFromStatusItem,
    quitFromStatusItem,
};

struct MenuItem {
    enum class Kind { command, separator, submenu };

    Kind kind = Kind::command;
    std::string title;
    // Portable key text as the desktop writes it ("Ctrl+Q", "Ctrl+Shift+Z"); empty for none.
    std::string shortcut;
    MenuCommand command = MenuCommand::none;
    // A choice item's raw value of its enumeration case.
    std::string representedValue;
    bool checked = false;
    bool enabled = true;
    // The icon, by symbol name.
    std::string symbol;
    std::string accessibilityDescription;
    std::vector<MenuItem> items;

    bool operator==(const MenuItem&) const = default;

    static MenuItem separator() {
        MenuItem item;
        item.kind = Kind::separator;
        return item;
    }
    // The item of the given title among these items, or none.
    const MenuItem* find(std::string_view title) const;
};

// The item reached by following titles from the top-level menus, or none.
const MenuItem* findMenuItem(const std::vector<MenuItem>& menus,
                             const std::vector<std::string_view>& path);

}  // namespace lumora
