#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include "app/MainMenu.h"
#include "app/qt/QtApplicationHost.h"
#include "platform/qt/QtWindowActivation.h"

namespace lumora {
namespace {

QAction* findAction(QMenu& menu, const QString& title) {
    for (auto* action : menu.actions()) {
        if (action->text() == title) {
            return action;
        }
        if (auto* submenu = action->menu()) {
            if (auto* found = findAction(*submenu, title)) {
                return found;
            }
        }
    }
    return nullptr;
}

// A choice from the tray menu rebuilds the main menu, and with it the tray menu that is still
// delivering the choice: the old menu must outlive that delivery.
TEST(QtApplicationHostTest, TrayChoiceRebuildsTheMenuWithoutDeletingItUnderfoot) {
    std::unique_ptr<QtApplicationHost> host;
    MainMenuState state;
    host = std::make_unique<QtApplicationHost>([&](const MenuItem& item) {
        if (item.command == MenuCommand::setDockEdge) {
            state.dockEdge = *fromRawValue(DockEdge{}, item.representedValue);
            host->setMainMenu(buildMainMenu(state));
        }
    });
    host->setMainMenu(buildMainMenu(state));
    host->installStatusItem(buildHelperStatusMenu());
    ASSERT_NE(host->trayMenu(), nullptr);
    QPointer<QMenu> oldMenu = host->trayMenu();

    auto* left = findAction(*oldMenu, QStringLiteral("Left side"));
    ASSERT_NE(left, nullptr);
    left->trigger();
    // The command runs once the menu is done with the choice.
    EXPECT_EQ(host->trayMenu(), oldMenu.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_TRUE(oldMenu) << "still delivering the choice";
    EXPECT_NE(host->trayMenu(), oldMenu.data());

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(oldMenu);
    auto* newLeft = findAction(*host->trayMenu(), QStringLiteral("Left side"));
    ASSERT_NE(newLeft, nullptr);
    EXPECT_TRUE(newLeft->isChecked());
}

TEST(QtApplicationHostTest, HideHidesOnlyLumorasOwnWindowsAndActivateShowsThemAgain) {
    QtApplicationHost host([](const MenuItem&) {});
    QWidget strip;
    QWidget hiddenStrip;
    // Stands for the tray icon's own top-level window, which the offscreen platform never makes.
    QWidget trayWindow;
    host.addShortcutWindow(&strip);
    host.addShortcutWindow(&hiddenStrip);
    strip.show();
    trayWindow.show();

    host.hideApplication();
    EXPECT_TRUE(host.isApplicationHidden());
    EXPECT_FALSE(strip.isVisible());
    EXPECT_TRUE(trayWindow.isVisible()) << "the tray icon must stay reachable";

    int unhides = 0;
    host.onUnhide = [&] { ++unhides; };
    host.activateApplication();
    EXPECT_FALSE(host.isApplicationHidden());
    EXPECT_TRUE(strip.isVisible());
    EXPECT_FALSE(hiddenStrip.isVisible()) << "a strip hidden before stays hidden";
    EXPECT_EQ(unhides, 1);
}

// A window just brought forward (the preferences opened from the strip) gets the keyboard from
// the window system a moment later; activating the application meanwhile must not hand it back
// to the window Qt still counts as active, which a screen reader would hear as the new window
// announced twice.
TEST(QtApplicationHostTest, ActivatingLeavesTheKeyboardToAWindowJustBroughtForward) {
    QtApplicationHost host([](const MenuItem&) {});
    QWidget strip;
    strip.setObjectName(QStringLiteral("DockWindow"));
    strip.show();
    platform::QtWindowActivation::bringToFront(strip);
    QApplication::processEvents();
    ASSERT_TRUE(strip.isActiveWindow());

    QWidget preferences;
    preferences.show();
    platform::QtWindowActivation::bringToFront(preferences);
    EXPECT_EQ(platform::QtWindowActivation::awaitedWindow(), &preferences);
    host.activateApplication();
    QApplication::processEvents();
    EXPECT_TRUE(preferences.isActiveWindow());
    EXPECT_EQ(platform::QtWindowActivation::awaitedWindow(), nullptr) << "answered";

    // With nothing awaited the application's active window is brought forward again.
    host.activateApplication();
    QApplication::processEvents();
    EXPECT_TRUE(preferences.isActiveWindow());
    preferences.hide();
    EXPECT_EQ(platform::QtWindowActivation::awaitedWindow(), nullptr);
}

}  // namespace
}  // namespace lumora
