/*
 * Drives the workflow camera against a simulated Capture One and checks both its answers and what
 * the simulator holds afterwards. A test prepares the camera for a document and body, changes the
 * simulator's state or injects a fault, then shoots, writes exposure, renames or moves focus. The
 * bridge owns the simulator, the capture folder and the clock, and the service, diagnostics and
 * camera are all built on it. Waiting is measured on that clock, and the recorded diagnostics show
 * which steps ran and in what order.
 */
#include <gtest/gtest.h>

#include "capture/CaptureOneWorkflowCamera.h"
#include "capture/CaptureWorkflowService.h"
#include "captureone/SimulatedCameraBridge.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using sim::SimulatedCamera;
using sim::SimulatedCaptureFault;
using sim::SimulatedFault;
using testing::SimulatedCameraBridge;

// Gives each test a fresh simulator whose naming state makes the first file Shoot_0012.CR3.
class CaptureOneWorkflowCameraTest : public ::testing::Test {
protected:
    CaptureOneWorkflowCameraTest() {
        withCaptures([](sim::SimulatedCaptureState& captures) {
            captures.naming = {.format = "[Capture Name]_[Capture Counter]",
                               .name = "Shoot",
                               .counter = 12,
                               .increment = 1};
        });
    }

    // Changes the capture state of the bridge's own document inside withState. The document is
    // dereferenced unchecked, so the bridge's document must still exist in the simulator when this
    // is called.
    void withCaptures(const std::function<void(sim::SimulatedCaptureState&)>& change) {
        bridge.captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            change(state.document(bridge.documentID)->captureState);
        });
    }
    // Returns a copy of the body's state at this moment; call it again after a write to see the
    // new values.
    SimulatedCamera nikon() const {
        return *bridge.captureOne.camera(SimulatedCameraBridge::nikonID);
    }
    // Builds the path without touching the disk, so it also serves for files that must not exist
    // yet. The name has to include the extension.
    fs::path captureFile(const std::string& name) const {
        return bridge.folder / "Shoot/Capture" / name;
    }
    bool prepare() {
        return camera.prepare(bridge.documentID, std::string(SimulatedCameraBridge::nikonID));
    }
    // Both callbacks look at the fixture, so a test can set the cancelled flag before the call and
    // read the progress count after it. The wait is in seconds of the simulated clock; an empty
    // result means that no file was confirmed.
    std::optional<std::string> shoot(double wait = 20) {
        return camera.captureAndConfirm([this] { return cancelled; }, [this] { ++progressCalls; },
                                        wait);
    }
    std::vector<std::string> phases() const {
        std::vector<std::string> found;
        for (const auto& event : diagnostics.events()) {
            found.push_back(event.phase);
        }
        return found;
    }

    // Members are initialized in this order, and each later one is built from the earlier ones:
    // the service from the bridge, the diagnostics from its clock, the camera from all three.
    // Moving the bridge down would hand out parts that do not exist yet.
    SimulatedCameraBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
    CaptureWorkflowDiagnostics diagnostics{std::nullopt, bridge.clock};
    CaptureOneWorkflowCamera camera{*service, diagnostics, bridge.clock};
    bool cancelled = false;
    int progressCalls = 0;
};

TEST_F(CaptureOneWorkflowCameraTest, ShotsAreConfirmedAndFollowedThroughTheirRenaming) {
    ASSERT_TRUE(prepare());
    EXPECT_EQ(camera.readLiveSettings()->iso, "200");
    EXPECT_EQ(camera.availableExposureValues(ExposureBracketDriver::iso),
              (std::vector<std::string>{"64", "100", "200", "400", "800"}));
    EXPECT_EQ(camera.availableExposureValues(ExposureBracketDriver::shutter),
              (std::vector<std::string>{"1/60", "1/125", "1/250", "1/500"}));
    EXPECT_EQ(camera.captureNameFormat(), "[Capture Name]_[Capture Counter]");
    // No counter is known before the first shot. Afterwards it is 13, one increment past the 0012
    // in the file name, because it already stands at the next capture.
    EXPECT_EQ(camera.lastCaptureNaming(), (CaptureNamingData{std::nullopt, 1, "Shoot"}));

    const auto first = shoot();
    EXPECT_EQ(first, captureFile("Shoot_0012.CR3").string());
    EXPECT_GE(progressCalls, 2) << "before the trigger and at each poll";
    EXPECT_EQ(camera.lastCaptureNaming(), (CaptureNamingData{13, 1, "Shoot"}));
    EXPECT_TRUE(camera.renameAndTag(*first, std::string("Shoot_Look_0012"), 3));
    EXPECT_TRUE(fs::exists(captureFile("Shoot_Look_0012.CR3")));

    // The renamed file is the new baseline: it is not taken for the next capture.
    EXPECT_EQ(shoot(), captureFile("Shoot_0013.CR3").string());
    // The settings, value lists and naming read above leave no events; just the two captures and
    // the rename are recorded.
    EXPECT_EQ(phases(), (std::vector<std::string>{"capture and file confirmation", "rename and tag",
                                                  "capture and file confirmation"}));
    // An ASSERT inside the lambda leaves the lambda alone, not the test. That is enough here,
    // because it guards the dereference that follows it.
    bridge.captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
        const auto* image = state.document(bridge.documentID)
                                ->captureState.imageAtPath(captureFile("Shoot_Look_0012.CR3"));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->variants.front().colorTag, 3);
    });
}

