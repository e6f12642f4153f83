/*
 * Runs camera writes and lock passes through a CaptureOneService wired to a simulated bridge, then
 * checks the returned result, the simulated camera and the list of executed scripts against each
 * other. A plain write goes out as one script and is judged by reading the camera back, while a
 * lock pass reads and corrects inside a single script. The fixture's bridge holds the state that
 * the helpers and the service share, so faults, closed documents and changed values carry over
 * from one step of a test to the next. Tests that check several failures therefore take the
 * simulation apart in a fixed order.
 */
#include <gtest/gtest.h>

#include <thread>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedCameraBridge.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/runner/BridgeContext.h"

namespace lumora {
namespace {

using sim::SimulatedCamera;
using sim::SimulatedExposureProperty;
using sim::SimulatedFault;
using testing::SimulatedCameraBridge;

// These equal the values the simulated Nikon starts with, so a lock pass finds nothing to correct
// until a test moves one of them away.
const CameraControlRequest lockedValues{"200", "1/125", "5.6"};

class CaptureOneServiceCameraWritesTest : public ::testing::Test {
protected:
    // ASSERT_TRUE leaves just this helper, which is why it returns void. If the camera is not
    // found the test is marked failed, but its body goes on.
    void changeNikon(const std::function<void(SimulatedCamera&)>& change) {
        ASSERT_TRUE(bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID, change));
    }
    // Gives a copy of the camera as it stands at the call, so a test calls it again after each
    // step instead of keeping the result. The camera must exist, because the result is
    // dereferenced directly.
    SimulatedCamera nikon() const {
        return *bridge.captureOne.camera(SimulatedCameraBridge::nikonID);
    }
    // Fixes the document and a script time-out of 4.5 seconds. Passing the document id matters:
    // with it the read-back can use the document batch, without it the separate settings script
    // runs.
    CameraControlApplyResult apply(const CameraControlRequest& request,
                                   std::optional<std::string> camera = std::nullopt,
                                   int attempts = 4, double delay = 0.08) {
        return service->cameraWrites().applyCameraSettings(request, camera, bridge.documentID,
                                                           attempts, delay, 4.5);
    }
    // Flattens a lock pass to one string. "no failure" means that the pass itself succeeded; a
    // correction the camera refused is still a successful pass, so tests that care about it look
    // at the full result.
    std::string lockFailure(const CameraControlRequest& request,
                            std::optional<std::string> expectedCamera = std::nullopt) {
        const auto result = service->cameraWrites().readAndCorrectCameraSettings(
            request, bridge.documentID, expectedCamera);
        return result ? std::string("no failure") : result.error().description();
    }

    // Must stay declared before the service: members are initialised in this order, and the
    // service is made from the bridge. Destruction runs the other way round, so the service goes
    // first.
    SimulatedCameraBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
};

TEST_F(CaptureOneServiceCameraWritesTest, AWriteIsReadBackFromAFreshBatch) {
    // A batch read before the write must not answer the read-back.
    service->cameraReads().readCameraSettings(bridge.documentID,
                                              CameraSettingsReadMode::fastPolling);
    // Drops the run of the priming read, so that index 0 below is the write.
    bridge.executor.clear();

    const auto result = apply(CameraControlRequest{"400", "1/250", "8"});
    EXPECT_TRUE(result.isVerified());
    EXPECT_EQ(result.verifiedSettings, (CameraSettings{"400", "1/250", "8", "-"}));
    EXPECT_EQ(nikon().iso, "400");
    // Four attempts are allowed, but the first read-back already matches, so one write and one
    // read are all that run.
    ASSERT_EQ(bridge.executor.runs().size(), 2u);
    EXPECT_EQ(bridge.executor.runs()[0].templateName, "cameraSettingsWrite");
    EXPECT_DOUBLE_EQ(bridge.executor.runs()[0].timeout, 4.5);
    EXPECT_EQ(bridge.executor.runs()[1].templateName, "fastDocumentBatch");
}

TEST_F(CaptureOneServiceCameraWritesTest, AReadBackThatNeverMatchesUsesEveryAttempt) {
    // The write is accepted and the shutter still stays at 1/125, so nothing but the read-back can
    // reveal that the request had no effect.
    changeNikon([](SimulatedCamera& camera) { camera.revertsWrites = true; });
    std::vector<double> sleeps;
    bridge.clock.setSleepObserver([&](double seconds) { sleeps.push_back(seconds); });

    // Without a document id every read-back runs its own script.
    const auto result = service->cameraWrites().applyCameraSettings(
        CameraControlRequest{std::nullopt, "1/250"}, std::nullopt, std::nullopt, 4, 0.01, 4.5);
    EXPECT_EQ(result.failureReason, "Capture One readback did not match the requested settings");
    // ISO was not requested, so it is not compared. Shutter was requested as 1/250 and read as
    // 1/125, which makes it the single mismatch. The last reading is still handed back below.
    EXPECT_EQ(result.mismatchedFields,
              std::vector<CameraControlField>{CameraControlField::shutter});
    EXPECT_EQ(result.verifiedSettings, (CameraSettings{"200", "1/125", "5.6", "-"}));
    EXPECT_EQ(bridge.templatesRun(),
              (std::vector<std::string>{"cameraSettingsWrite", "cameraSettings", "cameraSettings",
                                        "cameraSettings", "cameraSettings"}));
    // Three waits of at least 0.02 s between the four reads, besides the runner's pauses.
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 0.02), 3);
}

