#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The data folder's disk fills under a working strip, and frees again.
class FullDiskTest : public ConnectedWorkspaceFixture {
protected:
    void turnDial(const std::string& iso) {
        captureOne.withCamera(bodyID, [&](sim::SimulatedCamera& camera) { camera.iso = iso; });
    }

    void read(DockViewModel& model) {
        runLoop.advance(1);
        model.camera().refreshLiveSettings();
        drain();
        ASSERT_EQ(model.camera().state().liveSettings.iso, camera().iso);
    }

    std::optional<std::string> storedISO(DockViewModel& model) {
        const auto presets =
            storage()
                .readStoredValue<std::map<std::string, SavedPreset>>(storage().presetsURL())
                .value_or(std::map<std::string, SavedPreset>{});
        const auto found = presets.find(LockController::savedPresetKey(
            *model.camera().currentCameraID(), model.sets().selectedSetSlot()));
        return found == presets.end() ? std::optional<std::string>() : found->second.iso;
    }

    // Every file under the storage root with its bytes. Not the reference libraries: their
    // stores write past the file store's seam (the e2e run on a full tmpfs holds them too).
    std::map<std::filesystem::path, std::string> filesOnDisk() {
        std::map<std::filesystem::path, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
            const auto name = entry.path().filename().string();
            if (entry.is_regular_file() && !name.ends_with("Library.json")) {
                files[entry.path()] = platform::readWholeFile(entry.path()).value_or("");
            }
        }
        return files;
    }
};

