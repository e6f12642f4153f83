#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Log.h"
#include "support/FakeForeignWindows.h"
#include "support/FixedScreens.h"
#include "support/InlineSerialQueue.h"
#include "support/ManualRunLoop.h"
#include "window/reservation/WindowReservationManager.h"

namespace lumora {
namespace {

using platform::FakeForeignWindows;
using platform::ForeignWindowEvent;
using platform::ForeignWindowEventKind;
using platform::ForeignWindowType;

constexpr std::int32_t ownPid = 100;
constexpr std::int32_t editorPid = 200;
constexpr std::int32_t viewerPid = 300;

// One 1440 x 900 screen with a 25-point panel at the top; the strip lies along the top of the
// visible frame: display (top-down) y 25 to 107.
const platform::Screen laptopScreen{1, {0, 0, 1440, 900}, {0, 0, 1440, 875}};
const Rect topStrip{0, 793, 1440, 82};
// Display frames: over the strip, and where the push puts it (just below the strip).
const Rect overStrip{100, 50, 600, 400};
const Rect belowStrip{100, 107, 600, 400};
const Rect clearOfStrip{100, 300, 600, 400};

class WindowReservationManagerTest : public ::testing::Test {
protected:
    WindowReservationManagerTest() {
        log::setEchoToStandardOutput(false);
        log::clearForTests();
        windows.addApplication({editorPid, "editor", "Editor", true});
        windows.addApplication({viewerPid, "viewer", "Viewer", true});
    }

    std::unique_ptr<WindowReservationManager> makeManager() {
        return std::make_unique<WindowReservationManager>(WindowReservationManagerServices{
            .foreignWindows = windows,
            .screens = screens,
            .runLoop = runLoop,
            .clock = clock,
            .queues = platform::inlineSerialQueueFactory(),
            .ownPid = ownPid,
            .ownBundleIdentifier = "lumora",
        });
    }

    FakeForeignWindows::Window& addWindow(platform::ForeignWindowId id, std::int32_t pid,
                                          Rect frame) {
        windows.addWindow(
            {.id = id, .info = {pid, ForeignWindowType::normal, "", false}, .frame = frame});
        return windows.window(id);
    }

    Rect frameOf(platform::ForeignWindowId id) { return *windows.frame(id); }