TEST_F(CaptureOneServiceCameraWritesTest, AWriteThatCannotBeReadBackIsUnverified) {
    // All three scripts have to stay silent, or a reading would come from one of the others. The
    // open remaining count keeps the faults in force for the second attempt as well; a fault
    // without it is used up by one script.
    bridge.captureOne.injectFault(
        {.kind = SimulatedFault::Kind::noReply, .remaining = std::nullopt}, "fastDocumentBatch");
    bridge.captureOne.injectFault(
        {.kind = SimulatedFault::Kind::noReply, .remaining = std::nullopt}, "cameraSettings");
    bridge.captureOne.injectFault(
        {.kind = SimulatedFault::Kind::noReply, .remaining = std::nullopt}, "cameraAttributes");
    const auto result = apply(lockedValues, std::nullopt, 2);
    EXPECT_EQ(result.failureReason,
              "Capture One applied the request, but Lumora could not verify the new values");
    EXPECT_FALSE(result.verifiedSettings);
    // With no reading to compare, the result lists all requested fields as mismatched, not none.
    EXPECT_EQ(result.mismatchedFields, lockedValues.requestedFields());
}

TEST_F(CaptureOneServiceCameraWritesTest, WithoutAttemptsTheWriteIsNotReadBack) {
    const auto result = apply(lockedValues, std::nullopt, 0);
    // Comparing the whole result shows that the fields besides the request keep their defaults: no
    // settings, no mismatch and no failure reason. Skipping the read-back is thus neither a
    // success nor a failure.
    EXPECT_EQ(result, CameraControlApplyResult{.request = lockedValues});
    EXPECT_EQ(bridge.templatesRun(), std::vector<std::string>{"cameraSettingsWrite"});
}

TEST_F(CaptureOneServiceCameraWritesTest, ARequestWithNothingToSetOnlyReads) {
    // An aperture of "0" does not count as a value to set. With the other two fields unset, no
    // write script runs and the call comes down to one read without mismatches.
    const CameraControlRequest apertureZero{std::nullopt, std::nullopt, "0"};
    const auto result = apply(apertureZero);
    EXPECT_EQ(result.verifiedSettings, (CameraSettings{"200", "1/125", "5.6", "-"}));
    EXPECT_TRUE(result.mismatchedFields.empty());
    EXPECT_FALSE(result.failureReason);
    EXPECT_EQ(bridge.templatesRun(), std::vector<std::string>{"fastDocumentBatch"});
}

