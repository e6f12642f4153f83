/*
 * Sleeps on the base clock first, so exports falling due during the wait are delivered afterwards.
 */
#include "sim/export/SimulatedRenderingClock.h"

#include "sim/SimulatedCaptureOne.h"

namespace lumora::sim {

void SimulatedRenderingClock::sleepFor(double seconds) {
    base_.sleepFor(seconds);
    if (auto* captureOne = captureOne_.load()) {
        captureOne->deliverDueExports();
    }
}

}  // namespace lumora::sim
