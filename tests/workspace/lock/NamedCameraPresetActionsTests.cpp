/*
 * Runs the named camera presets of one or two strips against the simulated Capture One: making,
 * deleting and loading them. A load finds its preset by id, claims the strips it concerns, waits
 * for a camera read in flight to end, then writes the values and leaves the Lock off. Its result
 * comes back through a callback, so the tests advance the run loop or drain it before they look.
 * Each way out of a load is checked for its status message, and the loads that got past the first
 * checks also for having released their claims.
 */
#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// An empty `loaded` means the load has not answered yet, which differs from an answer of false;
// tests of the waiting phase depend on that difference.
class NamedCameraPresetActionsTest : public ConnectedWorkspaceFixture {
protected:
    // What the last load answered, once it ended.
    std::optional<bool> loaded;

    std::filesystem::path presetsFile() const {
        return root() / "presets" / "namedCameraSettings.json";
    }

    // A preset as the mobile helper or another strip wrote it.
    OrvoHelperCameraSettingsPreset writePreset(CameraSettings values) {
        // The name is fixed and does not follow the values passed in, so tests compare messages
        // with `preset.name` and take the exposure from the fields. The preset goes straight to
        // storage, and an open model is not told of it here.
        OrvoHelperCameraSettingsPreset preset{.id = Uuid::random(),
                                              .name = "Studio (ISO 400, 1/250, f/8)",
                                              .iso = values.iso,
                                              .shutter = values.shutter,
                                              .aperture = values.aperture,
                                              .lens = values.lens};
        EXPECT_TRUE(storage().saveNamedCameraSettingsPresets({preset}).has_value());
        return preset;
    }

    // Each strip finds the other through the application shell.
    void introduce(DockViewModel& first, DockViewModel& second) {
        // The lambda keeps references, so both models must outlive the provider. Workspace 1 gives
        // the first strip and every other number the second.
        auto provider = [&first, &second](int workspace) -> DockViewModel* {
            return workspace == 1 ? &first : &second;
        };
        first.helperProfileWorkspaceProvider = provider;
        second.helperProfileWorkspaceProvider = provider;
    }

    // Two strips that know each other; the second loads a preset into its Set while the first
    // strip's live read stays in flight.
    std::pair<DockViewModel&, DockViewModel&> startLoadOnTheSecondStripWhileTheFirstReads() {
        holdBridgeCalls();
        auto& first = openConnected();
        auto& second = open(DockViewModelRole::secondaryWindow);
        drain();
        introduce(first, second);
        const auto preset = writePreset({.iso = "400", .shutter = "1/250", .aperture = "8"});
        // Nothing drains after this call, so the read is still in flight when the load below
        // starts and the load has something to wait for.
        first.camera().refreshLiveSettings();
        EXPECT_TRUE(first.camera().state().isRefreshingLiveSettings);
        second.cameraPresets().loadCameraSettingsPreset(
            preset.id, std::nullopt, [this](bool succeeded) { loaded = succeeded; });
        return {first, second};
    }

    // Either flag counts as a claim, so a strip is free again only when both are down.
    static bool claimed(const DockViewModel& model) {
        return model.lock().state().isLoadingCameraSettingsPreset ||
               model.cameraSettings().isApplyingSettings();
    }
};

