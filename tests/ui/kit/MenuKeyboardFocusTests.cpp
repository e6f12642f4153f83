#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "ui/kit/MenuKeyboardFocus.h"

namespace lumora::ui {
namespace {

void press(QWidget& menu, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&menu, &event);
    QCoreApplication::processEvents();
}

// The strip's context menu starts with a submenu, as "Dock Position" does.
TEST(MenuKeyboardFocusTest, AMenuOpenedFromTheKeysStartsOnItsFirstItemWithItsSubmenuClosed) {
    QMenu menu;
    QMenu* positions = menu.addMenu(QStringLiteral("Dock Position"));
    QAction* top = positions->addAction(QStringLiteral("Top"));
    positions->addAction(QStringLiteral("Bottom"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Close Window"));
    menu.popup({100, 100});
    activateFirstItem(menu);
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.activeAction(), positions->menuAction());
    EXPECT_FALSE(positions->isVisible()) << "the keys would go to a submenu nobody opened";

    // So Right reaches the submenu, on its first item, and Left comes back.
    press(menu, Qt::Key_Right);
    ASSERT_TRUE(positions->isVisible());
    EXPECT_EQ(positions->activeAction(), top);
    press(*positions, Qt::Key_Left);
    EXPECT_FALSE(positions->isVisible());
    EXPECT_EQ(menu.activeAction(), positions->menuAction());
}

}  // namespace
}  // namespace lumora::ui
