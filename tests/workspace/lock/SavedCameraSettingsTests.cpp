/*
 * Saves, stores, reloads and clears camera settings through a workspace's lock controller and
 * checks the status line, the controller's presets and the stored values. An entry is found by
 * camera ID and Set number, and the shown savedPreset also depends on the session the entry was
 * saved in. Live values come from a connected camera or are put in by hand before a save, because
 * a save with nothing live stores nothing.
 */
#include <gtest/gtest.h>

#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

using SavedCameraSettingsTest = ConnectedWorkspaceFixture;

TEST_F(SavedCameraSettingsTest, SaveKeysTheLiveValuesByCameraAndSetAndRewritesEveryTime) {
    auto& model = openConnected();
    const auto key = *model.camera().currentCameraID() + "__slot1";

    model.lock().saveLiveCameraSettings();

    EXPECT_EQ(model.state().statusMessage, "Saved live settings to SET 1");
    // Reads the stored value itself, so the checks show that the save went past the controller's
    // memory. A read that gives nothing becomes an empty map and stops at the next assertion.
    const auto first =
        storage()
            .readStoredValue<std::map<std::string, SavedPreset>>(storage().presetsURL())
            .value_or(std::map<std::string, SavedPreset>{});
    ASSERT_TRUE(first.contains(key));
    EXPECT_EQ(first.at(key).iso, "200");
    EXPECT_EQ(first.at(key).shutter, "1/125");
    EXPECT_FALSE(first.at(key).pendingApply);
    EXPECT_EQ(model.lock().state().savedPreset, model.lock().presets().at(key));

    // The live values haven't changed, so savedAt is what shows the second save: a save that
    // skipped equal settings would leave it as it was. Five seconds pass and more than four are
    // asked for.
    clock.advance(5);
    model.lock().saveLiveCameraSettings();
    EXPECT_GT(model.lock().presets().at(key).savedAt,
              first.at(key).savedAt + std::chrono::seconds(4));
}

TEST_F(SavedCameraSettingsTest, WithoutACameraTheSettingsWaitUnderTheOfflineKey) {
    auto& model = open();
    model.camera().showLiveSettings({.iso = "400", .shutter = "1/250", .aperture = "8"});

    model.lock().saveLiveCameraSettings();

    const auto key = std::string(offlineCameraKey) + "__slot1";
    ASSERT_TRUE(model.lock().presets().contains(key));
    ASSERT_TRUE(model.lock().state().savedPreset);
    EXPECT_EQ(model.lock().state().savedPreset->cameraID, offlineCameraKey);
}

TEST_F(SavedCameraSettingsTest, WithNothingLiveSaveSaysWhatIsAlreadyThere) {
    struct Case {
        std::string name;
        // Empty for no entry at all, otherwise the pending flag of the entry stored before the
        // save.
        std::optional<bool> savedPending;
        std::string status;
    };
    const std::vector<Case> cases = {
        {"nothing saved", std::nullopt, "Read live settings before saving"},
        {"saved", false, "Camera settings are already saved"},
        {"queued", true, "Saved settings are queued for the camera"},
    };
    auto& model = openConnected();
    unplug(model);
    // Read after the unplugging, which leaves the ID in place; the entries go under it so that the
    // save finds them.
    const auto cameraKey = *model.camera().currentCameraID();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Empties Set 1 and refreshes what is shown, so an entry from the round before can't
        // decide the status.
        model.lock().eraseSavedSettings({1});
        model.lock().refreshSavedPreset();
        if (each.savedPending) {
            model.lock().storeSavedPreset({.iso = "400"}, cameraKey, 1, *each.savedPending);
        }
        // A copy of the whole map, so that even a new savedAt on an otherwise equal entry would
        // fail the comparison.
        const auto before = model.lock().presets();

        model.lock().saveLiveCameraSettings();

        EXPECT_EQ(model.state().statusMessage, each.status);
        EXPECT_EQ(model.lock().presets(), before);
    }
}

TEST_F(SavedCameraSettingsTest, StoredValuesTakeTheirStoredForm) {
    auto& model = openConnected();
    const auto cameraKey = *model.camera().currentCameraID();

    // A dash and a blank count as no value, and a lens name alone isn't enough to store an entry.
    EXPECT_FALSE(model.lock().storeSavedPreset({.iso = "-", .shutter = " ", .lens = "EF 50mm"},
                                               cameraKey, 1, false));
    EXPECT_FALSE(model.lock().presets().contains(cameraKey + "__slot1"));

    // One usable value, the shutter, is enough. The placeholders beside it, an aperture of 0 among
    // them, are stored as empty text.
    ASSERT_TRUE(model.lock().storeSavedPreset(
        {.iso = "missing value", .shutter = "1/125", .aperture = "0", .lens = "not available"},
        cameraKey, 1, false));
    const auto& stored = model.lock().presets().at(cameraKey + "__slot1");
    EXPECT_EQ(stored.iso, "");
    EXPECT_EQ(stored.shutter, "1/125");
    EXPECT_EQ(stored.aperture, "");
    EXPECT_EQ(stored.lens, "");
}

