#pragma once

#include <atomic>

#include "platform/Clock.h"

namespace lumora::sim {

class SimulatedCaptureOne;

// The clock of a run against the simulated Capture One, which renders its exports while Lumora
// waits for their files: every wait, once over, lets it write the files whose time has come.
// Tests drive the same from their clock's sleep observer.
class SimulatedRenderingClock final : public platform::Clock {
public:
    explicit SimulatedRenderingClock(platform::Clock& base) : base_(base) {}

    // Set once, before any wait; none: waits render nothing.
    void renderExportsOf(SimulatedCaptureOne* captureOne) { captureOne_ = captureOne; }

    platform::WallTime now() const override { return base_.now(); }
    double uptime() const override { return base_.uptime(); }
    void sleepFor(double seconds) override;

private:
    platform::Clock& base_;
    std::atomic<SimulatedCaptureOne*> captureOne_ = nullptr;
};

}  // namespace lumora::sim
