/*
 * Checks the item trees that buildMainMenu and buildHelperStatusMenu return as plain data, with no
 * window involved. The state passed to buildMainMenu decides check marks, greyed-out items and one
 * extra row, and {} leaves each field at its default. Whole levels are compared as lists of
 * titles, so a missing, added or moved item fails, while findMenuItem follows a path of titles
 * down to a single item.
 */
#include <gtest/gtest.h>

#include "app/MainMenu.h"

namespace lumora {
namespace {

// Separators become "-", so their places are compared too. Only the given level is listed; a
// submenu needs its own call.
std::vector<std::string> titlesOf(const std::vector<MenuItem>& items) {
    std::vector<std::string> titles;
    for (const auto& item : items) {
        titles.push_back(item.kind == MenuItem::Kind::separator ? "-" : item.title);
    }
    return titles;
}

// Returns a list and not a single title, so a menu with no check mark or with two fails against a
// one-element list.
std::vector<std::string> checkedTitles(const MenuItem& menu) {
    std::vector<std::string> titles;
    for (const auto& item : menu.items) {
        if (item.checked) {
            titles.push_back(item.title);
        }
    }
    return titles;
}

TEST(MainMenuTest, MenusAndItemsInOrder) {
    const auto menus = buildMainMenu({});
    EXPECT_EQ(titlesOf(menus), (std::vector<std::string>{"Lumora", "Edit", "Window", "Support"}));
    EXPECT_EQ(
        titlesOf(menus[0].items),
        (std::vector<std::string>{"About Lumora", "Welcome to Lumora...", "-", "Preferences...",
                                  "-", "Check for Updates...", "Automatically Check for Updates",
                                  "-", "Language", "-", "Load Preset...", "Save Current Preset...",
                                  "-", "Hide Lumora", "-", "Quit Lumora"}));
    EXPECT_EQ(
        titlesOf(menus[1].items),
        (std::vector<std::string>{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "-", "Select All"}));
    EXPECT_EQ(titlesOf(menus[2].items),
              (std::vector<std::string>{"Close Window", "-", "Window Behavior", "Dock Position"}));
    // "Report a Bug" ends in the single ellipsis character, while titles such as "Load Preset..."
    // end in three full stops; the comparison tells them apart.
    EXPECT_EQ(titlesOf(menus[3].items),
              (std::vector<std::string>{"Contact", "Report a Bug\u2026"}));
}

TEST(MainMenuTest, ShortcutsAndCommands) {
    const auto menus = buildMainMenu({});
    struct Case {
        // The views point at string literals, which live as long as the program, so the table
        // holds no dangling paths.
        std::vector<std::string_view> path;
        std::string shortcut;
        MenuCommand command;
    };
    // An empty shortcut is an expectation as well: that item must have none.
    const Case cases[] = {
        {{"Lumora", "Preferences..."}, "Ctrl+,", MenuCommand::showPreferences},
        {{"Lumora", "Quit Lumora"}, "Ctrl+Q", MenuCommand::terminate},
        {{"Lumora", "Hide Lumora"}, "Ctrl+H", MenuCommand::hideApplication},
        {{"Lumora", "Check for Updates..."}, "", MenuCommand::checkForUpdates},
        {{"Edit", "Redo"}, "Ctrl+Shift+Z", MenuCommand::redo},
        {{"Edit", "Select All"}, "Ctrl+A", MenuCommand::selectAll},
        {{"Window", "Close Window"}, "Ctrl+W", MenuCommand::closeFrontWindow},
        {{"Support", "Report a Bug\u2026"}, "", MenuCommand::reportBug},
    };
    for (const auto& c : cases) {
        const auto* item = findMenuItem(menus, c.path);
        // A missing item ends the test, because the lines below dereference the pointer. A wrong
        // shortcut or command fails only its own row, named by the last title of its path, and the
        // loop goes on.
        ASSERT_NE(item, nullptr) << c.path.back();
        EXPECT_EQ(item->shortcut, c.shortcut) << c.path.back();
        EXPECT_EQ(item->command, c.command) << c.path.back();
        // This includes "Hide Lumora", which is enabled in the default state and disabled only in
        // the test below.
        EXPECT_TRUE(item->enabled) << c.path.back();
    }
}

TEST(MainMenuTest, WithNoTrayHideLumoraIsGreyedOutWithItsReason) {
    const auto menus = buildMainMenu({.canShowAfterHiding = false});
    // The reason is a row of its own right after "Hide Lumora", so the list grows from 16 entries
    // to 17 and the rest keeps its order.
    EXPECT_EQ(
        titlesOf(menus[0].items),
        (std::vector<std::string>{"About Lumora", "Welcome to Lumora...", "-", "Preferences...",
                                  "-", "Check for Updates...", "Automatically Check for Updates",
                                  "-", "Language", "-", "Load Preset...", "Save Current Preset...",
                                  "-", "Hide Lumora", hideNeedsTrayReason, "-", "Quit Lumora"}));
    EXPECT_FALSE(findMenuItem(menus, {"Lumora", "Hide Lumora"})->enabled);
    const auto* reason = findMenuItem(menus, {"Lumora", hideNeedsTrayReason});
    ASSERT_NE(reason, nullptr);
    EXPECT_FALSE(reason->enabled);
    // The row is there to be read: it is disabled and carries no command.
    EXPECT_EQ(reason->command, MenuCommand::none);
}

TEST(MainMenuTest, ChoiceSubmenusCarryRawValuesAndCheckTheCurrentOne) {
    // The chosen values sit third, third and fourth in their submenus, so a check mark stuck on
    // the first entry would fail.
    const auto menus = buildMainMenu({.windowStackingMode = WindowStackingMode::reserveArea,
                                      .dockEdge = DockEdge::left,
                                      .appLanguage = AppLanguage::french});
    const auto* behaviour = findMenuItem(menus, {"Window", "Window Behavior"});
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->symbol, "rectangle.on.rectangle");
    EXPECT_EQ(titlesOf(behaviour->items),
              (std::vector<std::string>{"System Tray", "Normal Window", "Reserve Area"}));
    EXPECT_EQ(checkedTitles(*behaviour), std::vector<std::string>{"Reserve Area"});
    // The represented value is the raw text "normalWindow", not the displayed title "Normal
    // Window"; together with the command it tells which mode was picked.
    EXPECT_EQ(behaviour->items[1].representedValue, "normalWindow");
    EXPECT_EQ(behaviour->items[1].command, MenuCommand::setWindowStackingMode);