TEST_F(CaptureOneServiceCameraWritesTest, WriteFailuresAreReportedWithTheirMessages) {
    // Checks what the failures have in common before returning the message: no verified settings,
    // and all requested fields listed as mismatched. That holds even if the camera refused a
    // single one, as with the aperture below.
    const auto failure = [&](const CameraControlRequest& request,
                             std::optional<std::string> camera = std::nullopt) {
        const auto result = apply(request, camera);
        EXPECT_FALSE(result.verifiedSettings);
        EXPECT_EQ(result.mismatchedFields, request.requestedFields());
        return result.failureReason.value_or("none");
    };
    // The refusal stays on the camera for the later steps, which is harmless because they do not
    // ask for an aperture. The first request repeats the starting ISO and shutter, so the ISO
    // check further down still finds "200".
    changeNikon([](SimulatedCamera& camera) {
        camera.refusedProperties = {SimulatedExposureProperty::aperture};
    });
    EXPECT_EQ(failure(lockedValues), "Capture One failed to apply Aperture");
    // A value the camera does not offer is refused too.
    EXPECT_EQ(failure(CameraControlRequest{"12800"}), "Capture One failed to apply ISO");
    EXPECT_EQ(failure(CameraControlRequest{std::nullopt, "1/8000"}),
              "Capture One failed to apply Shutter");
    // Capture One's identifier holds "12", not "1200": the write must not land on that camera.
    EXPECT_EQ(failure(CameraControlRequest{"800"}, std::string("serial:1200")),
              "Capture One could not select the assigned camera");
    EXPECT_EQ(nikon().iso, "200");

    // This fault hits the next script and is then spent, so the following step starts without it.
    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::errorReply, .text = "-1708"});
    EXPECT_EQ(failure(CameraControlRequest{"800"}),
              "Capture One could not apply the requested settings");
    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply});
    EXPECT_EQ(failure(CameraControlRequest{"800"}), "Capture One did not respond");

    // From here each step removes more: the camera, then the document, then the application. The
    // order cannot be turned round, because with the application gone the two earlier messages
    // could not be reached.
    bridge.captureOne.withState(
        [](sim::SimulatedCaptureOneState& state) { state.documents.front().camera.reset(); });
    EXPECT_EQ(failure(CameraControlRequest{"800"}),
              "Capture One does not have an active camera selected");
    bridge.captureOne.closeDocument(bridge.documentID);
    EXPECT_EQ(failure(CameraControlRequest{"800"}), "Capture One has no open document");
    bridge.captureOne.quit();
    EXPECT_EQ(failure(CameraControlRequest{"800"}), "Capture One is not running");
}

TEST_F(CaptureOneServiceCameraWritesTest, TheAssignedCameraIsSelectedBeforeTheWrite) {
    // The Nikon is the active camera at the start. Checking both cameras afterwards proves that
    // the selection happened first: 100 arrived on the Canon and the Nikon kept its 200.
    const auto result = apply(CameraControlRequest{"100"}, std::string("serial:000120"));
    EXPECT_TRUE(result.isVerified()) << result.failureReason.value_or("");
    EXPECT_EQ(bridge.captureOne.camera(SimulatedCameraBridge::canonID)->iso, "100");
    EXPECT_EQ(nikon().iso, "200");
}

TEST_F(CaptureOneServiceCameraWritesTest, CollectingWritesAttemptEveryField) {
    changeNikon([](SimulatedCamera& camera) {
        camera.refusedProperties = {SimulatedExposureProperty::iso};
    });
    // The final true asks the script to go on after a refused field. ISO comes first and is
    // refused, yet shutter and aperture must still arrive. Running the script directly through the
    // context shows the raw reply, including its line break.
    const Script script = service->cameraWrites().cameraSettingsWriteScript(
        CameraControlRequest{"400", "1/250", "8"}, "com.captureone.captureone16", std::nullopt,
        bridge.documentID, true);
    EXPECT_EQ(service->context().runAppleScript(script, 4.5), "SET_FAILED:iso\n");
    EXPECT_EQ(nikon().shutter, "1/250");
    EXPECT_EQ(nikon().aperture, "8");
}

// The reply is matched with regard to case, so "set_failed:iso" gets the general message. A
// "SET_FAILED:" reply with an unknown or empty field name keeps the prefix's meaning but cannot
// name the field.
TEST(CaptureOneCameraWriteMessagesTests, RepliesTurnIntoMessages) {
    const std::pair<std::string, std::string> cases[] = {
        {"NO_DOCUMENT", "Capture One has no open document"},
        {"NO_CAMERA", "Capture One does not have an active camera selected"},
        {"SELECT_FAILED", "Capture One could not select the assigned camera"},
        {"SET_FAILED:iso", "Capture One failed to apply ISO"},
        {"SET_FAILED:shutter", "Capture One failed to apply Shutter"},
        {"SET_FAILED:aperture", "Capture One failed to apply Aperture"},
        {"SET_FAILED:lens", "Capture One failed to apply the requested value"},
        {"SET_FAILED:", "Capture One failed to apply the requested value"},
        {"ERROR", "Capture One could not apply the requested settings"},
        {"set_failed:iso", "Capture One could not apply the requested settings"},
    };
    for (const auto& [reply, message] : cases) {
        EXPECT_EQ(CaptureOneCameraWrites::cameraWriteFailureMessage(reply), message) << reply;
    }
}

