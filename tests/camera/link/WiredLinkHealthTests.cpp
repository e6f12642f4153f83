/*
 * These tests check the health record of a wired camera, built from its recent link samples, drop
 * counts and labels. Recording a sample stores a quality for the slot status, removes old samples
 * and may start a speed probe on the background executor. The probe's result arrives through the
 * run loop and then replaces the speed guessed from the camera's name. Time moves only through the
 * test clock, and queued work runs only when a test asks, so each step can be checked alone.
 */
#include <gtest/gtest.h>

#include "camera/link/WiredLinkHealth.h"
#include "support/FakeUsbLinkSpeedSource.h"
#include "support/ManualRunLoop.h"
#include "support/QueuedExecutor.h"
#include "support/TestClock.h"

namespace lumora {
namespace {

using nlohmann::json;

const CameraDescriptor canon{
    .identifier = "serial:AB1234", .modelName = "Canon EOS R5", .displayName = "Canon EOS R5"};
// The address in the display name is all that marks this body as networked; its model name equals
// that of the wired one.
const CameraDescriptor networkCanon{.identifier = "name:Canon EOS R5",
                                    .modelName = "Canon EOS R5",
                                    .displayName = "Canon EOS R5 192.168.0.20"};

class WiredLinkHealthTest : public ::testing::Test {
protected:
    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    platform::QueuedExecutor background;
    platform::FakeUsbLinkSpeedSource source;
    // Declared last, so it is built after the clock, loop, executor and source it is given and
    // destroyed before them.
    WiredLinkHealth health{source, background, runLoop, clock};

    // Reads the stored samples directly, oldest first. A camera without an entry gives an empty
    // list, not an error.
    std::vector<double> qualities(const CameraDescriptor& camera) const {
        std::vector<double> values;
        const auto& stored = health.cameraWiredSamplesByID();
        if (const auto samples = stored.find(camera.identifier); samples != stored.end()) {
            for (const auto& sample : samples->second) {
                values.push_back(sample.quality);
            }
        }
        return values;
    }

