/*
 * Drives a dock strip's controller through faked mouse events, window moves and screen changes,
 * then checks the frame it leaves the strip with. Tests start from a strip shown along the top
 * edge, and most of them replay a gesture with the press, drag and release helpers. The fake
 * window reports moves and resizes to its delegate synchronously, so some corrections are visible
 * at once while others need the run loop advanced.
 */
#include <gtest/gtest.h>

#include "window/DockWindowControllerFixture.h"

namespace lumora::testing {
namespace {

class DockWindowInteractionTest : public DockWindowControllerFixture {
protected:
    // The half second after showing lets timers due by then run, so a test starts from a strip at
    // rest and its own time steps count from there.
    DockWindowController& shownStrip() {
        storeWindowSettings(DockEdge::top, WindowStackingMode::normalWindow);
        auto& controller = makeController();
        controller.showWindow();
        runLoop.advance(0.5);
        return controller;
    }

    // The default point lies near the middle of a 1440 wide strip, away from its ends, where a
    // double click would refit it.
    void press(DockWindowController& controller, Point at = {700, 20}, int clicks = 1) {
        buttonHeld = true;
        controller.handleLocalMouseEvent(
            {MouseEventType::leftMouseDown, clicks, at, &fakeWindow()});
    }
    // The drag event goes out before the frame changes, because moveTo tells the delegate about
    // the move immediately.
    void dragTo(DockWindowController& controller, const Rect& frame) {
        controller.handleLocalMouseEvent({MouseEventType::leftMouseDragged, 1, {}, &fakeWindow()});
        fakeWindow().moveTo(frame);
    }
    // The held state is cleared before the button-up event is delivered. Running until idle then
    // performs queued work without moving the clock forward.
    void release(DockWindowController& controller) {
        buttonHeld = false;
        controller.handleLocalMouseEvent({MouseEventType::leftMouseUp, 1, {}, &fakeWindow()});
        runLoop.runUntilIdle();
    }
};

TEST_F(DockWindowInteractionTest, ReleaseNearTheEdgeSnapsBackFartherAwayStays) {
    auto& controller = shownStrip();
    press(controller);
    dragTo(controller, {200, 778, 900, 82});  // top 40 below the usable top
    release(controller);
    // The snap also restores the full length: the 900 wide strip dropped at x 200 comes back as 0
    // to 1440.
    EXPECT_EQ(fakeWindow().frame(), (Rect{0, 818, 1440, 82}));

    press(controller);
    dragTo(controller, {200, 768, 1440, 82});  // 50 below
    release(controller);
    // At 50 the drop is left wholly alone, even though the strip now runs from 200 to 1640.
    EXPECT_EQ(fakeWindow().frame(), (Rect{200, 768, 1440, 82}));
}

// Moved by the window manager or another program (no press in the strip): back onto its edge
// when near it, keeping its length and place along the edge, at an edge beside another monitor
// as at the screen's own.
TEST_F(DockWindowInteractionTest, AMoveTheStripDidNotMakeSnapsBackNearTheEdge) {
    screens.setScreens({laptop, external});
    auto& controller = shownStrip();
    fakeWindow().moveTo({200, 808, 900, 82});  // 10 below the top
    runLoop.advance(0.2);
    EXPECT_EQ(fakeWindow().frame(), (Rect{200, 818, 900, 82}));

    changeWindowSettings(DockEdge::right, WindowStackingMode::normalWindow);
    runLoop.advance(1);
    ASSERT_EQ(fakeWindow().frame(), (Rect{1358, 25, 82, 875}));
    // At the laptop's right edge, beside the other monitor: a 10 move in, and one held.
    fakeWindow().moveTo({1348, 25, 82, 875});
    runLoop.advance(0.2);
    EXPECT_EQ(fakeWindow().frame(), (Rect{1358, 25, 82, 875}));
    // Only the held state is set, with no press sent to the strip. That alone keeps the strip 18
    // in from the edge for a whole second.
    buttonHeld = true;
    fakeWindow().moveTo({1340, 25, 82, 875});
    runLoop.advance(1);
    EXPECT_EQ(fakeWindow().frame(), (Rect{1340, 25, 82, 875}));
    buttonHeld = false;
    controller.handleGlobalMouseUp();
    runLoop.advance(0.2);
    EXPECT_EQ(fakeWindow().frame(), (Rect{1358, 25, 82, 875}));

    fakeWindow().moveTo({1300, 25, 82, 875});  // 58 in: left where it is
    runLoop.advance(0.5);
    EXPECT_EQ(fakeWindow().frame(), (Rect{1300, 25, 82, 875}));
}

TEST_F(DockWindowInteractionTest, DroppedOnAnotherScreenFitsItsWidthKeepingTheHeight) {
    screens.setScreens({laptop, external});
    auto& controller = shownStrip();
    press(controller);
    dragTo(controller, {1600, 300, 1440, 82});
    release(controller);
    // The strip takes the external screen's x and width, 1440 and 1920, while y stays 300.
    EXPECT_EQ(fakeWindow().frame(), (Rect{1440, 300, 1920, 82}));
}

TEST_F(DockWindowInteractionTest, NothingMovesWhileTheButtonIsHeld) {
    screens.setScreens({laptop, external});
    auto& controller = shownStrip();
    press(controller);
    fakeWindow().moveTo({1600, 300, 1440, 82});
    controller.handleScreenParametersChange();
    runLoop.advance(1);
    EXPECT_EQ(fakeWindow().frame(), (Rect{1600, 300, 1440, 82}));
    release(controller);
    runLoop.advance(0.2);
    EXPECT_EQ(fakeWindow().frame(), (Rect{1440, 300, 1920, 82}));
}

// The first fit is immediate: 770 - 82 = 688. The second set of screens is not announced, so only
// the later pass, between 0.44 and 0.46 s after the change, can find the new top: 800 - 82 = 718.
TEST_F(DockWindowInteractionTest, ScreenChangeFitsAtOnceAndAgainLater) {
    auto& controller = shownStrip();
    screens.setScreens({{1, {0, 0, 1280, 800}, {0, 0, 1280, 770}}});
    controller.handleScreenParametersChange();
    EXPECT_EQ(fakeWindow().frame(), (Rect{0, 688, 1280, 82}));
    screens.setScreens({{1, {0, 0, 1280, 800}, {0, 0, 1280, 800}}});
    runLoop.advance(0.44);
    EXPECT_EQ(fakeWindow().frame(), (Rect{0, 688, 1280, 82}));
    runLoop.advance(0.02);
    EXPECT_EQ(fakeWindow().frame(), (Rect{0, 718, 1280, 82}));
}

// No time passes here: the correction to 600 wide happens inside the resize callback, and x stays
// 100.
TEST_F(DockWindowInteractionTest, ProgrammaticShortResizeIsCorrectedAtOnce) {
    shownStrip();
    fakeWindow().moveTo({100, 818, 300, 82});
    EXPECT_EQ(fakeWindow().frame(), (Rect{100, 818, 600, 82}));
}

TEST_F(DockWindowInteractionTest, LiveResizeEndsInsideTheScreen) {
    auto& controller = shownStrip();
    controller.windowWillStartLiveResize();
    fakeWindow().moveTo({740, 818, 800, 82});
    EXPECT_EQ(fakeWindow().frame(), (Rect{740, 818, 800, 82}));
    controller.windowDidEndLiveResize();
    // The right end stood at 740 + 800 = 1540, 100 past the screen, so the strip shifts left to
    // 640 and keeps its length.
    EXPECT_EQ(fakeWindow().frame(), (Rect{640, 818, 800, 82}));
}

TEST_F(DockWindowInteractionTest, DoubleClickAtAnEndRefitsAndIsSwallowed) {
    auto& controller = shownStrip();
    fakeWindow().moveTo({100, 600, 1000, 82});
    EXPECT_FALSE(controller.handleLocalMouseEvent(
        {MouseEventType::leftMouseDown, 2, {500, 20}, &fakeWindow()}))
        << "the middle below the top band is delivered";
    EXPECT_EQ(fakeWindow().frame(), (Rect{100, 600, 1000, 82}));
    EXPECT_TRUE(controller.handleLocalMouseEvent(
        {MouseEventType::leftMouseDown, 2, {20, 20}, &fakeWindow()}));
    EXPECT_EQ(fakeWindow().frame(), (Rect{0, 818, 1440, 82}));
    // Neither double click was followed by a button-up, yet no press may remain recorded.
    EXPECT_FALSE(controller.isPointerDownInDockWindow());
}

TEST_F(DockWindowInteractionTest, ClickWithoutMovementSettlesNothing) {
    auto& controller = shownStrip();
    // framesSet grows only through setFrame, so an equal count shows that the controller did not
    // even rewrite the same frame.
    const auto framesBefore = fakeWindow().framesSet.size();
    const auto updatesBefore = reservations.updates.size();
    press(controller);
    release(controller);
    runLoop.advance(1);
    EXPECT_EQ(fakeWindow().framesSet.size(), framesBefore);
    EXPECT_EQ(reservations.updates.size(), updatesBefore);
}

}  // namespace
}  // namespace lumora::testing
