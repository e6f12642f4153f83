#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <optional>

#include "ui/kit/Popover.h"

namespace lumora::ui {
namespace {

struct PopoverFixture : testing::Test {
    PopoverFixture() {
        window.setGeometry(100, 100, 600, 90);
        anchor = new QWidget(&window);
        anchor->setGeometry(200, 20, 80, 40);
        window.show();
        popover = new Popover(anchor);
        auto* content = new QLabel(QStringLiteral("Sets"));
        content->setFixedSize(330, 120);
        popover->setContent(content);
        popover->setOpenFlagWriter([this](bool open) { written = open; });
    }

    void clickAt(QPoint global) {
        const QPoint local = popover->mapFromGlobal(global);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(popover, &press);
    }

    QWidget window;
    QWidget* anchor = nullptr;
    Popover* popover = nullptr;
    std::optional<bool> written;
};

TEST_F(PopoverFixture, OpensBelowItsAnchorWithRoomForTheArrow) {
    popover->setPresented(true);
    ASSERT_TRUE(popover->isPresented());
    EXPECT_EQ(popover->shownEdge(), PopoverEdge::bottom);
    const QPoint anchorBottom = anchor->mapToGlobal(QPoint(0, anchor->height()));
    EXPECT_EQ(popover->geometry().top(), anchorBottom.y());
    EXPECT_EQ(popover->height(), 120 + 8);
    EXPECT_EQ(popover->geometry().center().x(), anchor->mapToGlobal(anchor->rect().center()).x());
    // Showing it is the owner's doing: the flag is not written.
    EXPECT_FALSE(written.has_value());
}

TEST_F(PopoverFixture, AnAnchorInAHiddenPartOfAShownWindowOpensNothing) {
    // The layout the window does not show (the strip while the dock is upright) shares flags
    // with the one it shows; only the shown one's popover opens.
    auto* layout = new QWidget(&window);
    auto* hiddenAnchor = new QWidget(layout);
    layout->hide();
    Popover hidden(hiddenAnchor);
    hidden.setPresented(true);
    EXPECT_FALSE(hidden.isPresented());
    layout->show();
    hidden.setPresented(true);
    EXPECT_TRUE(hidden.isPresented());

    // A hidden marker anchor in a shown view still opens its popover.
    anchor->hide();
    popover->setPresented(true);
    EXPECT_TRUE(popover->isPresented());
}

TEST_F(PopoverFixture, AClickOutsideClosesItAndWritesTheFlagBack) {
    popover->setPresented(true);
    clickAt(popover->geometry().center());
    EXPECT_TRUE(popover->isPresented());
    EXPECT_FALSE(written.has_value());

    clickAt(popover->geometry().bottomRight() + QPoint(40, 40));
    EXPECT_FALSE(popover->isPresented());
    EXPECT_EQ(written, false);
}

TEST_F(PopoverFixture, ClosingOnRequestWritesNothing) {
    popover->setPresented(true);
    popover->setPresented(false);
    EXPECT_FALSE(popover->isPresented());
    EXPECT_FALSE(written.has_value());
}

}  // namespace
}  // namespace lumora::ui
