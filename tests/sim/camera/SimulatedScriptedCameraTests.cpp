/*
 * Runs the real camera service against simulated bodies that lag, revert, refuse or misreport, and
 * checks what the service makes of it. Each test sets a behaviour on the body through changeBody,
 * then reads or writes through the service, whose scripts the simulated application answers. Reads
 * come in two kinds, a fast poll and a full script run, and some tests depend on their difference.
 * Delays follow the bridge's clock or the number of script runs, so extra reads or clock steps in
 * a test can change its outcome.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "captureone/SimulatedCameraBridge.h"
#include "captureone/camera/CaptureOneCameraAttributes.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/capture/CaptureOneCaptures.h"
#include "platform/AtomicFile.h"

namespace lumora {
namespace {

using testing::SimulatedCameraBridge;
using Mode = CameraSettingsReadMode;
using Property = sim::SimulatedExposureProperty;

// The simulated bodies misbehaving the way real ones do, seen through the bridge's calls.
class SimulatedScriptedCameraTest : public ::testing::Test {
protected:
    void changeBody(const std::function<void(sim::SimulatedCamera&)>& change) {
        bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID, change);
    }
    // A plain read of the Lock's read-and-correct script: one script run, past every cache.
    std::string scriptedISO() {
        // value() throws when the script gives no result, which fails the test at once.
        return service->cameraWrites()
            .readAndCorrectCameraSettings({}, bridge.documentID, std::nullopt)
            .value()
            .observedSettings.iso;
    }
    // Each call moves the clock on by 0.2 seconds, which counts towards any timed behaviour of the
    // body.
    std::string fastISO() {
        // Past the fast document snapshot's reuse.
        bridge.clock.advance(0.2);
        return service->cameraReads().readCameraSettings(bridge.documentID, Mode::fastPolling)->iso;
    }
    // With no read-backs the result does not tell whether the body took the value: a slow body
    // still showing the old one gives no failure reason.
    CameraControlApplyResult write(const CameraControlRequest& request, int readBacks = 0) {
        return service->cameraWrites().applyCameraSettings(request, std::nullopt, bridge.documentID,
                                                           readBacks, 0.2, 4.5);
    }

    // Declared before the service that is made from it, so it is also destroyed after it.
    SimulatedCameraBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
};

TEST_F(SimulatedScriptedCameraTest, DialsTurnWhenTheClockPassesThem) {
    const double start = bridge.clock.uptime();
    // The turns carry absolute clock times and are listed out of order on purpose. At 0.6 seconds
    // only the turn due at 0.5 has happened, giving "400"; at 1.1 the one due at 1.0 has too,
    // giving "800".
    changeBody([&](sim::SimulatedCamera& body) {
        body.scheduledDialTurns = {{start + 1.0, Property::iso, "800"},
                                   {start + 0.5, Property::iso, "400"}};
    });
    EXPECT_EQ(scriptedISO(), "200");
    bridge.clock.advance(0.6);
    EXPECT_EQ(scriptedISO(), "400");
    bridge.clock.advance(0.5);
    EXPECT_EQ(scriptedISO(), "800");
}

TEST_F(SimulatedScriptedCameraTest, SlowBodyShowsAWriteOnlyAfterItsReads) {
    // Counted in script runs, not seconds: two reads still show "200" and the third shows "400".
    changeBody([](sim::SimulatedCamera& body) { body.runsBeforeWriteTakes = 2; });
    EXPECT_TRUE(write({.iso = "400"}).failureReason == std::nullopt);
    EXPECT_EQ(scriptedISO(), "200");
    EXPECT_EQ(scriptedISO(), "200");
    EXPECT_EQ(scriptedISO(), "400");

    // Read-backs that give up before the body settles report the mismatch.
    const auto impatient = write({.iso = "800"}, 2);
    // Two read-backs fall within the two runs that still show the old value. The four allowed
    // below reach a run that shows the new one.
    EXPECT_EQ(impatient.failureReason, "Capture One readback did not match the requested settings");
    const auto patient = write({.iso = "100"}, 4);
    EXPECT_TRUE(patient.isVerified()) << patient.failureReason.value_or("");
}

TEST_F(SimulatedScriptedCameraTest, HeldShutterManualLensAndRefusedFieldAnswerAsBodiesDo) {
    changeBody([](sim::SimulatedCamera& body) { body.revertsWrites = true; });
    // The values the body has before the write. The held body reads back the same ones, and that
    // leads to the advice to release the shutter.
    const CameraSettings before{.iso = "200", .shutter = "1/125", .aperture = "5.6"};
    const auto held = write({.iso = "400", .shutter = "1/250"}, 2);
    EXPECT_EQ(held.applyFailureMessage(before),
              "Camera settings not applied. Release the shutter and try again.");

    changeBody([](sim::SimulatedCamera& body) {
        body.revertsWrites = false;
        body.aperture = "0";
        body.refusedProperties = {Property::shutter};
    });
    const auto watched = service->cameraWrites().readAndCorrectCameraSettings(
        {.shutter = "1/250", .aperture = "8"}, bridge.documentID, std::nullopt);
    ASSERT_TRUE(watched);
    EXPECT_FALSE(watched->correctionSent);
    // Only the shutter is named, although aperture 8 was requested too and the body still reads
    // "0": an aperture of "0", as with a manual lens, is not reported as a failed correction.
    EXPECT_EQ(watched->correctionFailure, "Capture One failed to apply Shutter");
    EXPECT_EQ(watched->observedSettings.aperture, "0");
}

TEST_F(SimulatedScriptedCameraTest, FastReadsReportISO100WhileAShutterChangeSettles) {
    changeBody([](sim::SimulatedCamera& body) { body.fastISOGlitchAfterShutterChange = 0.3; });
    EXPECT_EQ(fastISO(), "200");
    ASSERT_TRUE(write({.shutter = "1/250"}).failureReason == std::nullopt);
    // The false "100" lasts 0.3 seconds after the shutter change. This read comes 0.2 seconds
    // after it and is fooled; the last one comes at 0.4 and is right again.
    EXPECT_EQ(fastISO(), "100");
    // A full read is not fooled.
    EXPECT_EQ(scriptedISO(), "200");
    EXPECT_EQ(fastISO(), "200");
}

TEST_F(SimulatedScriptedCameraTest, CapturesCarryTheirExposureAndRunTheCaptureDoneScript) {
    const auto storageRoot = bridge.folder / "Lumora";
    std::filesystem::create_directories(storageRoot);
    const auto payloadFile = storageRoot / "captureDonePayload.json";
    bridge.captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
        state.captureDoneScript = bridge.folder / "hook.scpt";
        state.captureDonePayloadFile = payloadFile;
        // The capture call returns while the image is still unregistered; it is listed once 0.5
        // seconds have passed, hence the step of 0.6 below.
        state.document(bridge.documentID)->captureState.captureLatency = 0.5;
    });
    // Differs from the body's usual "200", so the exposure checked at the end must come from this
    // capture.
    changeBody([](sim::SimulatedCamera& body) { body.iso = "1600"; });
    ASSERT_EQ(service->captures().capture(bridge.documentID), true);
    // Copies the path out while the image is still waiting; at(0) would throw if it had already
    // been registered.
    const auto shot = bridge.captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
        return state.document(bridge.documentID)->captureState.unregisteredImages.at(0).file;
    });
    // Not listed yet: no exposure to read and no payload.
    EXPECT_FALSE(
        service->cameraAttributes().capturedExposureSnapshot(shot.string(), bridge.documentID));
    EXPECT_FALSE(platform::readWholeFile(payloadFile));

    bridge.clock.advance(0.6);
    ASSERT_EQ(service->captures().lastCapturedFilePath(std::nullopt, false, bridge.documentID),
              shot.string());
    const auto payload = nlohmann::json::parse(platform::readWholeFile(payloadFile).value());
    EXPECT_EQ(payload.at("rawFilePath"), shot.string());
    // The stamp is the clock's present time, 0.6 seconds after the capture, not the moment the
    // latency ran out.
    EXPECT_DOUBLE_EQ(payload.at("finishedAt").get<double>(),
                     std::chrono::duration<double>(bridge.clock.now().time_since_epoch()).count());
    const auto exposure =
        service->cameraAttributes().capturedExposureSnapshot(shot.string(), bridge.documentID);
    ASSERT_TRUE(exposure);
    EXPECT_EQ(exposure->settings.iso, "1600");
    EXPECT_EQ(exposure->settings.shutter, "1/125");
    EXPECT_EQ(exposure->settings.aperture, "5.6");
}

TEST_F(SimulatedScriptedCameraTest, TwoSessionsEachReadTheirOwnCamera) {
    const auto second = bridge.captureOne.openSession(bridge.folder / "Second", "Second");
    // Gives the second session a different body, so a read that ignored the document would return
    // "200" for both.
    ASSERT_TRUE(bridge.captureOne.setActiveCamera(second, SimulatedCameraBridge::canonID));
    const auto first =
        service->cameraReads().readDocumentCameraState(bridge.documentID, Mode::standard);
    const auto other = service->cameraReads().readDocumentCameraState(second, Mode::standard);
    ASSERT_TRUE(first && other);
    EXPECT_EQ(first->settings.iso, "200");
    EXPECT_EQ(other->settings.iso, "400");
    // The document's camera may carry the application's identifier in a field of its own; when
    // that is empty the plain identifier is compared.
    EXPECT_EQ(other->camera.captureOneIdentifier.value_or(other->camera.identifier),
              SimulatedCameraBridge::canonID);
}

}  // namespace
}  // namespace lumora
