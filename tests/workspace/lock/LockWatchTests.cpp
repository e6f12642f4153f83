#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The body's values when the Lock is armed; the camera starts on them.
const CameraSettings target{.iso = "200", .shutter = "1/125", .aperture = "5.6"};

// The Lock armed on the connected body, its live values read once.
class LockWatchTest : public ConnectedWorkspaceFixture {
protected:
    DockViewModel& openLocked() {
        auto& model = openConnected();
        saveForSet(model, model.sets().selectedSetSlot(), target);
        model.lock().setLockEnabled(true);
        model.lock().refreshSavedPreset();
        read(model);
        EXPECT_EQ(model.state().statusMessage, "Live read complete - all on base");
        return model;
    }

    void read(DockViewModel& model) {
        model.camera().refreshLiveSettings();
        drain();
    }

    void turnDial(std::string iso) {
        captureOne.withCamera(bodyID, [&](sim::SimulatedCamera& body) { body.iso = iso; });
    }

    void refuse(std::set<sim::SimulatedExposureProperty> properties) {
        captureOne.withCamera(bodyID, [&](sim::SimulatedCamera& body) {
            body.refusedProperties = std::move(properties);
        });
    }

    // The capture-done hook's payload for a shot with the given EXIF ISO, and the shot as
    // Capture One lists it.
    // Without a finish time unless told one.
    void shoot(const std::string& file, const std::string& iso,
               std::optional<Date> finishedAt = std::nullopt) {
        const auto path = (folder / "Sessions" / "Shoot" / "Capture" / file).string();
        captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            state.document(session.sessionID)
                ->imageExposures.push_back(
                    {.path = path, .iso = iso, .shutter = "1/125", .aperture = "5.6"});
        });
        nlohmann::json payload = {{"rawFilePath", path}};
        if (finishedAt) {
            payload["finishedAt"] =
                std::chrono::duration<double>(finishedAt->time_since_epoch()).count();
        }
        ASSERT_TRUE(
            platform::writeFileAtomically(root() / "captureDonePayload.json", payload.dump()));
    }

    // The assignment and the Lock's target keyed by the body's serial, as the device browser
    // names it; read once.
    void lockUnderSerialKey(DockViewModel& model) {
        auto assignments = model.camera().state().assignments;
        assignments[1].cameraID = "serial:3012345";
        model.camera().replaceAssignments(assignments);
        model.lock().setLockEnabled(true);
        model.lock().copySavedSettings(
            SavedPreset{.cameraID = "serial:3012345",
                        .setSlot = model.sets().selectedSetSlot(),
                        .iso = "200",
                        .shutter = "1/125",
                        .aperture = "5.6",
                        .sessionIdentity = model.lock().state().savedPreset->sessionIdentity});
        model.lock().refreshSavedPreset();
        read(model);
    }

    void checkCapture(DockViewModel& model) {
        runLoop.advance(LockController::lockCaptureVerificationPollInterval);
        model.lock().verifyLockOnLastCapture();
        drain();
    }

    // An exposure bracket of three shots under the armed Lock, with the capture-done hook
    // writing its payload; the strip's poll sees the run going or only finds it over. The Lock
    // polls and reads past the camera's hold after the run.
    void bracketUnderTheLock(bool pollDuringRun) {
        auto& model = openLocked();
        captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            state.captureDoneScript = root() / "Scripts" / "Lumora Capture Done.scpt";
            state.captureDonePayloadFile = root() / "captureDonePayload.json";
        });
        ExposureBracketOptions options;
        options.shotCount = 3;
        options.driver = ExposureBracketDriver::iso;
        options.useAffixNaming = false;
        model.captureModes().setExposureBracketOptions(options);
        StatusHistory statuses(model);
        captureOne.clearScriptsRun();

        model.captureModes().startBracket(true);
        if (pollDuringRun) {
            model.lock().verifyLockOnLastCapture();
        }
        runLoop.runUntilIdle();
        ASSERT_EQ(model.state().statusMessage, "Exposure bracket complete (3 captures)");
        for (int poll = 0; poll < 15; ++poll) {
            if (pollDuringRun || poll > 10) {
                checkCapture(model);
            } else {
                runLoop.advance(LockController::lockCaptureVerificationPollInterval);
            }
            read(model);
        }
        EXPECT_FALSE(ran("capturedExposure"));
        EXPECT_FALSE(std::ranges::any_of(statuses.lines, [](const std::string& line) {
            return line.starts_with("Lock warning");
        }));
        // The run's outcome is the last message; only the live read's readings came after it.
        const auto complete = std::find(statuses.lines.begin(), statuses.lines.end(),
                                        "Exposure bracket complete (3 captures)");
        ASSERT_NE(complete, statuses.lines.end());
        for (auto line = std::next(complete); line != statuses.lines.end(); ++line) {
            EXPECT_EQ(*line, "Live read complete - all on base");
        }

        shoot("A_0100.CR3", "400", clock.now());
        checkCapture(model);
        EXPECT_TRUE(statuses.contains("Lock warning: last shot ISO 400 vs target 200"));
    }
};

