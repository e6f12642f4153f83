#pragma once

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/RunLoop.h"
#include "support/TestClock.h"

namespace lumora::platform {

// A run loop on virtual time for tests: nothing runs until the test drains it or advances
// the clock, and timers fire in due order at their exact virtual instants (tolerance ignored).
class ManualRunLoop final : public RunLoop {
public:
    explicit ManualRunLoop(TestClock& clock);

    void post(std::function<void()> work) override;
    TimerHandle schedule(double interval, double tolerance, bool repeats,
                         std::function<void()> fire) override;
    bool isMainThread() const override;

    // Runs posted work (including work posted while running) until none is left.
    void runUntilIdle();
    // Moves the clock forward by seconds, firing every timer that falls due on the way, each
    // at its own instant, and draining posted work after each.
    void advance(double seconds);
    // Advances in steps until the predicate holds or the limit passes; returns the predicate.
    bool advanceUntil(const std::function<bool()>& done, double limitSeconds, double step = 0.01);
    std::size_t pendingTimerCount() const;
    // Timers still scheduled, with their intervals, for tests that check cadence.
    std::vector<double> activeTimerIntervals() const;

private:
    struct Timer {
        double due;
        double interval;
        bool repeats;
        std::function<void()> fire;
        std::shared_ptr<TimerHandle::State> state;
        unsigned long sequence;
    };

    bool runNextPosted();
    void pruneCancelled() const;

    TestClock& clock_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
    mutable std::vector<Timer> timers_;
    unsigned long nextSequence_ = 0;
};

}  // namespace lumora::platform
