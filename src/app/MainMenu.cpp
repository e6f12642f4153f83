/*
 * Describes the menus as plain trees of MenuItem values, without carrying out anything itself.
 * Small helpers make single commands, submenus and lists of choices; the menu functions combine
 * them, and buildMainMenu puts the four top menus in order. A choice carries the raw text of its
 * value, which LumoraApp::perform turns back into the enumeration. No state is kept between calls,
 * so check marks and greyed items are right only for the state passed in.
 */
#include "app/MainMenu.h"

#include "ui/shell/WindowBehaviorMenuModel.h"

namespace lumora {

namespace {

MenuItem command(std::string title, MenuCommand action, std::string shortcut = {},
                 std::string symbol = {}) {
    return MenuItem{.title = std::move(title),
                    .shortcut = std::move(shortcut),
                    .command = action,
                    .symbol = std::move(symbol)};
}

MenuItem submenu(std::string title, std::vector<MenuItem> items) {
    return MenuItem{
        .kind = MenuItem::Kind::submenu, .title = std::move(title), .items = std::move(items)};
}

// Pairs the title of each enumeration value with its raw text, in the order allCases gives.
// Callers name the enumeration explicitly, which also picks the matching overload of title or
// menuTitle.
template <typename Enumeration>
std::vector<std::pair<std::string, std::string>> choicesOf(
    std::string_view (*titleOf)(Enumeration)) {
    std::vector<std::pair<std::string, std::string>> choices;
    for (const auto& [value, raw] : allCases(Enumeration{})) {
        choices.emplace_back(std::string(titleOf(value)), std::string(raw));
    }
    return choices;
}

MenuItem applicationMenu(const MainMenuState& state) {
    auto language = makeChoiceMenuItem("Language", "globe", choicesOf<AppLanguage>(&title),
                                       MenuCommand::setAppLanguage, toRawValue(state.appLanguage));
    language.accessibilityDescription = "Language";
    // Added after the choices are made, so these two entries carry no language value and never get
    // a check mark.
    language.items.push_back(MenuItem::separator());
    language.items.push_back(MenuItem{.title = "Translation-ready setting", .enabled = false});

    auto automaticChecks =
        command("Automatically Check for Updates", MenuCommand::toggleAutomaticUpdateChecks);
    // The command helper takes no checked state, so it is set on the finished item before the menu
    // copies it.
    automaticChecks.checked = state.automaticallyChecksForUpdates;

    // The desktop has no services menu and no way to hide or show other applications, so the
    // application menu ends with hiding our own windows and quitting.
    auto menu = submenu(
        "Lumora",
        {
            command("About Lumora", MenuCommand::showAboutPanel),
            command("Welcome to Lumora...", MenuCommand::showWelcomeGuide, {}, "book.closed.fill"),
            MenuItem::separator(),
            command("Preferences...", MenuCommand::showPreferences, "Ctrl+,"),
            MenuItem::separator(),
            command("Check for Updates...", MenuCommand::checkForUpdates),
            automaticChecks,
            MenuItem::separator(),
            language,
            MenuItem::separator(),
            command("Load Preset...", MenuCommand::loadSavedProfile, {}, "arrow.down.doc"),
            command("Save Current Preset...", MenuCommand::saveCurrentProfile, {},
                    "square.and.arrow.down"),
            MenuItem::separator(),
            command("Hide Lumora", MenuCommand::hideApplication, "Ctrl+H"),
        });
    // Hidden with no tray icon, Lumora would have nothing left on the desktop to come back by:
    // the item is greyed out, with the reason under it, and its shortcut does nothing.
    if (!state.canShowAfterHiding) {
        // Relies on Hide Lumora being the last entry of the list above; an item added after it
        // there would be greyed out in its place. For the same reason this comes before the
        // explanation is appended.
        menu.items.back().enabled = false;
        menu.items.push_back(MenuItem{.title = hideNeedsTrayReason, .enabled = false});
    }
    // Quit is appended only now, so that the explanation, when present, stands directly under the
    // item it explains.
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(command("Quit Lumora", MenuCommand::terminate, "Ctrl+Q"));
    return menu;
}

// These items need no state: whether there is anything to undo or paste isn't reflected here, and
// perform passes the commands on to the host.
MenuItem editMenu() {
    return submenu("Edit", {
                               command("Undo", MenuCommand::undo, "Ctrl+Z"),
                               command("Redo", MenuCommand::redo, "Ctrl+Shift+Z"),
                               MenuItem::separator(),
                               command("Cut", MenuCommand::cut, "Ctrl+X"),
                               command("Copy", MenuCommand::copy, "Ctrl+C"),
                               command("Paste", MenuCommand::paste, "Ctrl+V"),
                               MenuItem::separator(),
                               command("Select All", MenuCommand::selectAll, "Ctrl+A"),
                           });
}

// Both choice lists are checked against the same state that buildMainMenu receives, so they have
// to be built anew after either setting changes.
MenuItem windowMenu(const MainMenuState& state) {
    return submenu(
        "Window",
        {
            command("Close Window", MenuCommand::closeFrontWindow, "Ctrl+W"),
            MenuItem::separator(),
            makeChoiceMenuItem("Window Behavior", "rectangle.on.rectangle",
                               choicesOf<WindowStackingMode>(&menuTitle),
                               MenuCommand::setWindowStackingMode,
                               toRawValue(state.windowStackingMode)),
            makeChoiceMenuItem("Dock Position", "dock.rectangle", choicesOf<DockEdge>(&menuTitle),
                               MenuCommand::setDockEdge, toRawValue(state.dockEdge)),
        });
}

MenuItem supportMenu() {
    return submenu("Support", {
                                  command("Contact", MenuCommand::contactSupport),
                                  command("Report a Bug\u2026", MenuCommand::reportBug),
                              });
}

}  // namespace

// Builds a submenu in which every entry has the same action and differs by its raw value. The
// check mark compares raw values, not titles: with the pairs ("One", "a") and ("Two", "b") and a
// current value of "b", only "Two" is checked. A current value that matches no pair leaves all
// entries unchecked, and an empty list gives an empty submenu.
MenuItem makeChoiceMenuItem(std::string title, std::string symbol,
                            const std::vector<std::pair<std::string, std::string>>& choices,
                            MenuCommand action, std::string_view currentRawValue) {
    auto item = submenu(std::move(title), {});
    item.symbol = std::move(symbol);
    for (const auto& [choiceTitle, raw] : choices) {
        item.items.push_back(MenuItem{.title = choiceTitle,
                                      .command = action,
                                      .representedValue = raw,
                                      .checked = raw == currentRawValue});
    }
    return item;
}

// Only the application and window menus depend on the state; the edit and support menus come out
// the same each time.
std::vector<MenuItem> buildMainMenu(const MainMenuState& state) {
    return {applicationMenu(state), editMenu(), windowMenu(state), supportMenu()};
}

// Takes no state, so the menu installed with the status item doesn't go stale when settings
// change. Its Close Window hides the banner windows, unlike the item of that title in the Window
// menu, which closes whatever is in front. Its quit command also differs from the main menu's: it
// marks the helper as being quit too before asking for termination.
std::vector<MenuItem> buildHelperStatusMenu() {
    return {
        MenuItem{.title = "Background Helper Active", .enabled = false},
        MenuItem::separator(),
        command("Show Lumora", MenuCommand::showBannerFromStatusItem),
        command("Close Window", MenuCommand::hideBannerFromStatusItem),
        MenuItem::separator(),
        command("Preferences...", MenuCommand::showPreferences, "Ctrl+,"),
        MenuItem::separator(),
        command("Quit Lumora & Helper", MenuCommand::quitFromStatusItem),
    };
}

}  // namespace lumora