// Each user action on a full disk (the Set added last, as it selects the new Set): what it would
// say on success, what it says instead, and whether the strip shows what is saved afterwards; then
// the same action once the disk has room.
TEST_F(FullDiskTest, EverySaveOnAFullDiskSaysWhyAndTheStripKeepsWhatIsSaved) {
    auto& model = openConnected();
    turnDial("400");
    read(model);
    model.lock().saveLiveCameraSettings();
    ASSERT_EQ(storedISO(model), "400");

    const std::optional<std::string> elsewhere = (folder / "Elsewhere").string();
    const auto storedFolderConfig = [&] {
        return storage()
            .readStoredValue<FolderConfig>(storage().folderConfigURL())
            .value_or(FolderConfig{});
    };

    struct Action {
        std::string name;
        // What comes before the user's action (the history starts after it).
        std::function<void()> prepare;
        std::function<void()> run;
        std::string success;
        std::string failure;
        // Holds for the strip and the disk alike after a failed run, and fails after a
        // successful one.
        std::function<bool()> asSaved;
    };
    const std::vector<Action> actions{
        {"save live settings",
         [&] {
             turnDial("800");
             read(model);
         },
         [&] { model.lock().saveLiveCameraSettings(); }, "Saved live settings to SET 1",
         "Couldn't save SET 1: the disk is full",
         [&] {
             return model.lock().state().savedPreset->iso == "400" && storedISO(model) == "400";
         }},
        {"arm the Lock", [] {}, [&] { model.cameraSettings().toggleCameraLock(); },
         "Lock armed from current camera settings",
         "Couldn't save the Lock for SET 1: the disk is full",
         [&] {
             return !model.lock().isLockEnabledForCurrentSet() &&
                    !storedSettings().autoPilotEnabled;
         }},
        // The arm row above left the Lock armed once the disk had room.
        {"switch the Lock off", [] {}, [&] { model.cameraSettings().toggleCameraLock(); },
         "Lock off", "Couldn't save the Lock off for SET 1: the disk is full",
         [&] {
             return model.lock().isLockEnabledForCurrentSet() && storedSettings().autoPilotEnabled;
         }},
        {"change the theme", [] {}, [&] { model.preferences().setThemeColor(ThemeColor::green); },
         "Theme color: Green", "Couldn't save the theme color: the disk is full",
         [&] {
             return model.settings().state().orvoSettings.themeColor != ThemeColor::green &&
                    storedSettings().themeColor != ThemeColor::green;
         }},
        {"add a light group", [] {},
         [&] { model.lightTable().addLightGroup(*model.lightTable().nextLightGroupLetter()); },
         "Added light group " + *model.lightTable().nextLightGroupLetter(),
         "Couldn't save the light settings: the disk is full",
         [&, shown = model.lightTable().state().lightSettingsTable.groupCount] {
             return model.lightTable().state().lightSettingsTable.groupCount == shown &&
                    storage()
                            .loadLightSettingsTable(1)
                            .value_or(OrvoLightSettingsTable::default_())
                            .groupCount == shown;
         }},
        {"choose the capture folder", [] {},
         [&] { model.folders().setCaptureFolderPath(elsewhere); }, "Capture folder changed",
         "Couldn't save the capture folder: the disk is full",
         [&] {
             return model.folders().state().folderConfig.capturePath != elsewhere &&
                    storedFolderConfig().capturePath != elsewhere;
         }},
        {"apply a filter", [] {},
         [&] { model.folders().applySelectFilter(SelectFilter{.ratings = {5}}); }, "Filter applied",
         "Couldn't save the filter: the disk is full",
         [&] {
             return model.folders().state().folderConfig.selectFilter.ratings.empty() &&
                    storedFolderConfig().selectFilter.ratings.empty();
         }},
        {"clear the camera", [] {}, [&] { model.cameraAssignments().clearCameraAssignment(1); },
         "Cleared assigned camera", "Couldn't save the camera assignment: the disk is full",
         [&] {
             return model.camera().state().assignments.contains(1) &&
                    storage().loadCameraAssignments().contains(1);
         }},
        {"assign the camera", [] {},
         [&] {
             model.cameraAssignments().assignCamera(model.camera().state().detectedCameras.front(),
                                                    1);
         },
         "NIKON Z 8 assigned to Slot 1", "Couldn't save the camera assignment: the disk is full",
         [&] {
             return !model.camera().state().assignments.contains(1) &&
                    !storage().loadCameraAssignments().contains(1);
         }},
        {"clear the session", [] {}, [&] { model.sessions().clearSessionAssignment(1); },
         "Slot 1 session assignment cleared",
         "Couldn't save the session assignment: the disk is full",
         [&] {
             return model.sessions().state().sessionAssignments.contains(1) &&
                    storage().loadSessionAssignments().contains(1);
         }},
        {"assign the session", [] {}, [&] { model.sessions().assignSession(session, 1); },
         "Shoot assigned to Slot 1", "Couldn't save the session assignment: the disk is full",
         [&] {
             return !model.sessions().state().sessionAssignments.contains(1) &&
                    !storage().loadSessionAssignments().contains(1);
         }},
        {"add a set", [] {}, [&] { model.sets().addSet(1); }, "Added SET 2",
         "Couldn't save the new SET 2: the disk is full",
         [&] {
             return model.sets().setSlots().size() == 1 &&
                    storedSettings().sessionSetSlots[1].size() == 1 &&
                    !model.setTexts().state().setNames.contains(2);
         }},
    };

    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        const auto before = filesOnDisk();
        disk.fill();
        action.prepare();
        StatusHistory statuses(model);
        action.run();
        runLoop.runUntilIdle();
        EXPECT_EQ(model.state().statusMessage, action.failure);
        EXPECT_EQ(model.state().statusStamp.kind, StatusKind::failure);
        EXPECT_FALSE(statuses.contains(action.success));
        EXPECT_TRUE(action.asSaved());
        EXPECT_EQ(filesOnDisk(), before);

        // Room again: the same action saves, and disk and strip agree on the new value.
        disk.free();
        action.prepare();
        StatusHistory afterwards(model);
        action.run();
        runLoop.runUntilIdle();
        EXPECT_TRUE(afterwards.contains(action.success));
        EXPECT_FALSE(action.asSaved());
    }
}

