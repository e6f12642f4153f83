/*
 * Follows settings queued for a camera from the stored entry to the write. An apply first marks
 * the camera as busy and waits on the run loop's clock, so tests advance the clock and then drain
 * before they look at results. After the wait the values are fitted to what the camera offers,
 * written and read back, and the entry stops being pending once that succeeds. Tests that
 * interfere during the wait or the write check that the entry stays queued and no busy state is
 * left behind.
 */
#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

class QueuedSettingsTest : public ConnectedWorkspaceFixture {
protected:
    // The selected Set's values queued for the camera, and the apply a live read that finds
    // the camera starts.
    CameraSettingsController::QueuedApply queue(DockViewModel& model, CameraSettings values) {
        // Set 1 must be the selected Set, since the slot is fixed at 1 here while the entry is
        // read back from the current savedPreset.
        const auto cameraKey = *model.camera().currentCameraID();
        // The last argument marks the entry as queued. EXPECT is used because ASSERT cannot stand
        // in a function that returns a value.
        EXPECT_TRUE(model.lock().storeSavedPreset(values, cameraKey, 1, true));
        return {.setSlot = 1,
                .cameraKey = cameraKey,
                .cameraName = "NIKON Z 8",
                .documentID = session.sessionID,
                .queued = *model.lock().state().savedPreset};
    }
};

// The camera offers ISO 100, 200, 400 and 800, so the queued 125 becomes 100, which is 25 away
// where 200 is 75 away. The message names the value that was really set.
TEST_F(QueuedSettingsTest, QueuedValuesSnapToWhatTheCameraOffers) {
    auto& model = openConnected();
    const auto queued = queue(model, {.iso = "125", .shutter = "1/250", .aperture = "8"});
    StatusHistory statuses(model);

    model.cameraSettings().applyQueuedSettings(queued);
    // Status and busy flag are set within the call, before the wait has passed.
    EXPECT_EQ(model.state().statusMessage, "Preparing queued camera settings...");
    EXPECT_TRUE(model.cameraSettings().isApplyingSettings());
    runLoop.advance(0.15);
    drain();

    EXPECT_EQ(camera().iso, "100");
    EXPECT_EQ(camera().shutter, "1/250");
    EXPECT_TRUE(statuses.contains("Applied queued settings at ISO 100"));
    const auto& saved = *model.lock().state().savedPreset;
    // The entry takes over the fitted value, so it agrees with the camera instead of still asking
    // for 125.
    EXPECT_EQ(saved.iso, "100");
    EXPECT_FALSE(saved.pendingApply);
    EXPECT_FALSE(model.cameraSettings().isApplyingSettings());
    EXPECT_TRUE(model.cameraSettings().state().pendingCameraApplyInProgressKeys.empty());
    EXPECT_EQ(model.cameraSettings().state().cameraSettingValueCache.at(FieldKey::iso),
              (std::vector<std::string>{"100", "200", "400", "800"}));
}