TEST_F(SavedCameraSettingsTest, SettingsBelongToTheSessionTheyWereSavedIn) {
    auto& model = openConnected();
    model.lock().saveLiveCameraSettings();
    ASSERT_TRUE(model.lock().state().savedPreset);

    const auto other = openSession("Other");
    model.sessions().assignSession(other);
    drain();
    EXPECT_FALSE(model.lock().state().savedPreset);
    EXPECT_FALSE(model.lock().savedPreset(1));

    // No second save: coming back is enough, since the other session hid the entry without
    // deleting it.
    model.sessions().assignSession(session);
    drain();
    EXPECT_TRUE(model.lock().state().savedPreset);
}

TEST_F(SavedCameraSettingsTest, SettingsSavedWithoutASessionCountOnlyInTheirRun) {
    auto& model = open();
    model.camera().showLiveSettings({.iso = "400", .shutter = "1/250", .aperture = "8"});
    model.lock().saveLiveCameraSettings();
    auto entry = model.lock().presets().begin()->second;
    ASSERT_TRUE(model.lock().isPresetInCurrentSession(entry));

    // As the file holds it after a restart: another run's identity.
    entry.sessionIdentity = "unassigned:" + Uuid::random().string() + ":1";
    storage().writeSavedPresets({{LockController::savedPresetKey(entry.cameraID, 1), entry}});
    model.lock().reloadSavedSettings();

    EXPECT_FALSE(model.lock().isPresetInCurrentSession(entry));
    EXPECT_FALSE(model.lock().state().savedPreset);
    // Kept though it no longer counts: the reload hides such an entry rather than dropping it.
    EXPECT_EQ(model.lock().presets().size(), 1u);
}

TEST_F(SavedCameraSettingsTest, ClearDropsTheEntryAndTurnsTheLockOff) {
    auto& model = openConnected();
    // No save comes first, yet the clear below finds an entry, so turning the lock on stores the
    // live settings too.
    model.cameraSettings().toggleCameraLock();
    ASSERT_TRUE(storedSettings().autoPilotEnabled);

    model.lock().clearSavedCameraSettings();

    EXPECT_EQ(model.state().statusMessage, "Cleared saved camera settings");
    EXPECT_FALSE(model.lock().state().savedPreset);
    EXPECT_TRUE(model.lock().presets().empty());
    EXPECT_FALSE(storedSettings().autoPilotEnabled);

    // Turns the lock on in the settings alone, with no entry behind it. A clear that finds nothing
    // must leave it on.
    model.settings().modifySettings(
        [](OrvoSettings& settings) { settings.autoPilotEnabled = true; });
    model.lock().clearSavedCameraSettings();
    EXPECT_EQ(model.state().statusMessage, "No saved camera settings to clear");
    EXPECT_TRUE(model.lock().isLockEnabledForCurrentSet());
}

TEST_F(SavedCameraSettingsTest, SaveAndClearWaitForAPresetLoad) {
    auto& model = openConnected();
    model.lock().setLoadingCameraSettingsPreset(true);
    // Empty presets alone couldn't tell a refusal from a save followed by a clear, so the proof is
    // that neither call wrote a status line.
    StatusHistory statuses(model);

    model.lock().saveLiveCameraSettings();
    model.lock().clearSavedCameraSettings();

    EXPECT_TRUE(statuses.lines.empty());
    EXPECT_TRUE(model.lock().presets().empty());
}

TEST_F(SavedCameraSettingsTest, VuraZezarudSavesEveryWorkspaceWithACamera) {
    auto& model = openConnected();
    model.sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
    drain();
    const auto cameraKey = model.camera().state().assignments.at(1).cameraID;
    // Changes the simulated body after the workspace has connected, so a save from the values read
    // earlier would miss the 800.
    captureOne.withCamera(bodyID, [](sim::SimulatedCamera& body) { body.iso = "800"; });

    model.lock().saveLiveCameraSettings();

    EXPECT_EQ(model.state().statusMessage, "Saved camera settings for 1 session");
    const auto key = cameraKey + "__slot" + std::to_string(model.sets().selectedSetSlot(1));
    ASSERT_TRUE(model.lock().presets().contains(key));
    // Read afresh from Capture One, not taken from what the strip last showed.
    EXPECT_EQ(model.lock().presets().at(key).iso, "800");
}

}  // namespace
}  // namespace lumora::testing
