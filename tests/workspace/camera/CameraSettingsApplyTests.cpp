/*
 * Applies a Set's saved camera settings through the dock view model and checks what reaches the
 * simulated camera, the status line, the saved entry and the Lock. Values are stored first, then
 * applySavedCameraSettings is called and drain lets the queued work finish before results are
 * read. Where bridge calls are held, the apply stays in flight, so the tests can act in the middle
 * of it. A StatusHistory made before the call catches passing messages, while
 * state().statusMessage holds just the current one.
 */
#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

class CameraSettingsApplyTest : public ConnectedWorkspaceFixture {
protected:
    // Sets the flag straight in the settings instead of calling toggleCameraLock, which would take
    // the live values as target and replace the saved ones a test relies on.
    void lock(DockViewModel& model) {
        model.settings().modifySettings(
            [](OrvoSettings& settings) { settings.autoPilotEnabled = true; });
    }

    // An entry as another strip or the mobile helper may have written it, taken in by this one.
    void writeEntry(DockViewModel& model, SavedPreset entry) {
        // Callers leave the identity out, so it is filled in from the model for the entry's own
        // Set slot.
        entry.sessionIdentity = model.lock().sessionIdentity(entry.setSlot);
        // This is a copy of the whole map. The store is written from it in one go, so entries
        // under other keys have to be in it to be kept.
        auto presets = model.lock().presets();
        presets[LockController::savedPresetKey(entry.cameraID, entry.setSlot)] = entry;
        storage().writeSavedPresets(presets);
        // The write above went to the storage and not through the model, so the model has to read
        // it back before its savedPreset can show the entry.
        model.lock().reloadSavedSettings();
    }
};

// The Lock is on when the apply starts and has to be off afterwards, both in the model and in the
// stored settings. The live settings are checked beside the camera, since a write that never
// reached the display would pass on the camera's values alone.
TEST_F(CameraSettingsApplyTest, AppliedSettingsAreReadBackAndLeaveTheLockOff) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    lock(model);
    StatusHistory statuses(model);

    model.cameraSettings().applySavedCameraSettings();
    drain();

    EXPECT_EQ(camera().iso, "400");
    EXPECT_EQ(camera().shutter, "1/250");
    EXPECT_EQ(camera().aperture, "8");
    EXPECT_TRUE(statuses.contains("Applying saved settings..."));
    EXPECT_TRUE(statuses.contains("Applied saved settings"));
    EXPECT_EQ(model.camera().state().liveSettings.iso, "400");
    EXPECT_FALSE(model.lock().isLockEnabledForCurrentSet());
    EXPECT_FALSE(storedSettings().autoPilotEnabled);
    EXPECT_FALSE(model.cameraSettings().isApplyingSettings());
}

// The camera stands at 5.6 and the entry asks for 8, so the refusal leaves a real difference to
// report. The same text has to appear as a status and as the recall warning.
TEST_F(CameraSettingsApplyTest, ARefusedApertureThatStaysOffIsTheWarning) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    captureOne.withCamera(bodyID, [](sim::SimulatedCamera& body) {
        body.refusedProperties = {sim::SimulatedExposureProperty::aperture};
    });
    StatusHistory statuses(model);

    model.cameraSettings().applySavedCameraSettings();
    drain();

    // Every other field was still written.
    EXPECT_EQ(camera().iso, "400");
    EXPECT_TRUE(statuses.contains("Aperture not applied. Check the lens aperture ring."));
    EXPECT_EQ(model.recall().state().setRecallWarning,
              "Aperture not applied. Check the lens aperture ring.");
}

// The saved aperture of 5.6 is what the camera already shows, so ISO and shutter are the fields
// that stay off, and the general message is expected instead of the one about the aperture ring.
TEST_F(CameraSettingsApplyTest, ABodyThatTakesNothingAsksToReleaseTheShutter) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "5.6"});
    captureOne.withCamera(bodyID, [](sim::SimulatedCamera& body) { body.revertsWrites = true; });
    StatusHistory statuses(model);

    model.cameraSettings().applySavedCameraSettings();
    drain();

    EXPECT_TRUE(
        statuses.contains("Camera settings not applied. Release the shutter and try again."));
}

