/*
 * Checks the strip's context menu against the application's own menus by walking both as trees.
 * The menu model is flattened into paths of titles, each path is followed through the actions of a
 * QMenu, and the item a triggered action hands to the delegate is compared with the one in the
 * model. The fixture launches the application with no tray, then builds the shell over it. Tests
 * change the state first and then make a new menu to read the result.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/LumoraAppFixture.h"
#include "app/qt/QtApplicationHost.h"
#include "platform/qt/QtLiteralText.h"
#include "ui/shell/DockShellView.h"

namespace lumora::testing {
namespace {

using MenuPath = std::vector<std::string>;

// Every command item of the menus with the titles that lead to it.
void collectCommands(const std::vector<MenuItem>& items, MenuPath& path,
                     std::vector<std::pair<MenuPath, MenuItem>>& found) {
    // Walks depth first with one shared path: each push is undone by a pop, so the path is back to
    // what it was when the call returns. German in the Language submenu of Lumora is recorded as
    // {"Lumora", "Language", "German"}.
    for (const auto& item : items) {
        if (item.kind == MenuItem::Kind::submenu) {
            path.push_back(item.title);
            collectCommands(item.items, path, found);
            path.pop_back();
        } else if (item.kind == MenuItem::Kind::command && item.command != MenuCommand::none) {
            path.push_back(item.title);
            found.emplace_back(path, item);
            path.pop_back();
        }
    }
}

std::vector<std::pair<MenuPath, MenuItem>> commandsOf(const std::vector<MenuItem>& menus) {
    std::vector<std::pair<MenuPath, MenuItem>> found;
    MenuPath path;
    collectCommands(menus, path, found);
    return found;
}

// The action reached by following the titles from the menu's own items.
QAction* actionAt(const QMenu& menu, const MenuPath& path) {
    // Follows one title per level, and the first action that matches wins. The result is null when
    // a title is not found, or when a title before the last has no submenu.
    const QMenu* current = &menu;
    for (std::size_t index = 0; index < path.size(); ++index) {
        QAction* next = nullptr;
        for (auto* action : current->actions()) {
            // Qt reads an ampersand in an action's text as a mnemonic mark, so the title is
            // compared in its literalTitle form and not raw.
            if (!action->isSeparator() && action->text() == platform::literalTitle(path[index])) {
                next = action;
                break;
            }
        }
        if (!next || index + 1 == path.size()) {
            return next;
        }
        current = next->menu();
        if (!current) {
            return nullptr;
        }
    }
    // Only an empty path gets here.
    return nullptr;
}

// Separators become "-", so one comparison of lists covers titles, order and grouping.
std::vector<QString> titles(const QMenu& menu) {
    std::vector<QString> result;
    for (auto* action : menu.actions()) {
        result.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return result;
}

// The strip's context menu as the application composes it on Qt, over a delegate whose desktop
// has no tray unless the test installs one.
class StripContextMenuTest : public LumoraAppFixture {
protected:
    // The tray is switched off before launch() so that the application starts without one, and the
    // shell comes after it because it needs the launched application's view model.
    void SetUp() override {
        host.trayAvailable = false;
        completeWelcome();
        launch();
        shell = std::make_unique<ui::DockShellView>(app->dockWindowController()->viewModel(),
                                                    runLoop, notifications, [] {});
        desktop.addStripContextMenu(*shell, [this] { return app->stripContextMenuItems(); });
    }

    std::unique_ptr<QMenu> contextMenu() {
        return std::unique_ptr<QMenu>(shell->makeContextMenu(nullptr));
    }

    // Each choice is recorded; carried out by the delegate only when the test says so.
    bool carryOut = false;
    std::vector<MenuItem> chosen;
    // The callback uses carryOut and chosen, which are declared above it and so exist before the
    // host does.
    QtApplicationHost desktop{[this](const MenuItem& item) {
        chosen.push_back(item);
        if (carryOut) {
            app->perform(item);
        }
    }};
    std::unique_ptr<ui::DockShellView> shell;
};

const std::vector<QString> stripsOwnItems = {"Dock Position", "-", "System Tray",  "Normal Window",
                                             "Reserve Area",  "-", "Close Window", "Quit Lumora"};

TEST_F(StripContextMenuTest, WithoutATrayEveryMainMenuCommandIsReachedAsFromTheTray) {
    auto menu = contextMenu();
    auto expected = stripsOwnItems;
    expected.insert(expected.end(), {"-", "Lumora", "Edit", "Window", "Support"});
    EXPECT_EQ(titles(*menu), expected);

    const auto commands = commandsOf(host.mainMenu);
    // With no commands the loop below would pass without checking anything.
    ASSERT_FALSE(commands.empty());
    std::vector<MenuItem> fromContextMenu;
    for (const auto& [path, item] : commands) {
        SCOPED_TRACE(path.back());
        auto* action = actionAt(*menu, path);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isChecked(), item.checked);
        EXPECT_EQ(action->isEnabled(), item.enabled);
        if (!item.enabled) {
            continue;  // "Hide Lumora", which nothing would show again from
        }
        action->trigger();
        // Delivers queued calls now, so that chosen is up to date before it is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        ASSERT_FALSE(chosen.empty());
        EXPECT_EQ(chosen.back(), item);
        fromContextMenu.push_back(chosen.back());
    }

    // The same commands from the tray's menu, once there is one, reach the delegate as the same
    // items; the strip's context menu then keeps to its own.
    host.trayAvailable = true;
    app->installHelperStatusItem();
    // The menus held by host are handed on to desktop here, since desktop is a separate host with
    // a tray menu of its own.
    desktop.setMainMenu(host.mainMenu);
    desktop.installStatusItem(host.statusMenu);
    ASSERT_NE(desktop.trayMenu(), nullptr);
    // Emptied so that the final comparison sees the tray's choices alone. Disabled commands are
    // skipped in both loops, which keeps the two lists the same length and in the same order.
    chosen.clear();
    for (const auto& [path, item] : commands) {
        SCOPED_TRACE(path.back());
        auto* action = actionAt(*desktop.trayMenu(), path);
        ASSERT_NE(action, nullptr);
        if (item.enabled) {
            action->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        }
    }
    EXPECT_EQ(chosen, fromContextMenu);
    EXPECT_EQ(titles(*contextMenu()), stripsOwnItems);
}

TEST_F(StripContextMenuTest, ACommandWithoutAShortcutWorksFromTheContextMenu) {
    carryOut = true;
    auto menu = contextMenu();
    auto* german = actionAt(*menu, {"Lumora", "Language", "German"});
    ASSERT_NE(german, nullptr);
    german->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(storedSettings().appLanguage, AppLanguage::german);
    // The assignment deletes the old menu, so german must not be used from here on. The check mark
    // is read from a menu made after the language changed.
    menu = contextMenu();
    EXPECT_TRUE(actionAt(*menu, {"Lumora", "Language", "German"})->isChecked());

    actionAt(*menu, {"Lumora", "Load Preset..."})->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(app->dockWindowController()->viewModel().state().statusMessage,
              "No saved Lumora presets found");
}

}  // namespace
}  // namespace lumora::testing
