#pragma once

#include <chrono>

namespace lumora::platform {

using WallTime = std::chrono::system_clock::time_point;

// Wall time for stored dates and monotonic uptime for deadlines and pacing. Blocking waits
// of background work go through sleepFor so that tests can run them on virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual WallTime now() const = 0;
    // Monotonic seconds since an arbitrary origin.
    virtual double uptime() const = 0;
    virtual void sleepFor(double seconds) = 0;
};

class SystemClock final : public Clock {
public:
    WallTime now() const override;
    double uptime() const override;
    void sleepFor(double seconds) override;
};

}  // namespace lumora::platform