TEST_F(NamedCameraPresetActionsTest, PresetsAreMadeFromSavedSettingsAndDeleted) {
    auto& model = openConnected();
    EXPECT_FALSE(model.cameraPresets().canCreateCameraPreset());
    EXPECT_FALSE(model.cameraPresets().saveCameraSettingsPreset("Portrait", std::nullopt));
    EXPECT_EQ(model.state().statusMessage, "Save camera settings first, then create a preset.");
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    ASSERT_TRUE(model.cameraPresets().canCreateCameraPreset());

    // The outer spaces are trimmed and the exposure is appended: "  Portrait " with 400, 1/250 and
    // 8 becomes "Portrait (ISO 400, 1/250, f/8)".
    EXPECT_TRUE(model.cameraPresets().saveCameraSettingsPreset("  Portrait ", std::nullopt));
    EXPECT_EQ(model.state().statusMessage, "Camera preset saved");
    const auto presets = model.lock().state().cameraSettingsPresets;
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].name, "Portrait (ISO 400, 1/250, f/8)");

    // Names are compared without regard to case, so "PORTRAIT" with the same exposure is a
    // duplicate.
    EXPECT_FALSE(model.cameraPresets().saveCameraSettingsPreset("PORTRAIT", std::nullopt));
    EXPECT_EQ(model.state().statusMessage,
              "A camera preset with that name and exposure settings already exists. Choose "
              "another name.");

    // One unknown id refuses the whole deletion: the preset that does exist must remain.
    EXPECT_FALSE(
        model.cameraPresets().deleteCameraSettingsPresets({presets[0].id, Uuid::random()}));
    EXPECT_EQ(model.state().statusMessage, "That camera preset is no longer available.");
    EXPECT_EQ(model.lock().state().cameraSettingsPresets.size(), 1u);
    EXPECT_TRUE(model.cameraPresets().deleteCameraSettingsPresets({presets[0].id}));
    EXPECT_EQ(model.state().statusMessage, "Deleted 1 camera preset");
    EXPECT_TRUE(model.lock().state().cameraSettingsPresets.empty());
}

TEST_F(NamedCameraPresetActionsTest, AnUnreadableFileIsAnErrorAndLeftAlone) {
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "400", .shutter = "1/250", .aperture = "8"});
    std::filesystem::create_directories(presetsFile().parent_path());
    // The JSON breaks off in the middle of an object, so it cannot be parsed. Settings were saved
    // above, so the refusal below cannot come from having nothing to save.
    platform::writeFileAtomically(presetsFile(), "[{\"name\": ");
    StatusHistory statuses(model);

    EXPECT_FALSE(model.cameraPresets().saveCameraSettingsPreset("Portrait", std::nullopt));
    model.cameraPresets().loadCameraSettingsPreset(Uuid::random(), std::nullopt,
                                                   [&](bool succeeded) { loaded = succeeded; });

    EXPECT_EQ(loaded, false);
    ASSERT_EQ(statuses.lines.size(), 1u);
    EXPECT_NE(statuses.lines[0], "Camera preset saved");
    // The content must be the same to the byte; a save that took the unreadable file for an empty
    // list would overwrite it.
    EXPECT_EQ(platform::readWholeFile(presetsFile()), "[{\"name\": ");
}

TEST_F(NamedCameraPresetActionsTest, LoadingWritesThePresetAndLeavesTheSetsLockOff) {
    auto& model = openConnected();
    model.cameraSettings().toggleCameraLock();
    ASSERT_TRUE(model.lock().isLockEnabledForCurrentSet());
    const auto preset = writePreset({.iso = "400", .shutter = "1/250", .aperture = "8"});
    StatusHistory statuses(model);

    model.cameraPresets().loadCameraSettingsPreset(preset.id, std::nullopt,
                                                   [&](bool succeeded) { loaded = succeeded; });
    // The read the arming started ends first.
    runLoop.advance(NamedCameraPresetActions::cameraQuietStep);
    drain();

    EXPECT_EQ(loaded, true);
    EXPECT_TRUE(statuses.contains("Applying " + preset.name + "..."));
    EXPECT_EQ(model.state().statusMessage, "Applied " + preset.name + ". Lock off.");
    EXPECT_EQ(camera().iso, "400");
    EXPECT_EQ(camera().aperture, "8");
    // The Lock must be off in the stored settings too, not only in the running model.
    EXPECT_FALSE(storedSettings().autoPilotEnabled);
    ASSERT_TRUE(model.lock().state().savedPreset);
    EXPECT_EQ(model.lock().state().savedPreset->shutter, "1/250");
    EXPECT_FALSE(model.lock().state().savedPreset->pendingApply);
    EXPECT_FALSE(claimed(model));
}

