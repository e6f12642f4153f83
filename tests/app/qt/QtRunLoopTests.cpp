/*
 * Runs QtRunLoop on Qt's real event loop and real time, and checks how QtScreens converts
 * coordinates. Nothing posted or scheduled runs until events are processed, so the tests pump them
 * through spinUntil() and look at their counters afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <memory>
#include <thread>

#include "platform/qt/QtRunLoop.h"
#include "platform/qt/QtScreens.h"

namespace lumora::platform {
namespace {

// Returns when the condition holds or the time is up, without saying which, so callers check the
// outcome themselves. A condition that is always false makes it a plain wait that keeps handling
// events.
void spinUntil(const std::function<bool()>& done, int milliseconds = 2000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

TEST(QtRunLoopTest, PostedWorkRunsOnTheMainThreadInOrder) {
    QtRunLoop loop;
    std::vector<int> order;
    // The main thread posts first, so the order does not depend on when the worker starts.
    loop.post([&] { order.push_back(1); });
    // Records -2 if the work ran off the main thread. The join makes sure it has been posted
    // before the events are pumped.
    std::thread worker([&] { loop.post([&] { order.push_back(loop.isMainThread() ? 2 : -2); }); });
    worker.join();
    spinUntil([&] { return order.size() == 2; });
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[1], 2);
}

TEST(QtRunLoopTest, TimersFireAndStopWhenCancelled) {
    QtRunLoop loop;
    int once = 0;
    int repeated = 0;
    loop.schedule(0.01, 0, false, [&] { ++once; });
    auto repeating = loop.schedule(0.01, 0, true, [&] { ++repeated; });
    spinUntil([&] { return repeated >= 3; });
    repeating.cancel();
    // The 80 ms that follow leave room for several more firings, so an unchanged count shows that
    // the cancel took hold.
    const int afterCancel = repeated;
    spinUntil([] { return false; }, 80);
    EXPECT_EQ(once, 1);
    EXPECT_LE(repeated, afterCancel);
    EXPECT_FALSE(repeating.isActive());

    int cancelledBeforeFiring = 0;
    auto handle = loop.schedule(0.01, 0, false, [&] { ++cancelledBeforeFiring; });
    handle.cancel();
    spinUntil([] { return false; }, 60);
    EXPECT_EQ(cancelledBeforeFiring, 0);
}

TEST(QtRunLoopTest, ACancelledTimerLetsGoOfWhatItHoldsBeforeItsIntervalPasses) {
    QtRunLoop loop;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    // The pointer is moved into the callback, which is then its only owner. The weak pointer can
    // expire only if cancelling destroys the callback, long before 3600 is up.
    auto handle = loop.schedule(3600, 0, true, [held = std::move(held)] { ++*held; });
    handle.cancel();
    spinUntil([&] { return watch.expired(); });
    EXPECT_TRUE(watch.expired());
}

TEST(QtScreensTest, ConvertsBetweenTopDownAndOurCoordinates) {
    QtScreens screens;
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    const Rect strip =
        screens.fromWindowSystem(QRect(primary.x(), primary.y(), primary.width(), 82));
    // Qt measures y downwards from the top, Rect upwards from the bottom of the primary screen. On
    // a screen 600 high, a strip of 82 at the top gets y = 600 - 82 = 518.
    EXPECT_EQ(strip, (Rect{0, static_cast<double>(primary.height() - 82),
                           static_cast<double>(primary.width()), 82}));
    EXPECT_EQ(screens.toWindowSystem(strip), QRect(primary.x(), primary.y(), primary.width(), 82));
    const auto all = screens.screens();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().number, screens.mainScreen()->number);
    EXPECT_EQ(all.front().frame, (Rect{0, 0, static_cast<double>(primary.width()),
                                       static_cast<double>(primary.height())}));
}

}  // namespace
}  // namespace lumora::platform
