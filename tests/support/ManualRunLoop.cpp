/*
 * Keeps a queue of posted work and a list of timers, and runs both on whichever thread drains the
 * loop or advances the clock. Time is read from and moved on the shared TestClock, so a test
 * decides when a timer falls due. One mutex guards both containers and is released before a
 * callback runs, so callbacks can post, schedule or query the loop.
 */
#include "support/ManualRunLoop.h"

#include <algorithm>

namespace lumora::platform {

ManualRunLoop::ManualRunLoop(TestClock& clock)
    : clock_(clock), mainThread_(std::this_thread::get_id()) {}

void ManualRunLoop::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

TimerHandle ManualRunLoop::schedule(double interval, double /*tolerance*/, bool repeats,
                                    std::function<void()> fire) {
    auto state = std::make_shared<TimerHandle::State>();
    std::lock_guard lock(mutex_);
    // A negative interval falls due at once, while the interval is stored as given for
    // activeTimerIntervals(). The sequence number breaks ties, so timers due at the same instant
    // fire in the order they were scheduled.
    timers_.push_back(Timer{clock_.uptime() + std::max(interval, 0.0), interval, repeats,
                            std::move(fire), state, nextSequence_++});
    return TimerHandle(state);
}

bool ManualRunLoop::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

bool ManualRunLoop::runNextPosted() {
    std::function<void()> work;
    {
        std::lock_guard lock(mutex_);
        if (posted_.empty()) {
            return false;
        }
        work = std::move(posted_.front());
        posted_.pop_front();
    }
    work();
    return true;
}

void ManualRunLoop::runUntilIdle() {
    while (runNextPosted()) {
    }
}

void ManualRunLoop::pruneCancelled() const {
    // The caller must hold mutex_. Cancelling only sets a flag in the state shared with the
    // handle, so the entry stays in the list until this sweep.
    std::erase_if(timers_, [](const Timer& timer) { return timer.state->cancelled; });
}

void ManualRunLoop::advance(double seconds) {
    runUntilIdle();
    const double target = clock_.uptime() + std::max(seconds, 0.0);
    while (true) {
        Timer next;
        {
            std::lock_guard lock(mutex_);
            pruneCancelled();
            auto due = std::min_element(timers_.begin(), timers_.end(), [](auto& a, auto& b) {
                return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
            });
            // The small slack lets a timer fire when rounding in summed steps leaves the target
            // just short of its due time.
            if (due == timers_.end() || due->due > target + 1e-9) {
                break;
            }
            next = *due;
            if (due->repeats) {
                // Counted from the previous due time, so the cadence does not drift: an interval
                // of 0.5 scheduled at 0 fires at 0.5, 1.0, 1.5. The floor makes a zero interval
                // still move forward, without which this loop would never end.
                due->due += std::max(due->interval, 1e-6);
            } else {
                timers_.erase(due);
            }
        }
        if (next.due > clock_.uptime()) {
            clock_.advance(next.due - clock_.uptime());
        }
        // Checked on the shared state, since the local copy was taken before the lock was
        // released.
        if (!next.state->cancelled) {
            if (!next.repeats) {
                next.state->cancelled = true;
            }
            next.fire();
        }
        runUntilIdle();
    }
    if (target > clock_.uptime()) {
        clock_.advance(target - clock_.uptime());
    }
    runUntilIdle();
}

bool ManualRunLoop::advanceUntil(const std::function<bool()>& done, double limitSeconds,
                                 double step) {
    runUntilIdle();
    double spent = 0;
    while (!done() && spent < limitSeconds) {
        advance(step);
        // Whole steps are counted, so the limit can be overrun: a limit of 0.025 with a step of
        // 0.01 advances three times, to 0.03.
        spent += step;
    }
    return done();
}

std::size_t ManualRunLoop::pendingTimerCount() const {
    std::lock_guard lock(mutex_);
    pruneCancelled();
    return timers_.size();
}

std::vector<double> ManualRunLoop::activeTimerIntervals() const {
    std::lock_guard lock(mutex_);
    pruneCancelled();
    std::vector<double> intervals;
    for (const auto& timer : timers_) {
        intervals.push_back(timer.interval);
    }
    return intervals;
}

}  // namespace lumora::platform