    // The value() call throws when there is no record, so this helper suits wired cameras only.
    // The network camera test calls connectionHealth itself for that reason.
    CameraConnectionHealth healthOf(const CameraDescriptor& camera,
                                    const std::map<std::string, int>& drops = {},
                                    const std::optional<CameraAssignment>& assignment = {}) {
        return health
            .connectionHealth(camera, CameraConnectionTetherState::tethered, assignment, drops)
            .value();
    }
};

TEST(WiredLinkHealthTables, QualityAndTetherStateBySlotStatus) {
    // An empty slot and a disconnected camera look the same in both tables. Standby counts as
    // connecting, with a quality between the other two.
    const std::vector<std::tuple<CameraSlotStatus, double, CameraConnectionTetherState>> cases = {
        {CameraSlotStatus::active, 0.92, CameraConnectionTetherState::tethered},
        {CameraSlotStatus::standby, 0.56, CameraConnectionTetherState::connecting},
        {CameraSlotStatus::none, 0, CameraConnectionTetherState::disconnected},
        {CameraSlotStatus::disconnected, 0, CameraConnectionTetherState::disconnected},
    };
    for (const auto& [status, quality, tether] : cases) {
        EXPECT_EQ(wiredLinkQuality(status), quality);
        EXPECT_EQ(tetherState(status), tether);
    }
}

TEST_F(WiredLinkHealthTest, EachTickSamplesTheStatusQualityAndProbesWhenDue) {
    health.recordWiredLinkSample(canon, CameraSlotStatus::active);
    clock.advance(0.22);
    health.recordWiredLinkSample(canon, CameraSlotStatus::standby);
    clock.advance(0.22);
    health.recordWiredLinkSample(canon, CameraSlotStatus::disconnected);
    EXPECT_EQ(qualities(canon), (std::vector<double>{0.92, 0.56, 0}));
    EXPECT_EQ(healthOf(canon).linkSamples, qualities(canon));
    // Three ticks leave one task waiting: the first probe has not run yet, and only 0.44 s have
    // passed, so the later ticks start no other.
    EXPECT_EQ(background.pendingCount(), 1u);
}

TEST_F(WiredLinkHealthTest, NetworkCameraGetsNoSamplesNoProbeAndNoRecord) {
    health.recordWiredLinkSample(networkCanon, CameraSlotStatus::active);
    EXPECT_TRUE(health.cameraWiredSamplesByID().empty());
    EXPECT_EQ(background.pendingCount(), 0u);
    // Even with a tethered state passed in, a networked camera has no wired health record.
    EXPECT_EQ(health.connectionHealth(networkCanon, CameraConnectionTetherState::tethered,
                                      std::nullopt, {}),
              std::nullopt);
}

TEST_F(WiredLinkHealthTest, SamplesAreKeptOneHundredEightySecondsInclusive) {
    health.recordWiredLinkSample(canon, CameraSlotStatus::active);
    clock.advance(0.1);
    health.recordWiredLinkSample(canon, CameraSlotStatus::standby);
    clock.advance(179.9);
    // The first is exactly 180 s old and stays.
    health.recordWiredLinkSample(canon, CameraSlotStatus::none);
    EXPECT_EQ(qualities(canon), (std::vector<double>{0.92, 0.56, 0}));
    clock.advance(0.1);
    // Now the first is 180.1 s old and leaves in the same step.
    health.recordWiredLinkSample(canon, CameraSlotStatus::active);
    // The second sample was taken at 0.1 s, so at 180.1 s it is exactly 180 s old and stays by the
    // same inclusive rule.
    EXPECT_EQ(qualities(canon), (std::vector<double>{0.56, 0, 0.92}));
    // Without new samples the list stays as stored.
    clock.advance(600);
    EXPECT_EQ(healthOf(canon).linkSamples, (std::vector<double>{0.56, 0, 0.92}));
}

TEST_F(WiredLinkHealthTest, ASampleIsAnnouncedOnlyWhenTheNewestShownSamplesChange) {
    // Gives the number of announcements that one sample causes. The clock moves first, so no two
    // samples share a time.
    const auto announcedBy = [&](CameraSlotStatus status) {
        const auto before = health.changes().changeCount();
        clock.advance(0.1);
        health.recordWiredLinkSample(canon, status);
        return health.changes().changeCount() - before;
    };
    // Until the shown samples are all there, each one adds a bar.
    for (std::size_t sample = 0; sample < WiredLinkHealth::shownSampleCount; ++sample) {
        ASSERT_EQ(announcedBy(CameraSlotStatus::active), 1u) << sample;
    }
    // A steady link then looks the same at every tick.
    EXPECT_EQ(announcedBy(CameraSlotStatus::active), 0u);
    // The stored list still grows by one here, but the newest shown qualities are all 0.92 before
    // and after, so there is nothing to redraw.
    EXPECT_EQ(announcedBy(CameraSlotStatus::active), 0u);
    // A different quality moves the bars, and so does each same one after it until it has
    // left the shown ones.
    EXPECT_EQ(announcedBy(CameraSlotStatus::standby), 1u);
    // This sample equals the one before it, yet the 0.56 values now fill two places instead of
    // one, so the shown row differs.
    EXPECT_EQ(announcedBy(CameraSlotStatus::standby), 1u);
    // After a long pause the old samples leave, and the list is shorter than before.
    clock.advance(WiredLinkHealth::sampleWindow);
    // The pause is the full window and the helper adds 0.1 s, which makes even the newest old
    // sample 180.1 s old. Only the new one is left.
    EXPECT_EQ(announcedBy(CameraSlotStatus::standby), 1u);
    EXPECT_EQ(qualities(canon), (std::vector<double>{0.56}));
}

TEST_F(WiredLinkHealthTest, DropsCountedUnderSeveralKeysCountOnce) {
    // The assignment knows the camera by another identifier than the descriptor does, so one body
    // can have drops counted under two keys.
    const CameraAssignment assignment{.slot = 1,
                                      .cameraID = "name:Canon EOS R5",
                                      .modelName = "Canon EOS R5",
                                      .displayName = "Canon EOS R5"};
    const std::map<std::string, int> drops{{"serial:ab1234", 2}, {"name:canon eos r5", 5}};
    // The keys of the drop map are lower case, so identifiers must be lowered before the lookup.
    // Both entries are found here and the result is 5, not the sum 7. Without the assignment only
    // the serial entry with 2 is reached.
    EXPECT_EQ(healthOf(canon, drops, assignment).dropCount, 5);
    EXPECT_EQ(healthOf(canon, drops).dropCount, 2);
    EXPECT_EQ(healthOf(canon, {}, assignment).dropCount, 0);
}

TEST_F(WiredLinkHealthTest, DetailLabelIsTheProbedSpeedElseTheNameGuessElseUsbLink) {
    auto usb3Canon = canon;
    usb3Canon.identifier = "serial:AB1234__USB3";
    // No probe has run yet, so these labels come from the names alone. The plain Canon mentions no
    // speed and gets the general label, while the USB3 ending gives the other its guess.
    EXPECT_EQ(healthOf(canon).connectionDetailLabel, "USB Link");
    EXPECT_EQ(healthOf(usb3Canon).connectionDetailLabel, "5 Gbps Link");
    EXPECT_EQ(healthOf(canon).wiredLabel, "Cable OK");
    EXPECT_EQ(healthOf(usb3Canon).wiredLabel, "USB 3");

    // This entry has no product name, so the match must come from the serial, and the __USB3
    // ending of the identifier must not prevent it. Its speed contradicts the guess on purpose, to
    // show which one wins.
    source.setTrees(
        {json::array({{{"USB Serial Number", "AB1234"}, {"UsbLinkSpeed", 480'000'000}}})});
    health.recordWiredLinkSample(usb3Canon, CameraSlotStatus::active);
    // Counted after the sample, so that a later increase can come only from the probe's result.
    const auto published = health.changes().changeCount();
    // The order matters: the background task has to run before its result is waiting on the main
    // loop.
    background.runAll();
    runLoop.runUntilIdle();
    EXPECT_GT(health.changes().changeCount(), published);
    EXPECT_EQ(healthOf(usb3Canon).connectionDetailLabel, "480 Mbps Link");
    EXPECT_EQ(healthOf(usb3Canon).tetherState, CameraConnectionTetherState::tethered);
}

}  // namespace
}  // namespace lumora