    const auto* position = findMenuItem(menus, {"Window", "Dock Position"});
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(titlesOf(position->items),
              (std::vector<std::string>{"Top", "Bottom", "Left side", "Right side"}));
    EXPECT_EQ(checkedTitles(*position), std::vector<std::string>{"Left side"});
    // Looks at an entry that is not the current one: "Right side" carries "right" although "Left
    // side" is checked.
    EXPECT_EQ(position->items[3].representedValue, "right");

    const auto* language = findMenuItem(menus, {"Lumora", "Language"});
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(titlesOf(language->items),
              (std::vector<std::string>{"System Default", "English", "Spanish", "French", "German",
                                        "Italian", "Portuguese", "Japanese", "-",
                                        "Translation-ready setting"}));
    EXPECT_EQ(checkedTitles(*language), std::vector<std::string>{"French"});
    // The last entry, below the separator, is a note and not a language, so it can't be chosen.
    EXPECT_FALSE(language->items.back().enabled);
    EXPECT_EQ(language->items.back().command, MenuCommand::none);
}

TEST(MainMenuTest, AutomaticUpdateCheckMarkFollowsTheUpdater) {
    // Runs both values, since a check mark that never changed would pass with one of them.
    for (const bool automatic : {false, true}) {
        const auto menus = buildMainMenu({.automaticallyChecksForUpdates = automatic});
        EXPECT_EQ(findMenuItem(menus, {"Lumora", "Automatically Check for Updates"})->checked,
                  automatic);
    }
}

TEST(MainMenuTest, HelperStatusMenu) {
    const auto menu = buildHelperStatusMenu();
    EXPECT_EQ(titlesOf(menu), (std::vector<std::string>{
                                  "Background Helper Active", "-", "Show Lumora", "Close Window",
                                  "-", "Preferences...", "-", "Quit Lumora & Helper"}));
    // The positions below follow the list above, where separators take up 1, 4 and 6; an item
    // added in the middle shifts the numbers after it.
    EXPECT_FALSE(menu[0].enabled);
    EXPECT_EQ(menu[2].command, MenuCommand::showBannerFromStatusItem);
    EXPECT_EQ(menu[3].command, MenuCommand::hideBannerFromStatusItem);
    EXPECT_EQ(menu[5].shortcut, "Ctrl+,");
    EXPECT_EQ(menu[7].command, MenuCommand::quitFromStatusItem);
}

}  // namespace
}  // namespace lumora
