#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

const CameraSettings onBase{.iso = "200", .shutter = "1/125", .aperture = "5.6"};

enum class Shoot { unlocked, locked, twoSessionsLocked };

// A strip polling connected cameras whose values stay put: once the first reads have settled,
// a tick finds nothing new, so the views subscribed to the strip have nothing to redraw.
class QuietPollingTest : public ConnectedWorkspaceFixture,
                         public ::testing::WithParamInterface<Shoot> {};

TEST_P(QuietPollingTest, TicksThatFindNothingNewPublishNothing) {
    const auto shoot = GetParam();
    auto& model =
        shoot == Shoot::twoSessionsLocked ? openTwoSessionsWithTwoBodies() : openConnected();
    if (shoot != Shoot::unlocked) {
        saveForSet(model, model.sets().selectedSetSlot(), onBase);
        model.lock().setLockEnabled(true);
    }
    // The folder scan has its own cadence and shows itself running; only the ticks are watched.
    model.folders().setFolderRefreshCadence(FolderRefreshCadence::manual);
    model.polling().startPolling();
    // Long enough for the link samples to fill what the views show and for the camera list
    // and lens to have been read again.
    runLoop.advance(30);
    ASSERT_EQ(model.camera().currentCameraStatus(), CameraSlotStatus::active);
    ASSERT_EQ(model.camera().state().liveSettings.iso, "200");
    const auto reads = captureOne.templateNamesRun().size();

    const double interval = *model.polling().automaticPollInterval();
    const auto before = model.changes().changeCount();
    runLoop.advance(interval * 50);

    EXPECT_EQ(model.changes().changeCount() - before, 0u);
    EXPECT_GE(captureOne.templateNamesRun().size(), reads + 50) << "the camera was read all along";
}

INSTANTIATE_TEST_SUITE_P(Shoots, QuietPollingTest,
                         ::testing::Values(Shoot::unlocked, Shoot::locked,
                                           Shoot::twoSessionsLocked),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Shoot::unlocked:
                                     return "Unlocked";
                                 case Shoot::locked:
                                     return "Locked";
                                 case Shoot::twoSessionsLocked:
                                     return "TwoSessionsLocked";
                             }
                             return "";
                         });

}  // namespace
}  // namespace lumora::testing