TEST_F(FullDiskTest, ASetRemovedOnAFullDiskStaysWithEverythingSavedForIt) {
    auto& model = openConnected();
    const auto added = model.sets().addSet(1);
    ASSERT_TRUE(added);
    model.setTexts().setNotes("Keep the tray", *added);
    ASSERT_EQ(storage().loadSetNotes()[*added], "Keep the tray");

    disk.fill();
    EXPECT_FALSE(model.sets().removeSet(*added, 1));
    EXPECT_EQ(model.state().statusMessage, "Couldn't save the removal of Set 2: the disk is full");
    EXPECT_EQ(model.sets().setSlots().size(), 2U);
    EXPECT_EQ(storage().loadSetNotes()[*added], "Keep the tray");

    // A note typed while the disk is full is not kept as if it were saved.
    model.setTexts().setNotes("Lost", *added);
    EXPECT_EQ(model.setTexts().state().setNotes.at(*added), "Keep the tray");
    EXPECT_EQ(model.state().statusMessage, "Couldn't save the Set's notes: the disk is full");
}

TEST_F(FullDiskTest, TheLockSaysOnceThatItCannotCheckCapturesAndStillCorrectsDrift) {
    auto& model = openConnected();
    model.cameraSettings().toggleCameraLock();
    ASSERT_EQ(model.state().statusMessage, "Lock armed from current camera settings");
    read(model);
    StatusHistory statuses(model);
    const auto check = [&] {
        runLoop.advance(LockController::lockCaptureVerificationPollInterval);
        model.lock().verifyLockOnLastCapture();
        drain();
    };

    disk.fill();
    check();
    const std::string blind = "Lock can't check captures: the disk holding Lumora's data is full";
    // The arming's confirmation keeps its time on the line first.
    EXPECT_FALSE(statuses.contains(blind));
    runLoop.advance(statusOutcomeHold);
    drain();
    EXPECT_TRUE(statuses.contains(blind));

    // Drift needs no file: the Lock still corrects it, and the checks after it say nothing new.
    turnDial("800");
    read(model);
    EXPECT_TRUE(statuses.contains("Lock correction sent - verifying"));
    check();
    check();
    EXPECT_EQ(std::count(statuses.lines.begin(), statuses.lines.end(), blind), 1);
    EXPECT_EQ(camera().iso, "200");

    // Room again: the line says so, though live reads followed the failure, captures are
    // heard, and one at the wrong ISO warns.
    disk.free();
    check();
    EXPECT_TRUE(statuses.contains("Lock checks captures again"));
    const auto path = (folder / "Sessions" / "Shoot" / "Capture" / "A_0001.CR3").string();
    captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
        state.document(session.sessionID)
            ->imageExposures.push_back(
                {.path = path, .iso = "400", .shutter = "1/125", .aperture = "5.6"});
    });
    ASSERT_TRUE(platform::writeFileAtomically(root() / "captureDonePayload.json",
                                              nlohmann::json{{"rawFilePath", path}}.dump()));
    check();
    EXPECT_TRUE(statuses.contains("Lock warning: last shot ISO 400 vs target 200"));
}

// Writes no user asked for, made by the polls: on a full disk the strip says once that changes
// can't be saved, keeps showing what the cameras and sessions are (undone, the next poll would
// only make it again), and the first poll with room writes it and says so.
TEST_F(FullDiskTest, AutomaticWritesOnAFullDiskSayOnceThatChangesCannotBeSavedAndCatchUp) {
    auto& model = openConnected();
    const auto poll = [&] {
        runLoop.advance(1);
        model.camera().refreshLiveSettings();
        drain();
    };
    struct Automatic {
        std::string name;
        // What comes before, with room on the disk.
        std::function<void()> prepare;
        // Whether the strip and the disk hold what the polls made.
        std::function<bool()> shown;
        std::function<bool()> stored;
    };
    const std::vector<Automatic> rows{
        {"a poll assigns the tethered camera",
         [&] { model.cameraAssignments().clearCameraAssignment(1); },
         [&] { return model.camera().state().assignments.contains(1); },
         [&] { return storage().loadCameraAssignments().contains(1); }},
    };
    const std::string blind = "Changes can't be saved: the disk holding Lumora's data is full";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare();
        ASSERT_FALSE(row.shown());
        disk.fill();
        StatusHistory statuses(model);
        poll();
        poll();
        poll();
        runLoop.advance(statusOutcomeHold);
        drain();
        EXPECT_TRUE(row.shown());
        EXPECT_FALSE(row.stored());
        // The live reads follow it on the line, which keeps it shown.
        EXPECT_EQ(std::count(statuses.lines.begin(), statuses.lines.end(), blind), 1);

        disk.free();
        StatusHistory afterwards(model);
        poll();
        EXPECT_TRUE(row.shown());
        EXPECT_TRUE(row.stored());
        EXPECT_TRUE(afterwards.contains("Changes are saved again"));
    }
}

