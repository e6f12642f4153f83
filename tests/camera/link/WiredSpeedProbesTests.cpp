/*
 * These tests check when a camera's USB speed is probed and what becomes of the result. A due
 * probe is queued on the background executor, reads the source there and hands its result to the
 * main loop, where the label is stored and announced. The interval and the in-flight mark are kept
 * per camera identifier. Tests drive both queues by hand, so they can stop between start and
 * finish.
 */
#include <gtest/gtest.h>

#include "camera/link/WiredSpeedProbes.h"
#include "support/FakeUsbLinkSpeedSource.h"
#include "support/ManualRunLoop.h"
#include "support/QueuedExecutor.h"
#include "support/TestClock.h"

namespace lumora {
namespace {

using nlohmann::json;

const CameraDescriptor canonBody{.identifier = "serial:AB1234", .modelName = "Canon EOS R5"};
const CameraDescriptor nikon{.identifier = "serial:3001234", .modelName = "Nikon Z 8"};

// Builds a tree with a single device that has no product name, so a camera can match it only by
// serial. The speed is a long long because 5000000000 does not fit in 32 bits.
json deviceAt(const std::string& serial, long long bitsPerSecond) {
    return json::array({{{"USB Serial Number", serial}, {"UsbLinkSpeed", bitsPerSecond}}});
}

class WiredSpeedProbesTest : public ::testing::Test {
protected:
    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    platform::QueuedExecutor background;
    platform::FakeUsbLinkSpeedSource source;
    WiredSpeedProbes probes{source, background, runLoop, clock};

    // Lets the background probe run and its result land on the main loop.
    void finishProbes() {
        // Background work goes first, since it is what puts the result on the run loop.
        background.runAll();
        runLoop.runUntilIdle();
    }
};

TEST_F(WiredSpeedProbesTest, ProbesAtOnceThenAtMostEveryThirtySecondsPerCamera) {
    source.setTrees({deviceAt("AB1234", 480'000'000)});
    probes.startWiredSpeedProbeIfDue(canonBody);
    EXPECT_TRUE(probes.isProbeInFlight(canonBody.identifier));
    finishProbes();
    EXPECT_EQ(probes.cameraWiredSpeedLabelByID(),
              (std::map<std::string, std::string>{{canonBody.identifier, "480 Mbps Link"}}));

    clock.advance(29.9);
    probes.startWiredSpeedProbeIfDue(canonBody);
    // Another camera has its own interval.
    probes.startWiredSpeedProbeIfDue(nikon);
    finishProbes();
    // One read for the Canon at the start and one for the Nikon now; the Canon's second request at
    // 29.9 s was skipped. At 30 s exactly it is due again, which makes three.
    EXPECT_EQ(source.readCount(), 2);

    clock.advance(0.1);
    probes.startWiredSpeedProbeIfDue(canonBody);
    finishProbes();
    EXPECT_EQ(source.readCount(), 3);
}

TEST_F(WiredSpeedProbesTest, ProbeThatFindsNothingKeepsTheLabelAndStillWaits) {
    source.setTrees({deviceAt("AB1234", 5'000'000'000)});
    probes.startWiredSpeedProbeIfDue(canonBody);
    finishProbes();
    const auto published = probes.changes().changeCount();

    source.setTrees({json::array()});
    clock.advance(30);
    probes.startWiredSpeedProbeIfDue(canonBody);
    finishProbes();
    EXPECT_EQ(probes.cameraWiredSpeedLabelByID().at(canonBody.identifier), "5 Gbps Link");
    // An empty result is not announced either, as nothing shown has changed.
    EXPECT_EQ(probes.changes().changeCount(), published);

    // Only 10 s have passed since the probe that found nothing. It restarted the interval like a
    // successful one, so no task is queued.
    clock.advance(10);
    probes.startWiredSpeedProbeIfDue(canonBody);
    EXPECT_EQ(background.pendingCount(), 0u);
}

TEST_F(WiredSpeedProbesTest, RunningProbeIsNeverDoubled) {
    probes.startWiredSpeedProbeIfDue(canonBody);
    // Past the 30 s interval, so only the in-flight mark can hold back a second probe.
    clock.advance(45);
    probes.startWiredSpeedProbeIfDue(canonBody);
    EXPECT_EQ(background.pendingCount(), 1u);
    finishProbes();
    EXPECT_FALSE(probes.isProbeInFlight(canonBody.identifier));
    // The interval runs from the start of a probe, not its end: the first one started 45 s ago, so
    // a new one is due although it has only just finished.
    probes.startWiredSpeedProbeIfDue(canonBody);
    EXPECT_EQ(background.pendingCount(), 1u);
}

TEST(WiredSpeedProbesLifetimeTest, ResultOfAProbeOutlivingItsOwnerIsDropped) {
    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    platform::QueuedExecutor background;
    platform::FakeUsbLinkSpeedSource source;
    source.setTrees({deviceAt("AB1234", 480'000'000)});
    {
        // The inner scope destroys the probes while their task is still queued. The source and
        // both queues are declared outside and outlive it.
        WiredSpeedProbes probes{source, background, runLoop, clock};
        probes.startWiredSpeedProbeIfDue(canonBody);
    }
    EXPECT_EQ(background.runAll(), 1u);
    runLoop.runUntilIdle();
    // The read did take place, so the task ran in full, and its result then had to be dropped
    // without touching the destroyed owner.
    EXPECT_EQ(source.readCount(), 1);
}

}  // namespace
}  // namespace lumora