// Exposure writes report plain success or failure, so a refusal and a missing reply look the same
// to the caller. The simulated body is read back to prove that a successful write arrived.
TEST_F(CaptureOneWorkflowCameraTest, WritesAnswerOkOrFail) {
    ASSERT_TRUE(prepare());
    EXPECT_TRUE(camera.writeExposure({.iso = "400"}));
    EXPECT_EQ(nikon().iso, "400");
    EXPECT_TRUE(camera.restoreExposure("1/250", ExposureBracketDriver::shutter));
    EXPECT_EQ(nikon().shutter, "1/250");
    // Two successful calls, a write and a restore, leave a single event.
    EXPECT_EQ(phases(), (std::vector<std::string>{"exposure write"}));
    EXPECT_TRUE(camera.writeExposure({})) << "nothing to write runs no script";

    bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID, [](SimulatedCamera& body) {
        body.refusedProperties.insert(sim::SimulatedExposureProperty::iso);
    });
    EXPECT_FALSE(camera.writeExposure({.iso = "800"})) << "SET_FAILED is not OK";
    // The fault is tied to the name of the write script, so other scripts still get their replies.
    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply}, "cameraSettingsWrite");
    EXPECT_FALSE(camera.writeExposure({.shutter = "1/60"}));
}

TEST_F(CaptureOneWorkflowCameraTest, CaptureFaults) {
    // The fault is a function and not a value because it must run after prepare, on the state of
    // that round. The seconds are the least time the shot may take; the loop allows 1.5 more.
    struct Case {
        std::string name;
        std::function<void()> fault;
        bool confirmed;
        double seconds;
    };
    // An unanswered trigger does not fail the shot: the file is still looked for and confirmed
    // after 8.15 to 9.65 seconds. A latency of 3 is inside the wait, one of 30 is not. The
    // unconfirmed cases must use the full 20 seconds that shoot passes by default, neither giving
    // up early nor running on.
    const std::vector<Case> cases = {
        {"an unanswered capture whose file arrives",
         [&] {
             withCaptures([](auto& captures) {
                 captures.captureFaults = {SimulatedCaptureFault::unanswered};
             });
         },
         true, 8 + 0.1 + 0.05},
        {"a file that arrives late but within the wait",
         [&] { withCaptures([](auto& captures) { captures.captureLatency = 3; }); }, true, 3},
        {"a file that arrives after the wait",
         [&] { withCaptures([](auto& captures) { captures.captureLatency = 30; }); }, false, 20},
        {"a file that never arrives",
         [&] {
             withCaptures([](auto& captures) {
                 captures.captureFaults = {SimulatedCaptureFault::fileNeverArrives};
             });
         },
         false, 20},
        {"a capture that stays the baseline",
         [&] {
             withCaptures([](auto& captures) {
                 captures.captureFaults = {SimulatedCaptureFault::staysBaseline};
             });
         },
         false, 20},
    };
    for (const auto& [name, fault, confirmed, seconds] : cases) {
        ASSERT_TRUE(prepare());
        fault();
        const double start = bridge.clock.uptime();
        const auto path = shoot();
        EXPECT_EQ(path.has_value(), confirmed) << name;
        EXPECT_GE(bridge.clock.uptime() - start, seconds) << name;
        EXPECT_LT(bridge.clock.uptime() - start, seconds + 1.5) << name;
        // Latency and faults stay in the simulator until changed, so without this reset one case
        // would leak into the next. The file with latency 30 is still due 10 seconds after its
        // wait ends, which the clock step below covers.
        withCaptures([](auto& captures) {
            captures.captureLatency = 0;
            captures.captureFaults.clear();
        });
        // Whatever was left pending registers before the next case.
        bridge.clock.advance(60);
    }
}

// A refused trigger is repeated once and then given up, so a camera that keeps refusing cannot
// hold the workflow in a loop.
TEST_F(CaptureOneWorkflowCameraTest, ARefusedCaptureIsTriggeredOnceMore) {
    ASSERT_TRUE(prepare());
    withCaptures([](auto& captures) { captures.refusesCapture = true; });
    // Drops the scripts that prepare ran, so that the count below belongs to this shot alone.
    bridge.captureOne.clearScriptsRun();
    EXPECT_FALSE(shoot());
    const auto names = bridge.captureOne.templateNamesRun();
    EXPECT_EQ(std::count(names.begin(), names.end(), "capture"), 2);

    cancelled = true;
    bridge.captureOne.clearScriptsRun();
    EXPECT_FALSE(shoot());
    EXPECT_TRUE(bridge.captureOne.templateNamesRun().empty()) << "a stop before the trigger";
}