TEST_F(FullDiskTest, AStartOnAFullDiskSaysChangesCannotBeSaved) {
    disk.fill();
    auto& model = open();
    model.launch().startLaunchEstablishment();
    runLoop.advanceUntil([&] { return !model.launch().state().isEstablishingAfterLaunch; }, 10,
                         0.01);
    EXPECT_EQ(model.state().statusMessage,
              "Changes can't be saved: the disk holding Lumora's data is full");
    EXPECT_EQ(model.state().statusStamp.kind, StatusKind::failure);
}

// A standing failure found while a newer outcome is on the line waits for that outcome's time:
// the Lock's blindness to captures after a refused save, and the changes that can't be saved
// after a refused preset load.
TEST_F(FullDiskTest, AStandingFailureNeverTakesTheLineFromANewerOutcome) {
    auto& model = openConnected();
    model.cameraSettings().toggleCameraLock();
    runLoop.advance(statusOutcomeHold);
    const std::string refused = "Couldn't save the theme color: the disk is full";
    const std::string blind = "Lock can't check captures: the disk holding Lumora's data is full";

    disk.fill();
    StatusHistory statuses(model);
    model.preferences().setThemeColor(ThemeColor::green);
    ASSERT_EQ(model.state().statusMessage, refused);
    runLoop.advance(LockController::lockCaptureVerificationPollInterval);
    model.lock().verifyLockOnLastCapture();
    drain();
    runLoop.advance(statusOutcomeHold / 2);
    drain();
    EXPECT_FALSE(statuses.contains(blind));
    runLoop.advance(statusOutcomeHold / 2);
    drain();
    EXPECT_TRUE(statuses.contains(blind));

    // Room again: the Lock says so.
    disk.free();
    runLoop.advance(LockController::lockCaptureVerificationPollInterval);
    model.lock().verifyLockOnLastCapture();
    drain();
    EXPECT_TRUE(statuses.contains("Lock checks captures again"));
}

// After a write the user asked for failed, the first write that succeeds, whoever made it, says
// that changes are saved again, and the failure leaves the line.
TEST_F(FullDiskTest, TheFirstSaveAfterAUsersFailedSaveSaysChangesAreSavedAgain) {
    auto& model = openConnected();
    disk.fill();
    model.preferences().setThemeColor(ThemeColor::green);
    drain();
    ASSERT_EQ(model.state().statusMessage, "Couldn't save the theme color: the disk is full");

    disk.free();
    StatusHistory afterwards(model);
    model.setTexts().setNotes("Tray", 1);
    model.setTexts().setNotes("Tray two", 1);
    drain();
    ASSERT_EQ(storage().loadSetNotes()[1], "Tray two");
    EXPECT_EQ(afterwards.lines, std::vector<std::string>{"Changes are saved again"});
}

// A write no feature reports (the reference scope's setting) still has the line say that
// changes can't be saved.
TEST_F(FullDiskTest, AFailedWriteNothingReportsSaysChangesCannotBeSaved) {
    auto& model = openConnected();
    runLoop.advance(statusOutcomeHold);
    disk.fill();
    model.references().setReferenceFileScope(ReferenceFileScope::general);
    drain();
    runLoop.advance(statusOutcomeHold);
    drain();
    EXPECT_EQ(model.state().statusMessage,
              "Changes can't be saved: the disk holding Lumora's data is full");
}

}  // namespace
}  // namespace lumora::testing
