#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "platform/Clock.h"

namespace lumora::platform {

// Virtual time: advances only when told, or by the amount a caller sleeps. Safe to read and
// advance from several threads; a sleeping thread moves the shared time forward and returns.
class TestClock final : public Clock {
public:
    explicit TestClock(WallTime start = defaultStart());

    WallTime now() const override;
    double uptime() const override;
    void sleepFor(double seconds) override;

    void advance(double seconds);
    void setNow(WallTime wall);
    // Called after every sleep with the seconds slept; tests use it to record waits.
    void setSleepObserver(std::function<void(double)> observer);

    static WallTime defaultStart();

private:
    mutable std::mutex mutex_;
    WallTime wallStart_;
    double elapsed_ = 0;
    std::function<void(double)> sleepObserver_;
};

}  // namespace lumora::platform