TEST_F(CameraSettingsApplyTest, WhileAnApplyRunsAnotherDoesNothing) {
    holdBridgeCalls();
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    model.cameraSettings().applySavedCameraSettings();
    ASSERT_TRUE(model.cameraSettings().isApplyingSettings());
    // Begun after the first apply has announced itself, so the history holds just what the two
    // further calls add.
    StatusHistory statuses(model);

    model.cameraSettings().applySavedCameraSettings();
    model.cameraSettings().setCameraSetting(FieldKey::lens, "EF 50mm");

    // Comparing the whole list also proves that the second apply did not announce itself again.
    EXPECT_EQ(statuses.lines, std::vector<std::string>{"Camera command in progress"});
    drain();
    EXPECT_TRUE(statuses.contains("Applied saved settings"));
}

TEST_F(CameraSettingsApplyTest, AResultForASetNoLongerSelectedIsDropped) {
    holdBridgeCalls();
    auto& model = openConnected();
    const auto second = model.sets().addSet(1);
    drain();
    // Set 1 has to be the selected one when its values are saved and the apply starts.
    model.sets().selectSet(1);
    drain();
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    model.cameraSettings().applySavedCameraSettings();
    ASSERT_TRUE(model.cameraSettings().isApplyingSettings());

    model.sets().selectSet(*second);
    drain();

    // The busy flag must clear even though the result is dropped; left set, it would block later
    // applies.
    EXPECT_FALSE(model.cameraSettings().isApplyingSettings());
    EXPECT_NE(model.state().statusMessage, "Applied saved settings");
}

// An entry exists here, so the message differs from the one for a Set with nothing saved. A lens
// is not a value the apply can write, yet the Lock still goes off.
TEST_F(CameraSettingsApplyTest, OnlyALensNothingToApply) {
    auto& model = openConnected();
    lock(model);
    writeEntry(model,
               {.cameraID = *model.camera().currentCameraID(), .setSlot = 1, .lens = "EF 50mm"});
    ASSERT_TRUE(model.lock().state().savedPreset);
    captureOne.clearScriptsRun();

    model.cameraSettings().applySavedCameraSettings();
    drain();

    EXPECT_EQ(model.state().statusMessage, "No valid saved camera settings to apply");
    EXPECT_FALSE(model.cameraSettings().isApplyingSettings());
    EXPECT_FALSE(model.lock().isLockEnabledForCurrentSet());
    EXPECT_FALSE(ran("cameraSettingsWrite"));
}

// With the camera unplugged, ISO and shutter mark the entry as pending, while a lens alone does
// not. In both rows nothing is written to the camera.
TEST_F(CameraSettingsApplyTest, WithTheCameraAwayTheSettingsAreQueuedUnlessNothingCanBe) {
    struct Case {
        std::string name;
        CameraSettings values;
        std::string status;
        bool queued;
    };
    const std::vector<Case> cases = {
        {"usable values",
         {.iso = "400", .shutter = "1/250"},
         "Queued settings for the next camera connection",
         true},
        {"only a lens", {.lens = "EF 50mm"}, "No camera settings are available to queue", false},
    };
    auto& model = openConnected();
    unplug(model);
    lock(model);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Carries over ISO, shutter and lens. A new row with an aperture needs that field added
        // here, or it would be lost without notice.
        const SavedPreset entry{.cameraID = *model.camera().currentCameraID(),
                                .setSlot = 1,
                                .iso = each.values.iso,
                                .shutter = each.values.shutter,
                                .lens = each.values.lens};
        // The first row leaves a queued entry in Set 1, so it is erased before the next row is
        // written.
        model.lock().eraseSavedSettings({1});
        writeEntry(model, entry);
        ASSERT_TRUE(model.lock().state().savedPreset);
        captureOne.clearScriptsRun();

        model.cameraSettings().applySavedCameraSettings();
        drain();

        EXPECT_EQ(model.state().statusMessage, each.status);
        EXPECT_EQ(model.lock().state().savedPreset->pendingApply, each.queued);
        EXPECT_FALSE(ran("cameraSettingsWrite"));
        // Queueing leaves the Lock as it was.
        EXPECT_TRUE(model.lock().isLockEnabledForCurrentSet());
    }
}

TEST_F(CameraSettingsApplyTest, NothingSavedNothingToApply) {
    auto& model = openConnected();

    model.cameraSettings().applySavedCameraSettings();

    // Checked without a drain, so the answer has to come within the call itself.
    EXPECT_EQ(model.state().statusMessage, "No saved settings to apply");
}

}  // namespace
}  // namespace lumora::testing