TEST_F(CaptureOneServiceCameraWritesTest, TheLockSetsADriftedValueBackAndReadsItAgain) {
    // This read is here to be the first entry in the run list, so that the start of the lock
    // script can be measured against it.
    service->cameraReads().readCameraSettings(std::nullopt, CameraSettingsReadMode::fastPolling);
    changeNikon([](SimulatedCamera& camera) { camera.shutter = "1/60"; });
    // The expected serial has a leading zero and the camera's identifier holds "3012345". They
    // count as the same camera, so the correction goes ahead.
    const auto result = service->cameraWrites().readAndCorrectCameraSettings(
        lockedValues, bridge.documentID, std::string("serial:03012345"));
    ASSERT_TRUE(result) << result.error().description();
    EXPECT_TRUE(result->correctionSent);
    EXPECT_FALSE(result->correctionFailure);
    // The settings returned are those read after the correction: 1/125, not the drifted 1/60.
    EXPECT_EQ(result->observedSettings, (CameraSettings{"200", "1/125", "5.6", "-"}));
    EXPECT_EQ(result->camera.identifier, SimulatedCameraBridge::nikonID);
    EXPECT_TRUE(result->camera.isSelected);
    EXPECT_EQ(nikon().shutter, "1/125");

    // The Lock follows the previous script after the short pause, with its own time-out.
    const auto runs = bridge.executor.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].templateName, "cameraLockReadAndCorrect");
    EXPECT_DOUBLE_EQ(runs[1].timeout, 0.95);
    EXPECT_NEAR(runs[1].startedAt - runs[0].startedAt, 0.015, 1e-9);

    // The camera now matches the lock, so a second pass must not write again. Without an expected
    // camera the identity check does not apply.
    const auto steady = service->cameraWrites().readAndCorrectCameraSettings(
        lockedValues, bridge.documentID, std::nullopt);
    ASSERT_TRUE(steady);
    EXPECT_FALSE(steady->correctionSent);
}

TEST_F(CaptureOneServiceCameraWritesTest, ALockedPresetOfAnotherCameraIsNotApplied) {
    // The drift makes a wrong write visible: if the identity check let the pass through, ISO would
    // go from 800 to 200.
    changeNikon([](SimulatedCamera& camera) { camera.iso = "800"; });
    EXPECT_EQ(lockFailure(lockedValues, std::string("serial:0120")),
              "The saved preset belongs to a different camera");
    // A complete identifier of another camera is refused just like a bare serial that does not
    // match.
    EXPECT_EQ(lockFailure(lockedValues, std::string(SimulatedCameraBridge::canonID)),
              "The saved preset belongs to a different camera");
    EXPECT_EQ(nikon().iso, "800");
    // A UUID cannot be checked against Capture One's identifier.
    EXPECT_EQ(lockFailure(lockedValues, std::string("uuid:6F9619FF-8B86")), "no failure");
    EXPECT_EQ(nikon().iso, "200");
}

TEST_F(CaptureOneServiceCameraWritesTest, ACameraNameHoldingTheSeparatorCannotPoseAsValues) {
    changeNikon([](SimulatedCamera& camera) {
        // The name carries the separator followed by plausible settings. If the reply were split
        // without regard to the name, ISO would come out as 3200 instead of the real 800.
        camera.name = "NIKON||3200||1/8000||22";
        camera.iso = "800";
    });
    const auto result = service->cameraWrites().readAndCorrectCameraSettings(
        CameraControlRequest{}, std::nullopt, std::nullopt);
    ASSERT_TRUE(result) << result.error().description();
    EXPECT_EQ(result->observedSettings, (CameraSettings{"800", "1/125", "5.6", "-"}));
    // The same name must not upset the identity check either, so an expected serial of another
    // camera is still refused.
    EXPECT_EQ(lockFailure(lockedValues, std::string("serial:0120")),
              "The saved preset belongs to a different camera");
}

TEST_F(CaptureOneServiceCameraWritesTest, TheLockRefusesACameraWhoseSerialOnlyHoldsTheExpectedOne) {
    changeNikon([](SimulatedCamera& camera) { camera.iso = "800"; });
    // The Nikon's identifier holds "3012345": "12" is a part of it, not its serial.
    EXPECT_EQ(lockFailure(lockedValues, std::string("serial:0012")),
              "The saved preset belongs to a different camera");
    EXPECT_EQ(nikon().iso, "800");
    // The complete serial matches, so the pass corrects ISO back to 200. Together with the refusal
    // above this shows that whole numbers are compared, not parts of them.
    EXPECT_EQ(lockFailure(lockedValues, std::string("serial:3012345")), "no failure");
    EXPECT_EQ(nikon().iso, "200");
}