TEST_F(LockWatchTest, TheNextReadCorrectsDriftInItsScriptAndTheRetryVerifiesIt) {
    auto& model = openLocked();
    turnDial("400");
    StatusHistory statuses(model);

    read(model);

    EXPECT_EQ(camera().iso, "200");
    EXPECT_EQ(model.state().statusMessage, "Lock correction sent - verifying");
    EXPECT_EQ(model.camera().state().liveSettings.iso, "200");
    ASSERT_TRUE(model.lock().hasPendingLockWatchdogRetry());

    // The retry comes 20 ms later and finds the camera on its target.
    runLoop.advance(0.019);
    EXPECT_TRUE(model.lock().hasPendingLockWatchdogRetry());
    runLoop.advance(0.002);
    drain();
    EXPECT_FALSE(model.lock().hasPendingLockWatchdogRetry());
    EXPECT_EQ(model.state().statusMessage, "Live read complete - all on base");
}

TEST_F(LockWatchTest, ARefusedCorrectionRetriesAndRestoresOnceTheCameraTakesIt) {
    holdBridgeCalls();
    auto& model = openLocked();
    refuse({sim::SimulatedExposureProperty::iso});
    turnDial("400");
    StatusHistory statuses(model);

    model.camera().refreshLiveSettings();
    releaseBridgeCalls();
    // The read's own correction failed; the strip writes the drifted value itself.
    EXPECT_TRUE(statuses.contains("Lock restore failed - Capture One failed to apply ISO"));
    EXPECT_TRUE(model.lock().autoPilotApplyInProgress());
    EXPECT_TRUE(model.lock().hasPendingLockWatchdogRetry());
    // No read runs beside the restore, and no second restore starts.
    const auto request = model.camera().liveRefreshRequestID();
    model.camera().refreshLiveSettings();
    EXPECT_FALSE(model.lock().restoreLockTarget(true));
    EXPECT_EQ(model.camera().liveRefreshRequestID(), request);

    refuse({});
    releaseBridgeCalls();
    EXPECT_FALSE(model.lock().autoPilotApplyInProgress());
    EXPECT_EQ(camera().iso, "200");
    EXPECT_TRUE(statuses.contains("Lock correction sent - verifying"));

    drain();
    runLoop.advance(0.05);
    drain();
    EXPECT_EQ(model.state().statusMessage, "Live read complete - all on base");
    EXPECT_FALSE(model.lock().hasPendingLockWatchdogRetry());
}

TEST_F(LockWatchTest, TheRetryWaitsForAnApplyAndEndsWithTheLock) {
    auto& model = openLocked();
    model.lock().setApplyingSettings(true);
    model.lock().scheduleLockWatchdogRetry();
    model.lock().scheduleLockWatchdogRetry();
    const auto request = model.camera().liveRefreshRequestID();

    runLoop.advance(0.1);
    // Still waiting, in 25 ms steps, for the apply to end.
    EXPECT_TRUE(model.lock().hasPendingLockWatchdogRetry());
    EXPECT_EQ(model.camera().liveRefreshRequestID(), request);
    model.lock().setApplyingSettings(false);
    runLoop.advance(0.025);
    // One retry, one read: the second schedule replaced the first.
    EXPECT_EQ(model.camera().liveRefreshRequestID(), request + 1);
    EXPECT_FALSE(model.lock().hasPendingLockWatchdogRetry());
    drain();
    runLoop.advance(0.1);
    EXPECT_EQ(model.camera().liveRefreshRequestID(), request + 1);

    model.lock().scheduleLockWatchdogRetry();
    model.lock().setLockEnabled(false);
    runLoop.advance(0.05);
    EXPECT_FALSE(model.lock().hasPendingLockWatchdogRetry());
    EXPECT_EQ(model.camera().liveRefreshRequestID(), request + 1);
}

