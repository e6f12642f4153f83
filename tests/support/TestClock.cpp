/*
 * Keeps time as a start instant plus elapsed seconds, guarded by one mutex. Wall time and uptime
 * both derive from the elapsed seconds, so they advance together.
 */
#include "support/TestClock.h"

namespace lumora::platform {

TestClock::TestClock(WallTime start) : wallStart_(start) {}

WallTime TestClock::defaultStart() {
    // 2026-01-02T03:04:05Z: a fixed, whole-second instant so stored dates are predictable.
    return WallTime{std::chrono::seconds{1767323045}};
}

WallTime TestClock::now() const {
    std::lock_guard lock(mutex_);
    return wallStart_ +
           std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(elapsed_));
}

double TestClock::uptime() const {
    std::lock_guard lock(mutex_);
    return 1000.0 + elapsed_;
}

void TestClock::sleepFor(double seconds) {
    std::function<void(double)> observer;
    {
        std::lock_guard lock(mutex_);
        // Zero or negative waits leave time alone, yet the observer is still told of them.
        if (seconds > 0) {
            elapsed_ += seconds;
        }
        observer = sleepObserver_;
    }
    // Called on a copy after the lock is released, so the observer may use the clock without
    // deadlocking.
    if (observer) {
        observer(seconds);
    }
}

void TestClock::advance(double seconds) {
    std::lock_guard lock(mutex_);
    if (seconds > 0) {
        elapsed_ += seconds;
    }
}

void TestClock::setNow(WallTime wall) {
    std::lock_guard lock(mutex_);
    // With 30 seconds elapsed, the start lands 30 seconds before wall, so now() returns wall and
    // uptime is unchanged.
    wallStart_ = wall - std::chrono::duration_cast<WallTime::duration>(
                            std::chrono::duration<double>(elapsed_));
}

void TestClock::setSleepObserver(std::function<void(double)> observer) {
    std::lock_guard lock(mutex_);
    sleepObserver_ = std::move(observer);
}

}  // namespace lumora::platform