TEST_F(NamedCameraPresetActionsTest, WithoutASessionTheLoadedPresetIsQueued) {
    auto& model = open();
    const auto preset = writePreset({.iso = "400", .shutter = "1/250", .aperture = "8"});

    model.cameraPresets().loadCameraSettingsPreset(preset.id, std::nullopt);
    runLoop.runUntilIdle();

    EXPECT_EQ(model.state().statusMessage,
              "Loaded " + preset.name + ". Lock off; settings queued for the camera.");
    // With no camera to write to, the values are kept under the offline key for slot 1 and marked
    // pending; a load that reached the camera leaves that mark false.
    const auto& entry = model.lock().presets().at(std::string(offlineCameraKey) + "__slot1");
    EXPECT_EQ(entry.iso, "400");
    EXPECT_TRUE(entry.pendingApply);
    EXPECT_FALSE(claimed(model));
}

TEST_F(NamedCameraPresetActionsTest, APresetWithoutExposureValuesCannotBeLoaded) {
    auto& model = openConnected();
    // A dash is no usable exposure value, and a lens alone does not make a preset loadable.
    const auto preset = writePreset({.iso = "-", .shutter = "-", .aperture = "-", .lens = "EF"});

    model.cameraPresets().loadCameraSettingsPreset(preset.id, std::nullopt);

    EXPECT_EQ(model.state().statusMessage, "Save camera settings first, then create a preset.");
    EXPECT_FALSE(claimed(model));
}

TEST_F(NamedCameraPresetActionsTest, ALoadClaimsBothStripsAndGivesUpWhenOneStaysBusy) {
    auto [first, second] = startLoadOnTheSecondStripWhileTheFirstReads();
    EXPECT_TRUE(claimed(first));
    EXPECT_TRUE(claimed(second));
    EXPECT_FALSE(first.cameraPresets().canLoadCameraPreset());
    runLoop.advance(7.9);
    // This tests that the optional is still empty, not that it holds false. The load is waiting at
    // 7.9 s and has given up by 8.1 s, so its limit lies between the two.
    EXPECT_FALSE(loaded);
    runLoop.advance(0.2);

    EXPECT_EQ(loaded, false);
    EXPECT_EQ(second.state().statusMessage,
              "Camera is busy. Lock is off; try selecting the preset again.");
    EXPECT_FALSE(claimed(first));
    EXPECT_FALSE(claimed(second));
    // Giving up must leave no entry behind that could be applied later.
    EXPECT_TRUE(second.lock().presets().empty());
}

TEST_F(NamedCameraPresetActionsTest, ASessionChangedDuringTheWaitStopsTheLoad) {
    auto [first, second] = startLoadOnTheSecondStripWhileTheFirstReads();
    runLoop.advance(0.1);
    // The session changes about 0.1 s into the wait, far from the limit, so the load ends because
    // of the change and not because the camera stayed busy.
    second.sessions().assignSession(openSession("Second"));
    drain();
    runLoop.advance(0.1);

    EXPECT_EQ(loaded, false);
    EXPECT_EQ(second.state().statusMessage,
              "The camera or session changed. Select the preset again.");
    EXPECT_FALSE(claimed(first));
    EXPECT_FALSE(claimed(second));
    EXPECT_TRUE(second.lock().presets().empty());
}

TEST_F(NamedCameraPresetActionsTest, ABusyStripRefusesTheLoadBeforeChangingAnything) {
    holdBridgeCalls();
    auto& model = openConnected();
    saveForSet(model, 1, {.iso = "800", .shutter = "1/60", .aperture = "4"});
    // The apply is held at the bridge and never drained, which keeps the strip busy when the load
    // is asked for.
    model.cameraSettings().applySavedCameraSettings();
    const auto preset = writePreset({.iso = "400", .shutter = "1/250", .aperture = "8"});

    model.cameraPresets().loadCameraSettingsPreset(preset.id, std::nullopt);

    EXPECT_EQ(model.state().statusMessage,
              "Wait for the current camera operation to finish before switching presets");
    EXPECT_FALSE(model.lock().state().isLoadingCameraSettingsPreset);
    // The refusal comes before the load touches the Set, so its saved ISO is still 800 and not the
    // preset's 400.
    EXPECT_EQ(model.lock().state().savedPreset->iso, "800");
}

}  // namespace
}  // namespace lumora::testing