// The counterpart of the test above: every queued value is one the camera can take, so the message
// names none.
TEST_F(QueuedSettingsTest, ValuesTheCameraTookAsQueuedSayNothingWasAdjusted) {
    auto& model = openConnected();
    const auto queued = queue(model, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    StatusHistory statuses(model);

    model.cameraSettings().applyQueuedSettings(queued);
    runLoop.advance(0.15);
    drain();

    EXPECT_TRUE(statuses.contains("Applied queued camera settings"));
}

// Fields are named just where the camera's value differs from the queued one. In the last row 125
// becomes ISO 100 and 7.1 becomes aperture 8, while 1/60 is taken as it is and left out. Fields
// that were not queued are not mentioned either.
TEST_F(QueuedSettingsTest, TheMessageNamesOnlyTheQueuedFields) {
    auto& model = openConnected();
    struct Case {
        CameraSettings queued;
        const char* message;
    };
    // The camera stands at ISO 200, 1/125, 5.6; it offers no ISO 125 and no aperture 7.1.
    const Case cases[] = {
        {{.iso = "400"}, "Applied queued camera settings"},
        {{.iso = "125", .shutter = "1/250"}, "Applied queued settings at ISO 100"},
        {{.iso = "125", .shutter = "1/60", .aperture = "7.1"},
         "Applied queued settings at ISO 100, aperture 8"},
    };
    // The rows share one model and camera, so each apply has to finish before the next entry is
    // queued, and a new history keeps an earlier row's message from satisfying a later one.
    for (const auto& c : cases) {
        const auto queued = queue(model, c.queued);
        StatusHistory statuses(model);
        model.cameraSettings().applyQueuedSettings(queued);
        runLoop.advance(0.15);
        drain();
        EXPECT_TRUE(statuses.contains(c.message)) << c.message;
    }
}

TEST_F(QueuedSettingsTest, AnAttemptDroppedBeforeTheWriteSaysTheSettingsStillWait) {
    auto& model = openConnected();
    const auto queued = queue(model, {.iso = "400", .shutter = "1/250", .aperture = "8"});

    model.cameraSettings().applyQueuedSettings(queued);
    // The entry is rewritten meanwhile (another strip, the mobile helper): this attempt is
    // no longer the one to make.
    model.lock().storeSavedPreset({.iso = "800", .shutter = "1/60", .aperture = "4"},
                                  queued.cameraKey, 1, true);
    runLoop.advance(0.15);
    drain();

    // The starting value: neither the 400 of the dropped attempt nor the 800 of the rewritten
    // entry may have been written.
    EXPECT_EQ(camera().iso, "200");
    EXPECT_EQ(model.state().statusMessage, "Queued settings are still pending");
    EXPECT_TRUE(model.lock().state().savedPreset->pendingApply);
    EXPECT_FALSE(model.cameraSettings().isApplyingSettings());
    // The dropped attempt has to remove its key as well as the busy flag.
    EXPECT_TRUE(model.cameraSettings().state().pendingCameraApplyInProgressKeys.empty());
}

TEST_F(QueuedSettingsTest, SwitchingTheSetDuringTheWaitWritesNothing) {
    auto& model = openConnected();
    const auto second = model.sets().addSet(1);
    drain();
    model.sets().selectSet(1);
    drain();
    // Set 2 gets values of its own, so the final ISO tells who wrote: 800 comes from the recall,
    // 400 would come from the abandoned apply.
    saveForSet(model, *second, {.iso = "800", .shutter = "1/60", .aperture = "4"});
    const auto queued = queue(model, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    StatusHistory statuses(model);

    model.cameraSettings().applyQueuedSettings(queued);
    // The recall of the other Set waits for the queued apply to let go of the camera.
    model.sets().selectSet(*second);
    runLoop.advance(0.15);
    drain();

    // The selection's own status replaced the preparing one; the recall then had the camera.
    EXPECT_TRUE(statuses.contains("Applied SET 2"));
    EXPECT_EQ(camera().iso, "800");
    EXPECT_EQ(camera().shutter, "1/60");
    EXPECT_FALSE(model.cameraSettings().isApplyingSettings());
    EXPECT_TRUE(model.cameraSettings().state().pendingCameraApplyInProgressKeys.empty());
    // Looked up by key because savedPreset now belongs to Set 2. The entry of Set 1 has to go on
    // waiting for its camera.
    EXPECT_TRUE(model.lock().presets().at(queued.cameraKey + "__slot1").pendingApply);
}

// Unlike an attempt dropped during the wait, this one does write, but the camera reverts the
// values. The read-back therefore fails, the message gives the reason and the entry remains
// pending.
TEST_F(QueuedSettingsTest, AnUnverifiedWriteKeepsTheEntryQueued) {
    auto& model = openConnected();
    const auto queued = queue(model, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    captureOne.withCamera(bodyID, [](sim::SimulatedCamera& body) { body.revertsWrites = true; });

    model.cameraSettings().applyQueuedSettings(queued);
    runLoop.advance(0.15);
    drain();

    EXPECT_EQ(model.state().statusMessage,
              "Queued settings are still pending - Capture One readback did not match the "
              "requested settings");
    EXPECT_TRUE(model.lock().state().savedPreset->pendingApply);
}

// Takes the full path, with the live read starting the apply instead of a direct call.
TEST_F(QueuedSettingsTest, ALiveReadThatFindsTheCameraStartsTheQueuedApply) {
    auto& model = openConnected();
    const auto queued = queue(model, {.iso = "125", .shutter = "1/250", .aperture = "8"});
    StatusHistory statuses(model);

    model.camera().refreshLiveSettings();
    drain();
    // Still preparing after a drain: draining does not pass the wait, only advancing the run loop
    // does.
    EXPECT_EQ(model.state().statusMessage, "Preparing queued camera settings...");
    EXPECT_TRUE(model.cameraSettings().isApplyingSettings());
    EXPECT_TRUE(model.cameraSettings().state().pendingCameraApplyInProgressKeys.contains(
        queued.cameraKey + "__slot1"));
    runLoop.advance(CameraSettingsController::pendingCameraApplyDelay);
    drain();

    EXPECT_EQ(camera().iso, "100");
    EXPECT_EQ(camera().shutter, "1/250");
    EXPECT_TRUE(statuses.contains("Applied queued settings at ISO 100"));
    EXPECT_FALSE(model.lock().state().savedPreset->pendingApply);
    EXPECT_FALSE(model.cameraSettings().isApplyingSettings());
}

TEST_F(QueuedSettingsTest, ALiveReadLeavesSettingsThatAreNotQueuedOrWaitForAPreset) {
    auto& model = openConnected();
    const auto cameraKey = *model.camera().currentCameraID();
    // Goes past the wait after the read, so an apply wrongly started would have reached the camera
    // by the time ISO is checked.
    const auto read = [&] {
        model.camera().refreshLiveSettings();
        drain();
        runLoop.advance(CameraSettingsController::pendingCameraApplyDelay);
        drain();
    };

    // Saved, not queued.
    ASSERT_TRUE(model.lock().storeSavedPreset({.iso = "400"}, cameraKey, 1, false));
    read();
    EXPECT_EQ(camera().iso, "200");

    // Queued while a named preset is loading into the Set.
    ASSERT_TRUE(model.lock().storeSavedPreset({.iso = "400"}, cameraKey, 1, true));
    // The entry is now queued, so this flag is the one thing that holds the apply back.
    model.lock().setLoadingCameraSettingsPreset(true);
    read();
    EXPECT_EQ(camera().iso, "200");
    EXPECT_TRUE(model.lock().state().savedPreset->pendingApply);
    // No attempt may be registered while the preset loads, and the entry stays pending.
    EXPECT_TRUE(model.cameraSettings().state().pendingCameraApplyInProgressKeys.empty());
}

}  // namespace
}  // namespace lumora::testing
