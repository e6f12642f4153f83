/*
 * Checks a run loop driven by a virtual clock, where time moves only through advance or sleepFor,
 * so exact firing instants can be asserted without real waiting. Timers run inside advance, with
 * the clock set to the instant each was due, while posted work waits for runUntilIdle. Each test
 * builds its own clock and loop and measures from the clock's starting uptime.
 */
#include <gtest/gtest.h>

#include "support/ManualRunLoop.h"

namespace lumora::platform {
namespace {

TEST(ManualRunLoop, TimersFireAtTheirVirtualInstantsInDueOrder) {
    TestClock clock;
    ManualRunLoop loop(clock);
    std::vector<std::pair<std::string, double>> fired;
    const double start = clock.uptime();
    // The handle is kept for the cancel below; the one-shot timer's handle is dropped at once, and
    // that timer must still fire.
    auto fast = loop.schedule(0.1, 0.005, true,
                              [&] { fired.emplace_back("fast", clock.uptime() - start); });
    loop.schedule(0.25, 0, false, [&] { fired.emplace_back("once", clock.uptime() - start); });

    loop.advance(0.3);

    // Due instants are 0.1, 0.2, 0.25 and 0.3, so a timer due exactly where the advance ends still
    // fires.
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[0].first, "fast");
    EXPECT_NEAR(fired[0].second, 0.1, 1e-9);
    EXPECT_NEAR(fired[1].second, 0.2, 1e-9);
    EXPECT_EQ(fired[2].first, "once");
    EXPECT_NEAR(fired[2].second, 0.25, 1e-9);
    EXPECT_NEAR(fired[3].second, 0.3, 1e-9);
    EXPECT_NEAR(clock.uptime() - start, 0.3, 1e-9);

    fast.cancel();
    loop.advance(1);
    EXPECT_EQ(fired.size(), 4u);
    EXPECT_EQ(loop.pendingTimerCount(), 0u);
}

TEST(ManualRunLoop, PostedWorkRunsOnlyWhenDrainedAndMayPostMore) {
    TestClock clock;
    ManualRunLoop loop(clock);
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        loop.post([&] { order.push_back(3); });
    });
    loop.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(ManualRunLoop, TimerScheduledFromATimerStartsFromItsFiringInstant) {
    TestClock clock;
    ManualRunLoop loop(clock);
    const double start = clock.uptime();
    double secondFiredAt = 0;
    loop.schedule(0.5, 0, false, [&] {
        // Runs at 0.5, so the inner timer is due at 1.0. Counted from the end of the advance it
        // would be due at 2.5 and secondFiredAt would stay 0.
        loop.schedule(0.5, 0, false, [&] { secondFiredAt = clock.uptime() - start; });
    });
    loop.advance(2);
    EXPECT_NEAR(secondFiredAt, 1.0, 1e-9);
}

TEST(TestClock, SleepingAdvancesVirtualTimeAndWallTime) {
    TestClock clock;
    const auto wall = clock.now();
    const double uptime = clock.uptime();
    clock.sleepFor(1.5);
    EXPECT_NEAR(clock.uptime() - uptime, 1.5, 1e-9);
    EXPECT_EQ(clock.now() - wall, std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace lumora::platform
