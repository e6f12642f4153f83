/*
 * Checks how renderMenuItems() turns lists of MenuItem into the actions of a QMenu, and which
 * entries shortcutItems() picks out of such lists. The lists come from the application's own menu
 * builders, and the first test walks them by position, so adding or moving an entry there shifts
 * the indexes used here. Chosen commands reach the recording callback through posted events, which
 * a test has to deliver before it looks at the result.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

#include "app/MainMenu.h"
#include "app/qt/QtMenus.h"
#include "support/qt/ShownTitle.h"

namespace lumora {
namespace {

TEST(QtMenusTest, RendersTitlesChecksShortcutsAndDisabledItems) {
    QMenu menu;
    std::vector<MenuCommand> performed;
    renderMenuItems(menu, buildMainMenu({.dockEdge = DockEdge::right}),
                    [&](const MenuItem& item) { performed.push_back(item.command); });
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("Window"));
    auto* window = menu.actions()[2]->menu();
    auto* position = window->actions()[3]->menu();
    ASSERT_NE(position, nullptr);
    // The menu was built for DockEdge::right, so the entry at index 3 carries the check mark and
    // the one at index 0 does not.
    EXPECT_TRUE(position->actions()[3]->isCheckable());
    EXPECT_TRUE(position->actions()[3]->isChecked());
    EXPECT_FALSE(position->actions()[0]->isChecked());
    EXPECT_EQ(window->actions()[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));

    auto* application = menu.actions()[0]->menu();
    auto* language = application->actions()[8]->menu();
    ASSERT_NE(language, nullptr);
    EXPECT_FALSE(language->actions().back()->isEnabled());

    window->actions()[0]->trigger();
    // A command runs once the menu is done with the choice.
    EXPECT_TRUE(performed.empty());
    // Delivers the queued calls without running an event loop; until then the list stays empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(performed, std::vector<MenuCommand>{MenuCommand::closeFrontWindow});
}

using testing::shownTitle;

TEST(QtMenusTest, AmpersandsInTitlesAreShownAndMarkNoMnemonic) {
    QMenu menu;
    std::vector<MenuCommand> performed;
    std::vector<MenuItem> items = buildHelperStatusMenu();
    items.push_back(MenuItem{.kind = MenuItem::Kind::submenu,
                             .title = "Light & Shadow",
                             .items = {MenuItem{.title = "R&D"}}});
    renderMenuItems(menu, items, [&](const MenuItem& item) { performed.push_back(item.command); });

    QAction* quit = nullptr;
    for (auto* action : menu.actions()) {
        if (shownTitle(action->text()) == QStringLiteral("Quit Lumora & Helper")) {
            quit = action;
        }
    }
    ASSERT_NE(quit, nullptr);
    // Qt takes a single & as the mark of a mnemonic and shows && as one &. An empty mnemonic
    // therefore means that the title's & was doubled.
    EXPECT_TRUE(QKeySequence::mnemonic(quit->text()).isEmpty());
    quit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(performed, std::vector<MenuCommand>{MenuCommand::quitFromStatusItem});

    auto* submenu = menu.actions().back()->menu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(shownTitle(submenu->title()), QStringLiteral("Light & Shadow"));
    EXPECT_EQ(shownTitle(submenu->actions().front()->text()), QStringLiteral("R&D"));
}

TEST(QtMenusTest, ShortcutItemsCoverTheEnabledCommandsWithKeys) {
    const auto keysOf = [](const std::vector<MenuItem>& items) {
        std::vector<std::string> keys;
        for (const auto& item : items) {
            // Items without a key are kept as empty strings, so the comparisons below would also
            // fail if shortcutItems() let one through. They check the order too.
            keys.push_back(item.shortcut);
        }
        return keys;
    };
    EXPECT_EQ(keysOf(shortcutItems(buildMainMenu({}))),
              (std::vector<std::string>{"Ctrl+,", "Ctrl+H", "Ctrl+Q", "Ctrl+Z", "Ctrl+Shift+Z",
                                        "Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+A", "Ctrl+W"}));
    // Greyed-out "Hide Lumora": Ctrl+H is left to the focused control (a Notes field).
    EXPECT_EQ(keysOf(shortcutItems(buildMainMenu({.canShowAfterHiding = false}))),
              (std::vector<std::string>{"Ctrl+,", "Ctrl+Q", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+X",
                                        "Ctrl+C", "Ctrl+V", "Ctrl+A", "Ctrl+W"}));
}

}  // namespace
}  // namespace lumora
