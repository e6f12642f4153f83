#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

const CameraSettings onBase{.iso = "200", .shutter = "1/125", .aperture = "5.6"};

// A strip polling a connected camera whose values stay put: once the first reads have settled,
// a tick finds nothing new, so the views subscribed to the strip have nothing to redraw.
class QuietPollingTest : public ConnectedWorkspaceFixture,
                         public ::testing::WithParamInterface<bool> {
protected:
    std::uint64_t changesOver(DockViewModel& model, double seconds) {
        const auto before = model.changes().changeCount();
        runLoop.advance(seconds);
        return model.changes().changeCount() - before;
    }
};

TEST_P(QuietPollingTest, TicksThatFindNothingNewPublishNothing) {
    const bool locked = GetParam();
    auto& model = openConnected();
    if (locked) {
        saveForSet(model, model.sets().selectedSetSlot(), onBase);
        model.lock().setLockEnabled(true);
    }
    model.polling().startPolling();
    // Long enough for the link samples to fill what the views show and for the camera list
    // and lens to have been read again once.
    runLoop.advance(30);
    ASSERT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::active);
    ASSERT_EQ(model.camera().state().liveSettings.iso, "200");

    const double interval = *model.polling().automaticPollInterval();
    const auto ticks = 50;
    EXPECT_EQ(changesOver(model, interval * ticks), 0u);
}

INSTANTIATE_TEST_SUITE_P(LockOffAndOn, QuietPollingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Locked" : "Unlocked"; });

}  // namespace
}  // namespace lumora::testing