// A refused rename or tag makes renameAndTag fail but leaves the file in place under its old name.
// It also used up its number, so the next shot is 0013.
TEST_F(CaptureOneWorkflowCameraTest, RefusedRenamesAndTagsDropTheFollowedCapture) {
    ASSERT_TRUE(prepare());
    withCaptures([](auto& captures) { captures.newCapturesRefuseRename = true; });
    const auto refused = shoot();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(camera.renameAndTag(*refused, std::string("New"), std::nullopt));
    EXPECT_TRUE(fs::exists(*refused));
    // The next baseline is read afresh from Capture One: the refused file is not taken again.
    EXPECT_EQ(shoot(), captureFile("Shoot_0013.CR3").string());

    // The rename refusal is switched off again so that the color tag is the one thing left to
    // fail.
    withCaptures([](auto& captures) {
        captures.newCapturesRefuseRename = false;
        captures.newCapturesRefuseColorTag = true;
    });
    const auto untaggable = shoot();
    ASSERT_TRUE(untaggable);
    // An empty name means no rename, so this call fails on the tag alone; with both left out there
    // is nothing to do and it succeeds.
    EXPECT_FALSE(camera.renameAndTag(*untaggable, std::nullopt, 5));
    EXPECT_TRUE(camera.renameAndTag(*untaggable, std::nullopt, std::nullopt))
        << "without a tag the variant is never touched";
}

// A move has three outcomes. A missing reply is kept apart from a refusal because the lens may
// have moved all the same, and the caller must not assume its position.
TEST_F(CaptureOneWorkflowCameraTest, FocusMovesRecordCaptureOnesAnswer) {
    ASSERT_TRUE(prepare());
    // With the limit at 3, the first move ends at 2 and the second would reach 4, so it is
    // refused.
    bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID,
                                 [](SimulatedCamera& body) { body.focusMaximum = 3; });
    EXPECT_EQ(camera.moveFocus(2), FocusMoveOutcome::moved);
    EXPECT_EQ(camera.moveFocus(2), FocusMoveOutcome::failed);
    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply}, "adjustFocus");
    EXPECT_EQ(camera.moveFocus(-1), FocusMoveOutcome::unconfirmed);
    // Each move records one event, and one that is not confirmed adds a "result" event with the
    // reason. That puts the two reasons at indexes 2 and 4.
    EXPECT_EQ(phases(), (std::vector<std::string>{"focus move", "focus move", "result",
                                                  "focus move", "result"}));
    EXPECT_EQ(diagnostics.events()[2].detail, "ERROR:-50:The lens cannot move 2 steps from 2.");
    EXPECT_EQ(diagnostics.events()[4].detail, "Focus command timed out; movement is unconfirmed");
    EXPECT_TRUE(camera.beginLiveView());
}

// Runs the whole bracket through the workflow service, to show that stopping still restores the
// exposure and reports what was taken.
TEST_F(CaptureOneWorkflowCameraTest, AStopAfterShotTwoPutsTheBaseIsoBack) {
    CaptureWorkflowService workflow(camera, diagnostics, bridge.clock);
    // The hook runs inside the second capture, so the request arrives while that shot is in
    // progress and not between two shots.
    bridge.captureOne.setAfterCaptureHook([&](std::int64_t taken) {
        if (taken == 2) {
            workflow.setCancellationRequested(true);
        }
    });
    ExposureBracketOptions options;
    options.shotCount = 3;
    options.useAffixNaming = true;
    options.namingTemplate = "[EV BRKT]";
    options.colorTag = 2;
    const auto outcome =
        workflow.runExposureBracket(std::string(SimulatedCameraBridge::nikonID), options,
                                    bridge.documentID, [](const CaptureWorkflowProgress&) {});
    ASSERT_FALSE(outcome);
    // The message counts confirmed captures: shot two is included although it was not renamed.
    EXPECT_EQ(description(outcome.error()),
              "Exposure bracket stopped after 2 of 3 captures. Capture mode cancelled.");
    EXPECT_EQ(nikon().iso, "200");
    // The template's text went in before the counter, turning Shoot_0012 into Shoot_EV_BRKT_0012,
    // so shot one was finished before the stop.
    EXPECT_TRUE(fs::exists(captureFile("Shoot_EV_BRKT_0012.CR3")));
    EXPECT_TRUE(fs::exists(captureFile("Shoot_0013.CR3")))
        << "the shot the stop came in is confirmed but not renamed";
}

}  // namespace
}  // namespace lumora
