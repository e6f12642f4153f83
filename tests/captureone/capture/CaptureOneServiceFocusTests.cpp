/*
 * Drives focus moves, live view and the single focus setup through the service against simulated
 * Canon and Nikon cameras. A move ends as moved, failed or unconfirmed, and the error text of the
 * latest move is kept for a separate read. Setup changes the camera and returns a state that the
 * caller must hand back to restore it. The tests compare the outcome with the camera itself, so a
 * reply that claims success is not enough.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedCameraBridge.h"
#include "captureone/capture/CaptureOneFocus.h"

namespace lumora {
namespace {

using sim::SimulatedCamera;
using sim::SimulatedFault;
using sim::SimulatedLiveView;
using testing::SimulatedCameraBridge;

// Shared base of the focus tests. Without a camera name, their calls act on the Nikon.
class CaptureOneServiceFocusTest : public ::testing::Test {
protected:
    // The fatal assertion needs a void function. Placed here it can also serve the constructor of
    // the derived fixture, but it ends only this helper and not the calling test.
    void changeNikon(const std::function<void(SimulatedCamera&)>& change) {
        ASSERT_TRUE(bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID, change));
    }
    // Returns a copy, so each check has to call it again to see the effect of the latest script.
    SimulatedCamera nikon() const {
        return *bridge.captureOne.camera(SimulatedCameraBridge::nikonID);
    }

    // The bridge is declared ahead of the service it makes, and so outlives it.
    SimulatedCameraBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
};

TEST_F(CaptureOneServiceFocusTest, FocusMovesAndTheirFailures) {
    // With a maximum of 10, the first move of 6 fits, and the second would reach 12 and is
    // refused. The position in the error, 6, shows that the first one counted.
    changeNikon([](SimulatedCamera& camera) { camera.focusMaximum = 10; });
    EXPECT_EQ(service->focus().adjustFocus(6, std::nullopt, bridge.documentID),
              FocusMoveOutcome::moved);
    EXPECT_EQ(nikon().focusPosition, 6);
    EXPECT_FALSE(service->focus().lastWorkflowFocusError());
    EXPECT_DOUBLE_EQ(bridge.executor.runs().back().timeout, 8);

    EXPECT_EQ(service->focus().adjustFocus(6, std::nullopt, bridge.documentID),
              FocusMoveOutcome::failed);
    EXPECT_EQ(service->focus().lastWorkflowFocusError(),
              "ERROR:-50:The lens cannot move 6 steps from 6.");

    // Without a reply the lens may or may not have moved. That gets its own outcome, because
    // repeating the move as if it had failed could move the lens twice.
    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply}, "adjustFocus");
    const double start = bridge.clock.uptime();
    EXPECT_EQ(service->focus().adjustFocus(-2, std::nullopt, bridge.documentID),
              FocusMoveOutcome::unconfirmed);
    EXPECT_EQ(service->focus().lastWorkflowFocusError(),
              "Focus command timed out; movement is unconfirmed");
    // The full 8 s time-out set for the script passes before the service gives up.
    EXPECT_NEAR(bridge.clock.uptime() - start, 0.1 + 8, 1e-9);

    EXPECT_EQ(service->focus().adjustFocus(-2, std::string("Leica SL3"), bridge.documentID),
              FocusMoveOutcome::failed);
    // A camera that can't be selected fails the move and leaves no error text. The time-out
    // message of the move before must not linger.
    EXPECT_FALSE(service->focus().lastWorkflowFocusError());
    EXPECT_EQ(service->focus().adjustFocus(-2, std::nullopt, std::string("DOC-NONE")),
              FocusMoveOutcome::failed);
    // An unknown document produces no camera error, so the raw reply "false" is what gets kept.
    EXPECT_EQ(service->focus().lastWorkflowFocusError(), "false");
}

TEST_F(CaptureOneServiceFocusTest, AFocusMoveOfANamedCameraSelectsItFirst) {
    // The serial form picks the Canon although the Nikon is in use otherwise. Both positions are
    // checked, since a move on the wrong camera would also report success.
    EXPECT_EQ(service->focus().adjustFocus(3, std::string("serial:0120"), bridge.documentID),
              FocusMoveOutcome::moved);
    EXPECT_EQ(bridge.captureOne.camera(SimulatedCameraBridge::canonID)->focusPosition, 3);
    EXPECT_EQ(nikon().focusPosition, 0);
}

TEST_F(CaptureOneServiceFocusTest, LiveViewMustComeUpWithinThreeSeconds) {
    EXPECT_EQ(service->focus().liveViewStatus(std::nullopt), LiveViewStatus::closed);
    // Paused live view counts as up, so beginLiveView succeeds without reaching running.
    changeNikon(
        [](SimulatedCamera& camera) { camera.liveViewAfterBegin = SimulatedLiveView::paused; });
    EXPECT_TRUE(service->focus().beginLiveView(std::nullopt, bridge.documentID));
    EXPECT_EQ(service->focus().liveViewStatus(std::string(SimulatedCameraBridge::nikonID)),
              LiveViewStatus::paused);

    changeNikon([](SimulatedCamera& camera) {
        camera.liveView = SimulatedLiveView::closed;
        // Live view stays closed after the start command, which forces the wait to run to its end.
        camera.liveViewAfterBegin = SimulatedLiveView::closed;
    });
    const double start = bridge.clock.uptime();
    EXPECT_FALSE(service->focus().beginLiveView(std::nullopt, bridge.documentID));
    const double waited = bridge.clock.uptime() - start;
    EXPECT_GE(waited, 3.0);
    // The last look may begin just before the 3 s are over, so the wait can overrun, but by less
    // than 0.42 s.
    EXPECT_LT(waited, 3.0 + 0.12 + 0.2 + 0.1);

    bridge.captureOne.closeDocument(bridge.documentID);
    // With no document there is nothing to ask, which is reported as unknown and kept apart from
    // closed.
    EXPECT_EQ(service->focus().liveViewStatus(std::nullopt), LiveViewStatus::unknown);
    EXPECT_FALSE(service->focus().beginLiveView(std::nullopt, std::nullopt));
}

// Adds four focus attributes to the Nikon, of which just the first two can be switched to single
// focus. The base class is built first, so the bridge is ready when this constructor uses it.
class CaptureOneServiceFocusSetupTest : public CaptureOneServiceFocusTest {
protected:
    CaptureOneServiceFocusSetupTest() {
        changeNikon([](SimulatedCamera& camera) {
            // "Focus mode" is read-only, and "Live view Focus Mode" offers nothing but its present
            // value, so setup has to leave both alone.
            camera.attributes = {
                {.name = "Camera Information/AF mode",
                 .value = "AF-C",
                 .availableValues = {"AF-C", "AF-S", "MF"}},
                {.name = "AF Drive", .value = "On", .availableValues = {"On", "Off"}},
                {.name = "Focus mode",
                 .value = "Continuous",
                 .availableValues = {"AFS"},
                 .readOnly = true},
                {.name = "Live view Focus Mode", .value = "Wide", .availableValues = {"Wide"}},
            };
        });
    }
};

TEST_F(CaptureOneServiceFocusSetupTest, SingleShotFocusIsSetUpAndRestoredInReverseOrder) {
    const auto state =
        service->focus().prepareSingleFocusMode(std::nullopt, bridge.documentID, true);
    ASSERT_TRUE(state);
    // The state lists only what was changed, with the old values and in the order of the changes.
    // Restoring from it therefore can't touch an attribute that setup skipped.
    EXPECT_EQ(state->attributes, (std::vector<FocusControlAttribute>{
                                     {"Camera Information/AF mode", "AF-C"}, {"AF Drive", "On"}}));
    // Live view was closed before setup started it, so the restore has to end it again.
    EXPECT_TRUE(state->endLiveViewOnRestore);
    EXPECT_EQ(nikon().attribute("Camera Information/AF mode")->value, "AF-S");
    EXPECT_EQ(nikon().attribute("AF Drive")->value, "Off");
    EXPECT_EQ(nikon().attribute("Focus mode")->value, "Continuous");
    EXPECT_EQ(nikon().liveView, SimulatedLiveView::running);

    service->focus().restoreFocusAttributes(*state, std::nullopt, bridge.documentID);
    EXPECT_EQ(nikon().attribute("Camera Information/AF mode")->value, "AF-C");
    EXPECT_EQ(nikon().attribute("AF Drive")->value, "On");
    EXPECT_EQ(nikon().liveView, SimulatedLiveView::closed);
    const auto restore = bridge.captureOne.scriptsRun().back();
    // The camera's final values can't show the order of the writes, so it is read from the script
    // that ran last.
    EXPECT_EQ(restore.listArgument("attributeNames"),
              (std::vector<std::string>{"AF Drive", "Camera Information/AF mode"}));
}

TEST_F(CaptureOneServiceFocusSetupTest, ACameraAlreadyInSingleShotChangesNothing) {
    changeNikon([](SimulatedCamera& camera) {
        camera.attribute("Camera Information/AF mode")->value = "AF-S";
        camera.attribute("AF Drive")->value = "Off";
        camera.liveView = SimulatedLiveView::running;
    });
    const auto state =
        service->focus().prepareSingleFocusMode(std::nullopt, bridge.documentID, false);
    ASSERT_TRUE(state);
    // Nothing needed changing, so there is nothing to put back. Success with an empty list differs
    // from the empty optional below, which means that setup failed.
    EXPECT_TRUE(state->attributes.empty());
    EXPECT_FALSE(state->endLiveViewOnRestore);

    bridge.captureOne.closeDocument(bridge.documentID);
    EXPECT_FALSE(service->focus().prepareSingleFocusMode(std::nullopt, std::nullopt, true));
}

}  // namespace
}  // namespace lumora
