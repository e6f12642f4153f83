/*
 * Checks the window masks given to popovers and menus when no compositor runs to blend their
 * see-through parts. A fake compositor supplies that one fact, and the shaper built on it acts as
 * windows are shown or refitted, without being called by the tests. They set the compositor's
 * state first, then present a window and probe its mask at chosen points.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>

#include "support/FakeCompositor.h"
#include "ui/kit/Popover.h"
#include "ui/kit/WindowShaper.h"

namespace lumora::ui {
namespace {

// A popover opened below its anchor: its arrow points up out of an 8-point band at its top.
struct WindowShaperTest : testing::Test {
    WindowShaperTest() {
        window.setGeometry(100, 100, 600, 90);
        anchor = new QWidget(&window);
        anchor->setGeometry(200, 20, 80, 40);
        window.show();
        popover = new Popover(anchor);
        auto* content = new QLabel(QStringLiteral("Sets"));
        content->setFixedSize(300, 120);
        popover->setContent(content);
    }
    // Deletes the popover while the window, the shaper and the compositor are still alive, as
    // members are destroyed only after this body.
    ~WindowShaperTest() override { delete popover; }

    // Declared before the shaper, which is constructed with it.
    platform::FakeCompositor compositor;
    WindowShaper shaper{compositor};
    QWidget window;
    QWidget* anchor = nullptr;
    Popover* popover = nullptr;
};

TEST_F(WindowShaperTest, WithoutACompositorAPopoverIsShapedToItsOutline) {
    compositor.running = false;
    popover->setPresented(true);
    ASSERT_EQ(popover->shownEdge(), PopoverEdge::bottom);
    // An empty mask means the window has no shape, so it must be ruled out before points are
    // tested.
    const QRegion shape = popover->mask();
    ASSERT_FALSE(shape.isEmpty());
    // The arrow points at the anchor's centre, so that centre in the popover's coordinates gives
    // the tip's column.
    const int tip = popover->mapFromGlobal(anchor->mapToGlobal(anchor->rect().center())).x();
    const int bottom = popover->height() - 1;
    const int right = popover->width() - 1;
    struct Point {
        const char* where;
        QPoint point;
        bool inside;
    };
    for (const auto& [where, point, inside] : {
             Point{"the body's middle", {150, 60}, true},
             Point{"the arrow, near its tip", {tip, 2}, true},
             Point{"the arrow's band beside the arrow", {20, 4}, false},
             Point{"the band's far end", {right - 20, 4}, false},
             Point{"a rounded bottom corner", {0, bottom}, false},
             Point{"the other bottom corner", {right, bottom}, false},
             Point{"a body edge away from the corners", {0, 60}, true},
         }) {
        EXPECT_EQ(shape.contains(point), inside) << where;
    }
}

TEST_F(WindowShaperTest, WithACompositorAPopoverKeepsNoShapeAndLosesOneItWasGiven) {
    compositor.running = true;
    popover->setPresented(true);
    EXPECT_TRUE(popover->mask().isEmpty());

    // The popover is closed around each change of the compositor's state, so the new state takes
    // effect at the next opening.
    popover->setPresented(false);
    compositor.running = false;
    popover->setPresented(true);
    EXPECT_FALSE(popover->mask().isEmpty());

    // The compositor started while the application ran.
    popover->setPresented(false);
    compositor.running = true;
    popover->setPresented(true);
    EXPECT_TRUE(popover->mask().isEmpty());
}

TEST_F(WindowShaperTest, APopoverHeldInsideTheScreenTakesItsArrowAlongWhenItMoves) {
    compositor.running = false;
    popover->setPresented(true);
    const auto tipNow = [this] {
        return popover->mapFromGlobal(anchor->mapToGlobal(anchor->rect().center())).x();
    };
    const int centred = tipNow();
    // Near the screen's left end the body stops at the screen's edge; the arrow leaves its middle.
    anchor->move(-100, 20);
    popover->refit();
    ASSERT_NE(tipNow(), centred);
    EXPECT_TRUE(popover->mask().contains(QPoint(tipNow(), 2)));
    // The old column must be clear again, which shows that the mask was made anew and not merely
    // extended.
    EXPECT_FALSE(popover->mask().contains(QPoint(centred, 2)));
}

TEST_F(WindowShaperTest, ASeeThroughMenuIsShapedToWhatItPaintsAndAPlainOneIsLeftAlone) {
    compositor.running = false;
    QMenu rounded;
    rounded.setAttribute(Qt::WA_TranslucentBackground);
    rounded.setStyleSheet(
        QStringLiteral("QMenu { background: #333; border-radius: 8px; padding: 6px; }"));
    rounded.addAction(QStringLiteral("Close Window"));
    // popup() returns at once, unlike exec(), so the mask can be read while the menu is open.
    rounded.popup(QPoint(300, 300));
    const QRegion shape = rounded.mask();
    ASSERT_FALSE(shape.isEmpty());
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(rounded.width() - 1, rounded.height() - 1)));
    EXPECT_TRUE(shape.contains(rounded.rect().center()));
    // The left edge at half height belongs to the shape, so only the 8-pixel corners are cut and
    // not the whole border.
    EXPECT_TRUE(shape.contains(QPoint(0, rounded.height() / 2)));

    QMenu plain;
    plain.addAction(QStringLiteral("Close Window"));
    plain.popup(QPoint(300, 300));
    EXPECT_TRUE(plain.mask().isEmpty());
}

}  // namespace
}  // namespace lumora::ui