TEST_F(LockWatchTest, RestoreRulesWithoutDrift) {
    auto& model = openLocked();
    StatusHistory statuses(model);

    // On target: nothing to restore unless forced, and a forced restore writes all three values.
    EXPECT_FALSE(model.lock().restoreLockTarget(false));
    EXPECT_TRUE(model.lock().restoreLockTarget(true));
    drain();
    EXPECT_TRUE(statuses.contains("Lock correction sent - verifying"));
    EXPECT_FALSE(model.lock().autoPilotApplyInProgress());

    // A target without a usable value writes nothing.
    model.lock().copySavedSettings(
        SavedPreset{.cameraID = *model.camera().currentCameraID(),
                    .setSlot = model.sets().selectedSetSlot(),
                    .aperture = "0",
                    .sessionIdentity = model.lock().state().savedPreset->sessionIdentity});
    model.lock().refreshSavedPreset();
    EXPECT_FALSE(model.lock().restoreLockTarget(true));
    EXPECT_EQ(model.state().statusMessage, "Lock has no valid saved camera settings");
}

TEST_F(LockWatchTest, ACaptureOnTargetVerifiesAndADriftedOneWarnsAndForcesARestore) {
    auto& model = openLocked();
    StatusHistory statuses(model);

    shoot("A_0001.CR3", "ISO 200");
    checkCapture(model);
    EXPECT_EQ(model.state().statusMessage, "Lock verified on last capture");

    // The same capture is not looked up again.
    captureOne.clearScriptsRun();
    checkCapture(model);
    EXPECT_FALSE(ran("capturedExposure"));

    shoot("A_0002.CR3", "400");
    checkCapture(model);
    EXPECT_TRUE(statuses.contains("Lock warning: last shot ISO 400 vs target 200"));
    // The camera was already on target: the forced restore wrote the whole target.
    EXPECT_EQ(model.state().statusMessage, "Live read complete - all on base");
    EXPECT_TRUE(statuses.contains("Lock correction sent - verifying"));
}

TEST_F(LockWatchTest, ACaptureFinishedBeforeTheLockWasArmedIsNotChecked) {
    auto& model = openLocked();
    runLoop.advance(5);
    model.lock().restartLockWatch();
    const auto armed =
        std::chrono::duration<double>(model.lock().lockArmedAt().time_since_epoch()).count();
    const auto path = (folder / "Sessions" / "Shoot" / "Capture" / "A_0001.CR3").string();
    captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
        state.document(session.sessionID)
            ->imageExposures.push_back(
                {.path = path, .iso = "400", .shutter = "1/125", .aperture = "5.6"});
    });
    captureOne.clearScriptsRun();
    for (double before : {0.6, 0.5}) {
        const nlohmann::json payload = {{"rawFilePath", path}, {"finishedAt", armed - before}};
        ASSERT_TRUE(
            platform::writeFileAtomically(root() / "captureDonePayload.json", payload.dump()));
        checkCapture(model);
        EXPECT_EQ(ran("capturedExposure"), before == 0.5) << before;
    }
}

TEST_F(LockWatchTest, ACaptureIsReportedOnceThroughReArmsRecallsAndSetChanges) {
    auto& model = openLocked();
    const auto other = model.sets().addSet(1);
    ASSERT_TRUE(other);
    saveForSet(model, *other, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    model.sets().selectSet(1);
    drain();
    shoot("A_0001.CR3", "ISO 200");
    checkCapture(model);
    ASSERT_EQ(model.state().statusMessage, "Lock verified on last capture");
    StatusHistory statuses(model);
    captureOne.clearScriptsRun();

    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"Lock off and on",
         [&] {
             model.cameraSettings().toggleCameraLock();
             model.cameraSettings().toggleCameraLock();
         }},
        {"watch restarted", [&] { model.lock().restartLockWatch(); }},
        {"another Set recalled", [&] { model.sets().selectSet(*other); }},
        {"SET 1 recalled", [&] { model.sets().selectSet(1); }},
    };
    for (const auto& [change, act] : changes) {
        act();
        drain();
        // The payload file still names the capture for as long as no other is made.
        for (int poll = 0; poll < 10; ++poll) {
            checkCapture(model);
            read(model);
        }
        EXPECT_FALSE(ran("capturedExposure")) << change;
        EXPECT_TRUE(model.lock().isLockEnabledForCurrentSet()) << change;
    }
    // The history's first line is the verdict still showing when it began.
    ASSERT_FALSE(statuses.lines.empty());
    EXPECT_EQ(std::find(statuses.lines.begin() + 1, statuses.lines.end(),
                        "Lock verified on last capture"),
              statuses.lines.end());
    // The recall's outcome is the last message; only the live read's readings came after it.
    const auto applied = std::find(statuses.lines.begin(), statuses.lines.end(), "Applied SET 1");
    ASSERT_NE(applied, statuses.lines.end());
    for (auto line = std::next(applied); line != statuses.lines.end(); ++line) {
        EXPECT_EQ(*line, "Live read complete - all on base");
    }

    // A new capture is checked as ever.
    shoot("A_0002.CR3", "400");
    checkCapture(model);
    EXPECT_TRUE(statuses.contains("Lock warning: last shot ISO 400 vs target 200"));
}