    void inject(ForeignWindowEventKind kind, std::int32_t pid,
                std::optional<platform::ForeignWindowId> window = std::nullopt) {
        windows.inject({kind, pid, window});
        runLoop.runUntilIdle();
    }

    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    platform::FixedScreens screens{{laptopScreen}};
    FakeForeignWindows windows{clock};
    std::unique_ptr<WindowReservationManager> manager = makeManager();
};

TEST_F(WindowReservationManagerTest, StartPushesOverlappingWindowsAndStopGivesThemBack) {
    addWindow(1, editorPid, overStrip);
    addWindow(2, viewerPid, clearOfStrip);
    ASSERT_TRUE(manager->start(topStrip, false));
    EXPECT_TRUE(windows.isConnected());
    runLoop.advance(0);
    EXPECT_EQ(frameOf(1), belowStrip);
    EXPECT_EQ(frameOf(2), clearOfStrip);
    EXPECT_EQ(windows.watchCount(1), 1u);

    manager->stop();
    EXPECT_EQ(frameOf(1), overStrip);
    EXPECT_FALSE(windows.isConnected());
}

TEST_F(WindowReservationManagerTest, OnAScaledScreenWindowsMoveByThePixelsOfThePoints) {
    // The same screen shown at twice the size: the window system counts 2880 x 1800 pixels and
    // the strip covers pixels 50 to 214 from the top.
    screens.setScreens({{1, {0, 0, 1440, 900}, {0, 0, 1440, 875}, 2}});
    const Rect over{200, 100, 1200, 800};
    addWindow(1, editorPid, over);
    ASSERT_TRUE(manager->start(topStrip, false));
    runLoop.advance(0);
    EXPECT_EQ(frameOf(1), (Rect{200, 214, 1200, 800}));

    manager->stop();
    EXPECT_EQ(frameOf(1), over);
}

TEST_F(WindowReservationManagerTest, AMaximisedWindowEndsAtAStripTheDesktopDoesNotReserve) {
    // Two 1920 x 1080 monitors side by side and the strip at the left one's inner edge, where
    // no reservation of the desktop's keeps maximised windows out of it.
    screens.setScreens({{1, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
                        {2, {1920, 0, 1920, 1080}, {1920, 0, 1920, 1080}}});
    const Rect leftMonitor{0, 0, 1920, 1080};
    const Rect rightMonitor{1920, 0, 1920, 1080};
    const Rect ownFrame{200, 200, 800, 600};
    auto& onLeft = addWindow(1, editorPid, leftMonitor);
    onLeft.info.maximized = true;
    onLeft.restoredFrame = ownFrame;
    auto& onRight = addWindow(2, viewerPid, rightMonitor);
    onRight.info.maximized = true;
    onRight.restoredFrame = Rect{2100, 100, 900, 700};

    ASSERT_TRUE(manager->start({1838, 0, 82, 1080}, false));
    runLoop.advance(0.5);
    EXPECT_EQ(frameOf(1), (Rect{0, 0, 1838, 1080})) << "ends at the strip";
    EXPECT_FALSE(windows.describe(1)->maximized);
    EXPECT_EQ(frameOf(2), rightMonitor) << "the other monitor's window keeps its size and place";
    EXPECT_TRUE(windows.describe(2)->maximized);

    manager->stop();
    EXPECT_EQ(frameOf(1), leftMonitor);
    EXPECT_TRUE(windows.describe(1)->maximized) << "given back maximised";
    EXPECT_EQ(windows.window(1).restoredFrame, ownFrame) << "with its own frame for later";
}

TEST_F(WindowReservationManagerTest, AMaximisedWindowBesideAReservedBandStaysMaximised) {
    // The desktop keeps the band free; the window manager lets the border of a maximised
    // window run 5 pixels under the strip (display y 25 to 107).
    const Rect maximised{-5, 102, 1450, 803};
    auto& window = addWindow(1, editorPid, maximised);
    window.info.maximized = true;
    window.restoredFrame = Rect{100, 300, 600, 400};
    ASSERT_TRUE(manager->start(topStrip, false));
    runLoop.advance(0.5);
    EXPECT_EQ(frameOf(1), maximised);
    EXPECT_TRUE(windows.describe(1)->maximized);
}

TEST_F(WindowReservationManagerTest, WindowsTheReservationLeavesAlone) {
    windows.addApplication({ownPid, "lumora", "Lumora", true});
    windows.addApplication({400, "Lumora", "Lumora (second copy)", true});
    windows.addApplication({500, "helper", "Helper", false});
    addWindow(1, ownPid, overStrip);
    addWindow(2, 400, overStrip);
    addWindow(3, 500, overStrip);
    addWindow(4, editorPid, overStrip).info.minimized = true;
    addWindow(5, editorPid, overStrip).info.type = ForeignWindowType::other;
    manager->start(topStrip, false);
    runLoop.advance(1);
    inject(ForeignWindowEventKind::applicationActivated, 400);
    runLoop.advance(1);
    EXPECT_EQ(windows.writeCount(), 0u);
}

TEST_F(WindowReservationManagerTest, WithoutADisplayStartFailsButKeepsTheRectangle) {
    windows.setConnectable(false);
    addWindow(1, editorPid, overStrip);
    EXPECT_FALSE(manager->start(topStrip, false));
    EXPECT_EQ(manager->reservedRect(), topStrip);
    manager->update({0, 0, 1440, 82});
    EXPECT_EQ(manager->reservedRect(), (Rect{0, 0, 1440, 82}));
    runLoop.advance(1);
    EXPECT_EQ(runLoop.pendingTimerCount(), 0u);
    EXPECT_EQ(frameOf(1), overStrip);
}

TEST_F(WindowReservationManagerTest, StartAndUpdateScheduleTwoPassesOnlyForANewRectangle) {
    manager->start(topStrip, false);
    runLoop.advance(1);
    const auto maintenanceOnly = runLoop.pendingTimerCount();
    EXPECT_TRUE(manager->start(topStrip, false));
    manager->update({0.4, 793, 1439.6, 82});  // the same once made integral
    EXPECT_EQ(runLoop.pendingTimerCount(), maintenanceOnly);

    manager->update({0, 792, 1440, 82});
    EXPECT_EQ(runLoop.pendingTimerCount(), maintenanceOnly + 2);
    // A window that appears over the strip is caught by the second pass at 0.35 s.
    runLoop.advance(0.1);
    addWindow(1, editorPid, overStrip);
    runLoop.advance(0.2);
    EXPECT_EQ(frameOf(1), overStrip);
    runLoop.advance(0.06);
    // The band keeps to the visible frame's edge, however the strip lies in it.
    EXPECT_EQ(frameOf(1), belowStrip);
}

TEST_F(WindowReservationManagerTest, RefusedAndLateWrites) {
    // Keeps its size although it must shrink: the position is not written either.
    addWindow(1, editorPid, {0, 0, 600, 880}).fixedSize = platform::Size{600, 880};
    // Ignores positions: nothing changes, nothing is remembered.
    addWindow(2, editorPid, overStrip).ignoresPosition = true;
    // Shrinks only part of the way: the size change is remembered and undone at stop.
    addWindow(3, editorPid, {800, 0, 600, 880}).minimumSize = platform::Size{600, 820};
    // Answers after 50 ms, within the wait: counts as moved.
    addWindow(4, viewerPid, overStrip).writeDelay = 0.05;
    // Never answers.
    addWindow(5, viewerPid, {800, 60, 300, 300}).writeDelay = std::nullopt;
    // Sizes itself in 17-pixel rows: of the 793 asked for it takes 782, and still moves to
    // just below the strip, not left under it where it was.
    addWindow(6, viewerPid, {600, 0, 500, 884}).sizeStep = platform::Size{1, 17};
    manager->start(topStrip, false);
    runLoop.advance(0);
    EXPECT_EQ(frameOf(1), (Rect{0, 0, 600, 880}));
    EXPECT_EQ(frameOf(2), overStrip);
    EXPECT_EQ(frameOf(3), (Rect{800, 0, 600, 820}));
    EXPECT_EQ(frameOf(4), belowStrip);
    EXPECT_EQ(frameOf(5), (Rect{800, 60, 300, 300}));
    EXPECT_EQ(frameOf(6), (Rect{600, 107, 500, 782}));

    manager->stop();
    EXPECT_EQ(frameOf(3), (Rect{800, 0, 600, 880}));
    EXPECT_EQ(frameOf(4), overStrip);
    EXPECT_EQ(frameOf(6), (Rect{600, 0, 500, 884}));
}

TEST_F(WindowReservationManagerTest, StopGivesBackOnlyWindowsStillWhereTheyWerePut) {
    addWindow(1, editorPid, overStrip);
    addWindow(2, editorPid, {800, 50, 300, 300});
    manager->start(topStrip, false);
    runLoop.advance(0);
    ASSERT_EQ(frameOf(1), belowStrip);
    windows.moveWindow(1, {110, 107, 600, 400});  // dragged 10 away
    windows.moveWindow(2, {802, 107, 300, 300});  // nudged 2 away
    manager->stop();
    EXPECT_EQ(frameOf(1), (Rect{110, 107, 600, 400}));
    EXPECT_EQ(frameOf(2), (Rect{800, 50, 300, 300}));
}

TEST_F(WindowReservationManagerTest, StopGivesBackAWindowTheWindowManagerSlidIntoTheFreedBand) {
    addWindow(1, editorPid, overStrip);
    manager->start(topStrip, false);
    runLoop.advance(0);
    ASSERT_EQ(frameOf(1), belowStrip);
    // The band given back, the window manager slid the window up to the work area's new edge.
    windows.moveWindow(1, {100, 25, 600, 400});
    manager->stop();
    EXPECT_EQ(frameOf(1), overStrip);
}

TEST_F(WindowReservationManagerTest, AWindowTheWindowManagerMovedOutOfTheComingBandGoesBackToo) {
    addWindow(1, editorPid, overStrip);
    ASSERT_TRUE(manager->start(topStrip, false));
    // The desktop learns of the band and moves the window out of it itself (icewm), before the
    // reservation's first pass; as the band goes, it slides the window to the work area's new
    // top edge.
    windows.moveWindow(1, belowStrip);
    runLoop.advance(0.5);
    windows.moveWindow(1, {100, 25, 600, 400});
    manager->stop();
    EXPECT_EQ(frameOf(1), overStrip);
}

TEST_F(WindowReservationManagerTest, APushedWindowKeepsItsFirstOriginalFrame) {
    addWindow(1, editorPid, overStrip);
    manager->start(topStrip, false);
    runLoop.advance(0);
    manager->update({0, 693, 1440, 182});
    runLoop.advance(0);
    EXPECT_EQ(frameOf(1), (Rect{100, 207, 600, 400}));
    manager->stop();
    EXPECT_EQ(frameOf(1), overStrip);
}

// Two 1920 x 1080 monitors side by side, in display and global coordinates alike (level tops).
const platform::Screen leftScreen{1, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}};
const platform::Screen rightScreen{2, {1920, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
const Rect leftInnerStrip{1838, 0, 82, 1080};
const Rect rightInnerStrip{1920, 0, 82, 1080};

TEST_F(WindowReservationManagerTest, WhatOnlyTheOldBandNeededMovedGoesBackAsTheBandMoves) {
    screens.setScreens({leftScreen, rightScreen});
    auto& maximised = addWindow(1, editorPid, {0, 0, 1920, 1080});
    maximised.info.maximized = true;
    maximised.restoredFrame = Rect{200, 200, 800, 600};
    addWindow(2, viewerPid, {1700, 300, 100, 400});
    ASSERT_TRUE(manager->start(leftInnerStrip, false));
    runLoop.advance(0.5);
    ASSERT_FALSE(windows.describe(1)->maximized);
    ASSERT_EQ(frameOf(2), (Rect{1700, 300, 100, 400}));

    // Onto the other monitor: the left one's maximised window is maximised again.
    manager->update(rightInnerStrip);
    runLoop.advance(0.5);
    EXPECT_EQ(frameOf(1), (Rect{0, 0, 1920, 1080}));
    EXPECT_TRUE(windows.describe(1)->maximized);
}

TEST_F(WindowReservationManagerTest, AnEdgeChangeAlongOneMonitorGivesBackWhatTheNewBandLeavesFree) {
    // From the top to the bottom: a window only the top band covered goes back, one the
    // bottom band covers too stays pushed.
    addWindow(3, editorPid, overStrip);
    addWindow(4, viewerPid, {900, 50, 300, 840});
    ASSERT_TRUE(manager->start(topStrip, false));
    runLoop.advance(0.5);
    ASSERT_EQ(frameOf(3), belowStrip);
    manager->update({0, 0, 1440, 82});
    runLoop.advance(0.5);
    EXPECT_EQ(frameOf(3), overStrip);
    EXPECT_EQ(frameOf(4), (Rect{900, 25, 300, 793}));
}

TEST_F(WindowReservationManagerTest, AWindowLeftOnAMonitorThatWentGoesBackWholeOntoOneThatIsThere) {
    screens.setScreens({leftScreen, rightScreen});
    addWindow(1, editorPid, {1900, 100, 1200, 700});
    ASSERT_TRUE(manager->start(rightInnerStrip, false));
    runLoop.advance(0.5);
    ASSERT_EQ(frameOf(1), (Rect{2002, 100, 1200, 700}));

    // The right monitor goes; the strip docks on the left one's left edge.
    screens.setScreens({leftScreen});
    manager->update({0, 0, 82, 1080});
    runLoop.advance(0.5);
    EXPECT_EQ(frameOf(1), (Rect{720, 100, 1200, 700}));

    // Both monitors again, the strip back on the right one; that one goes as the reservation
    // stops: the window it pushed goes back whole as well.
    screens.setScreens({leftScreen, rightScreen});
    manager->update(rightInnerStrip);
    addWindow(2, viewerPid, {1900, 100, 600, 400});
    runLoop.advance(0.5);
    ASSERT_EQ(frameOf(2), (Rect{2002, 100, 600, 400}));
    screens.setScreens({leftScreen});
    manager->stop();
    EXPECT_EQ(frameOf(2), (Rect{1320, 100, 600, 400}));
}

TEST_F(WindowReservationManagerTest, AWindowReachingIntoTheBandAcrossTheSeamIsMovedClear) {
    screens.setScreens({leftScreen, rightScreen});
    // Its centre on the right monitor, its frame 82 pixels into the strip at the left
    // monitor's inner edge.
    addWindow(1, editorPid, {1838, 300, 600, 400});
    ASSERT_TRUE(manager->start(leftInnerStrip, false));
    runLoop.advance(0.5);
    EXPECT_EQ(frameOf(1), (Rect{1920, 300, 600, 400}));
}

TEST_F(WindowReservationManagerTest, AFullscreenWindowIsNeverMovedNorGivenBack) {
    auto& window = addWindow(1, editorPid, {0, 0, 1440, 900});
    window.info.fullscreen = true;
    addWindow(2, viewerPid, overStrip);
    ASSERT_TRUE(manager->start(topStrip, false));
    runLoop.advance(0.5);
    inject(ForeignWindowEventKind::windowMoved, editorPid, 1);
    runLoop.advance(1);
    EXPECT_EQ(frameOf(1), (Rect{0, 0, 1440, 900}));
    ASSERT_EQ(frameOf(2), belowStrip);
    const auto writes = windows.writeCount();

    // The second window goes fullscreen after its push: the stop leaves it to the manager.
    windows.window(2).info.fullscreen = true;
    manager->stop();
    EXPECT_EQ(windows.writeCount(), writes);
    EXPECT_EQ(frameOf(2), belowStrip);
}

TEST_F(WindowReservationManagerTest, MovesSettleIntoOnePushAfterTheLastOne) {
    addWindow(1, editorPid, clearOfStrip);
    manager->start(topStrip, false);
    runLoop.advance(2);  // past the passes and the suppression of our own changes
    windows.moveWindow(1, overStrip);
    for (int move = 0; move < 10; ++move) {
        if (move > 0) {
            runLoop.advance(0.02);
        }
        inject(ForeignWindowEventKind::windowMoved, editorPid, 1);
    }
    runLoop.advance(0.3);
    EXPECT_EQ(frameOf(1), overStrip);
    runLoop.advance(0.03);
    EXPECT_EQ(frameOf(1), belowStrip);
    EXPECT_EQ(windows.writeCount(), 1u);

    // Our own move is reported back: no push follows within 1.25 s.
    windows.moveWindow(1, overStrip);
    inject(ForeignWindowEventKind::windowMoved, editorPid, 1);
    runLoop.advance(1);
    EXPECT_EQ(frameOf(1), overStrip);
}

TEST_F(WindowReservationManagerTest, AHeldButtonDefersPushesAndDropsPasses) {
    addWindow(1, editorPid, overStrip);
    windows.setMouseButtonPressed(true);
    manager->start(topStrip, false);
    runLoop.advance(1);
    EXPECT_EQ(frameOf(1), overStrip);  // both passes dropped

    inject(ForeignWindowEventKind::windowMoved, editorPid, 1);
    runLoop.advance(2);
    EXPECT_EQ(frameOf(1), overStrip);
    // Polls run every 0.12 s from the event: the one at 2.04 s finds the button released, and
    // the push follows 0.32 s later.
    windows.setMouseButtonPressed(false);
    runLoop.advance(0.35);
    EXPECT_EQ(frameOf(1), overStrip);
    runLoop.advance(0.02);
    EXPECT_EQ(frameOf(1), belowStrip);
}

TEST_F(WindowReservationManagerTest, NewWindowsAndPreviewsArePushedWithoutSettling) {
    manager->start(topStrip, false);
    runLoop.advance(1);
    addWindow(1, editorPid, overStrip);
    inject(ForeignWindowEventKind::windowCreated, editorPid, 1);
    EXPECT_EQ(frameOf(1), belowStrip);
    EXPECT_EQ(windows.watchCount(1), 1u);

    // A preview waits 0.24 s, also while a button is held, and is never watched.
    windows.setMouseButtonPressed(true);
    addWindow(2, viewerPid, {800, 50, 300, 300}).info.title = "Quick Look: Photo";
    inject(ForeignWindowEventKind::windowCreated, viewerPid, 2);
    runLoop.advance(0.23);
    EXPECT_EQ(frameOf(2), (Rect{800, 50, 300, 300}));
    runLoop.advance(0.01);
    EXPECT_EQ(frameOf(2), (Rect{800, 107, 300, 300}));
    EXPECT_EQ(windows.watchCount(2), 0u);
}

TEST_F(WindowReservationManagerTest, AFocusChangeWithoutAWindowPushesTheApplication) {
    manager->start(topStrip, false);
    runLoop.advance(1);
    addWindow(1, editorPid, overStrip);
    addWindow(2, editorPid, {800, 50, 300, 300});
    inject(ForeignWindowEventKind::focusedWindowChanged, editorPid);
    EXPECT_EQ(frameOf(1), belowStrip);
    EXPECT_EQ(frameOf(2), (Rect{800, 107, 300, 300}));
}

TEST_F(WindowReservationManagerTest, NothingTakesEffectAfterStop) {
    addWindow(1, editorPid, overStrip);
    windows.setMouseButtonPressed(true);
    manager->start(topStrip, false);
    inject(ForeignWindowEventKind::windowMoved, editorPid, 1);
    addWindow(2, viewerPid, overStrip).info.title = "quick look";
    inject(ForeignWindowEventKind::windowCreated, viewerPid, 2);
    windows.setMouseButtonPressed(false);
    inject(ForeignWindowEventKind::applicationActivated, editorPid);
    manager->stop();
    runLoop.advance(20);
    EXPECT_EQ(windows.writeCount(), 0u);
    EXPECT_EQ(runLoop.pendingTimerCount(), 0u);
}

TEST_F(WindowReservationManagerTest, TheRestoreAtStopIsCappedAndCountsWhatItLeft) {
    for (platform::ForeignWindowId id = 1; id <= 3; ++id) {
        addWindow(id, editorPid, overStrip);
    }
    manager->start(topStrip, false);
    runLoop.advance(0);
    // Every request now takes 0.4 s: the first window's restore takes 1.2 s of the 1.5.
    windows.setRequestLatency(0.4);
    const double before = clock.uptime();
    manager->stop();
    EXPECT_LT(clock.uptime() - before, 3.0);
    EXPECT_EQ(frameOf(1), overStrip);
    EXPECT_EQ(frameOf(3), belowStrip);
    const auto entries = log::recentEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_NE(entries.back().text.find("2 moved window(s) left in place"), std::string::npos);
}

TEST_F(WindowReservationManagerTest, DestroyingARunningManagerStopsIt) {
    addWindow(1, editorPid, overStrip);
    manager->start(topStrip, false);
    runLoop.advance(0);
    manager.reset();
    EXPECT_EQ(frameOf(1), overStrip);
    runLoop.advance(20);
    EXPECT_EQ(runLoop.pendingTimerCount(), 0u);
}

}  // namespace
}  // namespace lumora
