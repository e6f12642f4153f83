/*
 * Covers changes to a single camera value and the switching of the Lock, with the camera connected
 * and away. A change first shows in the live settings, or in the Lock target when the Lock is on,
 * and the camera's answer then confirms or corrects it. Holding the bridge calls makes that first
 * state visible before drain lets the camera reply. With the camera away, the value goes to the
 * saved entry and waits there.
 */
#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

using CameraValueChangeTest = ConnectedWorkspaceFixture;

// The saved values differ from the camera's on purpose: ISO 800 and 1/60 are stored, the camera
// stands at 200 and 1/125, and arming must leave the latter in the entry. Switching off clears the
// flag and leaves the entry alone.
TEST_F(CameraValueChangeTest, ArmingTakesTheLiveValuesAsTargetAndSwitchingOffKeepsThem) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "800", .shutter = "1/60", .aperture = "4"});

    model.cameraSettings().toggleCameraLock();

    EXPECT_EQ(model.state().statusMessage, "Lock armed from current camera settings");
    EXPECT_TRUE(storedSettings().autoPilotEnabled);
    ASSERT_TRUE(model.lock().state().savedPreset);
    EXPECT_EQ(model.lock().state().savedPreset->iso, "200");
    EXPECT_EQ(model.lock().state().savedPreset->shutter, "1/125");

    model.cameraSettings().toggleCameraLock();

    EXPECT_EQ(model.state().statusMessage, "Lock off");
    EXPECT_FALSE(storedSettings().autoPilotEnabled);
    EXPECT_EQ(model.lock().state().savedPreset->iso, "200");
}

// The two refusals differ: during a preset load the toggle does nothing and sets no status, while
// a missing camera is explained to the user.
TEST_F(CameraValueChangeTest, TheLockWaitsForAConnectedCameraAndForAPresetLoad) {
    auto& model = openConnected();
    model.lock().setLoadingCameraSettingsPreset(true);
    StatusHistory statuses(model);

    model.cameraSettings().toggleCameraLock();
    EXPECT_TRUE(statuses.lines.empty());
    EXPECT_FALSE(model.lock().isLockEnabledForCurrentSet());

    // Cleared first, so that the next refusal comes from the missing camera and not from the load.
    model.lock().setLoadingCameraSettingsPreset(false);
    unplug(model);
    model.cameraSettings().toggleCameraLock();
    EXPECT_EQ(model.state().statusMessage, "Connect the selected camera before using Lock");
    EXPECT_FALSE(model.lock().isLockEnabledForCurrentSet());
}

TEST_F(CameraValueChangeTest, AValueShowsAtOnceAndIsConfirmedByTheReadBack) {
    holdBridgeCalls();
    auto& model = openConnected();
    StatusHistory statuses(model);

    model.cameraSettings().setCameraSetting(FieldKey::shutter, "1/250");

    // The bridge is still held, so this value comes from the change itself and not from a read of
    // the camera.
    EXPECT_EQ(model.camera().state().liveSettings.shutter, "1/250");
    EXPECT_EQ(model.state().statusMessage, "Sending Shutter 1/250 to camera...");
    EXPECT_TRUE(model.cameraSettings().isApplyingSettings());
    drain();

    EXPECT_EQ(camera().shutter, "1/250");
    EXPECT_EQ(model.state().statusMessage, "Sent Shutter 1/250 to camera");
    EXPECT_FALSE(model.cameraSettings().isApplyingSettings());
    // Nothing is saved while the Lock is off.
    EXPECT_FALSE(model.lock().state().savedPreset);
}

// The target has to move at once, while the camera's answer is still outstanding, and just in the
// changed field: shutter becomes 1/250 and ISO keeps the 200 taken when the Lock was armed.
TEST_F(CameraValueChangeTest, ALockedValueMovesTheTargetBeforeTheCameraConfirms) {
    holdBridgeCalls();
    auto& model = openConnected();
    model.cameraSettings().toggleCameraLock();
    // Lets the work started by arming finish, so that the bridge is free for the change under
    // test.
    drain();
    ASSERT_TRUE(model.lock().isLockEnabledForCurrentSet());

    model.cameraSettings().setCameraSetting(FieldKey::shutter, "1/250");

    EXPECT_EQ(model.state().statusMessage, "Updating locked Shutter to 1/250...");
    EXPECT_EQ(model.lock().state().savedPreset->shutter, "1/250");
    EXPECT_EQ(model.lock().state().savedPreset->iso, "200");
    drain();

    EXPECT_EQ(camera().shutter, "1/250");
    EXPECT_EQ(model.state().statusMessage, "Locked Shutter 1/250");
    EXPECT_TRUE(model.lock().isLockEnabledForCurrentSet());
}

TEST_F(CameraValueChangeTest, ARefusedApertureIsReportedAndTheDisplayFollowsTheCamera) {
    auto& model = openConnected();
    captureOne.withCamera(bodyID, [](sim::SimulatedCamera& body) {
        body.refusedProperties = {sim::SimulatedExposureProperty::aperture};
    });
    StatusHistory statuses(model);

    model.cameraSettings().setCameraSetting(FieldKey::aperture, "8");
    drain();

    EXPECT_TRUE(statuses.contains("Aperture not applied. Check the lens aperture ring."));
    EXPECT_EQ(model.recall().state().setRecallWarning,
              "Aperture not applied. Check the lens aperture ring.");
    // The requested 8 must not stay on display after the refusal; the value returns to the 5.6 the
    // camera still has.
    EXPECT_EQ(model.camera().state().liveSettings.aperture, "5.6");
}

// No entry exists beforehand, so queueing has to create one. Its key joins the camera ID and the
// Set, as in cameraKey + "__slot1", and pendingApply marks it as waiting.
TEST_F(CameraValueChangeTest, WithTheCameraAwayAValueIsQueuedOnTheSavedSettings) {
    auto& model = openConnected();
    unplug(model);
    const auto cameraKey = *model.camera().currentCameraID();

    model.cameraSettings().setCameraSetting(FieldKey::iso, "400");

    EXPECT_EQ(model.state().statusMessage, "Queued ISO 400 for connection");
    const auto& presets = model.lock().presets();
    ASSERT_TRUE(presets.contains(cameraKey + "__slot1"));
    EXPECT_TRUE(presets.at(cameraKey + "__slot1").pendingApply);
    EXPECT_EQ(presets.at(cameraKey + "__slot1").iso, "400");

    // With no saved values and no live ones the queue has nothing to keep.
    model.lock().eraseSavedSettings({1});
    model.lock().refreshSavedPreset();
    model.cameraSettings().setCameraSetting(FieldKey::lens, "EF 50mm");
    EXPECT_EQ(model.state().statusMessage, "Lens is read-only");
}

// One field comes from each source: ISO is the changed value, kept exactly as passed with its "ISO
// " prefix; shutter is stored as "-", which counts as blank, so the live 1/125 fills it; aperture
// keeps the stored 4 although the camera is at 5.6.
TEST_F(CameraValueChangeTest, LockTargetWithAChangedValueFillsItsBlanksFromTheLiveValues) {
    auto& model = openConnected();
    model.lock().storeSavedPreset({.iso = "800", .shutter = "-", .aperture = "4"},
                                  *model.camera().currentCameraID(), 1, false);

    const auto target = model.cameraSettings().lockTargetWithChangedValue(FieldKey::iso, "ISO 100");

    EXPECT_EQ(target.iso, "ISO 100");
    EXPECT_EQ(target.shutter, "1/125");
    EXPECT_EQ(target.aperture, "4");
}

}  // namespace
}  // namespace lumora::testing