// A bracket's shots differ from the Lock's values on purpose.
TEST_F(LockWatchTest, ABracketsOwnShotsRaiseNoWarningAndTheNextShotIsChecked) {
    bracketUnderTheLock(true);
}

TEST_F(LockWatchTest, ABracketBetweenTwoPollsRaisesNoWarningEither) {
    bracketUnderTheLock(false);
}

TEST_F(LockWatchTest, ALockedCameraMissingPastItsGraceStopsCorrectingAndRestartsTheWatch) {
    auto& model = openLocked();
    auto& discovery = windows.back()->cameraDiscovery;
    discovery.cameras = {CameraDescriptor{
        .identifier = "serial:3012345", .modelName = "NIKON Z 8", .displayName = "NIKON Z 8"}};
    lockUnderSerialKey(model);

    discovery.cameras.clear();
    turnDial("400");
    read(model);
    // Within the grace the read still corrects.
    EXPECT_EQ(camera().iso, "200");

    runLoop.advance(LockController::lockedPhysicalCameraDisconnectGraceInterval);
    turnDial("400");
    const auto armedBefore = model.lock().lockArmedAt();
    model.camera().refreshLiveSettings();
    EXPECT_GT(model.lock().lockArmedAt(), armedBefore);
    drain();
    EXPECT_EQ(camera().iso, "400");
    EXPECT_EQ(model.state().statusMessage, "Camera disconnected - Lock remains armed");
}

TEST_F(LockWatchTest, AKeyedCameraTheBrowserNeverReportedIsNotMissing) {
    auto& model = openLocked();
    // No device browser saw a camera this launch.
    lockUnderSerialKey(model);
    const auto armed = model.lock().lockArmedAt();

    runLoop.advance(LockController::lockedPhysicalCameraDisconnectGraceInterval * 2);
    turnDial("400");
    read(model);

    EXPECT_EQ(camera().iso, "200") << "still corrected";
    EXPECT_EQ(model.lock().lockArmedAt(), armed);
    EXPECT_FALSE(model.camera().hasSeenPhysicalCameraThisLaunch());
}

// Bytes the process holds on its heap right now.
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// The Lock left armed beside Capture One for a shoot day: the strip polls the camera ten times a
// second, and what the strip and the simulated Capture One keep must not grow with each poll.
class LockAllDayTest : public ConnectedWorkspaceFixture {
protected:
    void poll(int ticks) {
        for (int tick = 0; tick < ticks; ++tick) {
            runLoop.advance(0.1);
            drain();
        }
    }
};

TEST_F(LockAllDayTest, TheArmedLockPollsForHoursOnBoundedMemory) {
    // As the application runs the simulator: nothing asks what ran.
    captureOne.recordScriptsRun(false);
    auto& model = openConnected();
    model.cameraSettings().toggleCameraLock();
    ASSERT_TRUE(model.lock().isLockEnabledForCurrentSet());
    model.polling().startPolling();
    ASSERT_EQ(model.polling().automaticPollInterval(), 0.1);

    // Ten minutes for every cache and ring to fill, then fifty more that must add nothing.
    // The fake runner's own record of the folder scans' sqlite3 queries is not the strip's.
    poll(6000);
    processRunner.clearCalls();
    const auto filled = heapInUse();
    poll(30000);
    processRunner.clearCalls();
    const auto grown = static_cast<double>(heapInUse()) - static_cast<double>(filled);
    EXPECT_LT(grown, 256.0 * 1024) << "bytes the heap grew over fifty minutes of polls";
    EXPECT_TRUE(captureOne.scriptsRun().empty());

    // Still polling: a dial turned now is put back by the next polls.
    captureOne.withCamera(bodyID, [](sim::SimulatedCamera& body) { body.iso = "800"; });
    poll(10);
    EXPECT_EQ(camera().iso, "200");
}

}  // namespace
}  // namespace lumora::testing