TEST_F(CaptureOneServiceCameraWritesTest, ARefusedCorrectionIsReportedBesideTheOthers) {
    changeNikon([](SimulatedCamera& camera) {
        camera.iso = "800";
        camera.shutter = "1/60";
        camera.refusedProperties = {SimulatedExposureProperty::iso};
    });
    const auto result = service->cameraWrites().readAndCorrectCameraSettings(
        lockedValues, bridge.documentID, std::nullopt);
    ASSERT_TRUE(result);
    // One refused field is enough to make this false, although the shutter was corrected in the
    // same pass. The refusal is reported in correctionFailure while the pass itself succeeds, and
    // the settings show the mix: ISO still 800, shutter back at 1/125.
    EXPECT_FALSE(result->correctionSent);
    EXPECT_EQ(result->correctionFailure, "Capture One failed to apply ISO");
    EXPECT_EQ(result->observedSettings, (CameraSettings{"800", "1/125", "5.6", "-"}));
}

TEST_F(CaptureOneServiceCameraWritesTest, AnEmptyRequestMakesThePlainLockRead) {
    // 800 differs from the usual locked value, so it would be overwritten if an empty request fell
    // back to anything but reading.
    changeNikon([](SimulatedCamera& camera) { camera.iso = "800"; });
    const auto result = service->cameraWrites().readAndCorrectCameraSettings(
        CameraControlRequest{}, std::nullopt, std::nullopt);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->correctionSent);
    EXPECT_EQ(result->observedSettings.iso, "800");
}

TEST_F(CaptureOneServiceCameraWritesTest, LockReadFailures) {
    // Spent by the first pass. The later steps build on each other, from a camera without values
    // to no camera, no document and no application, and each state would hide the ones before it.
    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply});
    EXPECT_EQ(lockFailure(lockedValues), "Capture One did not respond");
    changeNikon([](SimulatedCamera& camera) {
        camera.iso = "";
        camera.shutter = "";
        camera.aperture = "";
    });
    EXPECT_EQ(lockFailure(lockedValues), "Capture One did not expose live camera settings");
    bridge.captureOne.withState(
        [](sim::SimulatedCaptureOneState& state) { state.documents.front().camera.reset(); });
    EXPECT_EQ(lockFailure(lockedValues), "No camera connected");
    bridge.captureOne.closeDocument(bridge.documentID);
    EXPECT_EQ(lockFailure(lockedValues), "No Capture One document is open");
    bridge.captureOne.quit();
    EXPECT_EQ(lockFailure(lockedValues), "Capture One is not running");
}

TEST_F(CaptureOneServiceCameraWritesTest, ACameraThatStopsAnsweringHoldsNoCallerPastItsTimeOut) {
    // The service is replaced before the threads start, because all three reach it through the
    // same fixture member.
    service = bridge.makeService(nullptr);
    bridge.captureOne.stopCameraAnswers();
    const double start = bridge.clock.uptime();
    // Sized up front so that each thread writes its own element; the vector is never resized while
    // they run, and no lock is needed.
    std::vector<std::string> failures(3);
    std::thread lock([&] { failures[0] = lockFailure(lockedValues); });
    std::thread write(
        [&] { failures[1] = apply(CameraControlRequest{"800"}).failureReason.value_or("none"); });
    std::thread read([&] {
        failures[2] = service->cameraReads().readCameraSettings(std::nullopt,
                                                                CameraSettingsReadMode::standard)
                          ? "read"
                          : "nothing read";
    });
    // All three joins must come before the failures and the run list are read.
    lock.join();
    write.join();
    read.join();
    EXPECT_EQ(failures, (std::vector<std::string>{"Capture One did not respond",
                                                  "Capture One did not respond", "nothing read"}));
    // Every script waited for its own time-out and the pause before it, one after the other.
    double budget = 0;
    // Adds up what the queued scripts may take in turn. The lock's 0.95 and the write's 4.5
    // seconds, for example, allow 1.05 + 4.6 = 5.65 before the reads are added. The time is taken
    // from the bridge's clock, and 1e-9 absorbs rounding.
    for (const auto& run : bridge.executor.runs()) {
        budget += run.timeout + 0.1;
    }
    EXPECT_LE(bridge.clock.uptime() - start, budget + 1e-9);

    bridge.captureOne.resumeCameraAnswers();
    // A pass after the camera answers again shows that the time-outs left nothing blocked.
    EXPECT_EQ(lockFailure(lockedValues), "no failure");
}

}  // namespace
}  // namespace lumora
