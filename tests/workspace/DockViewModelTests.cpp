/*
 * Checks what a strip makes of the stored records when it is built, when its setters announce a
 * change, and how its background executor shuts down. The restore tests write records first, open
 * a strip, then look at its state and, where restoring rewrites a record, at storage as well. The
 * role matters: the primary strip drops stored locks and select filter criteria, while the
 * secondary keeps them. The executor tests need no strip and wrap a shared executor directly.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/Executor.h"
#include "storage/OrvoStorageValues.h"
#include "workspace/StripBackgroundExecutor.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Role = DockViewModelRole;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class DockViewModelConstructionTest : public WorkspaceFixture {};

TEST_F(DockViewModelConstructionTest, RestoresEveryRecordWithoutCallingCaptureOneOrStartingTimers) {
    OrvoSettings stored;
    stored.sessionSetSlots = {{1, {1, 4}}, {2, {2}}};
    stored.selectedSetSlotBySession = {{1, 4}};
    stored.autoPilotEnabled = true;
    stored.lockedSetSlots = {4};
    stored.visibleCameraSlotCount = 3;
    stored.moodboardCaptureOneAlbumIDs = {"album-1"};
    writeStored(stored, storage().settingsURL());
    storage().saveSetNames({{4, "Hero"}});
    storage().saveSetNotes({{1, "Keep the tray"}});
    storage().saveCameraAssignments(
        {{1, CameraAssignment{.slot = 1, .cameraID = "serial:1", .displayName = "A"}},
         {3, CameraAssignment{.slot = 3, .cameraID = "serial:3", .displayName = "C"}}});
    storage().writeSavedPresets(
        {{"serial:1__slot4", SavedPreset{.cameraID = "serial:1", .setSlot = 4}}});
    // Lets anything the saves above have queued run first, and the next line forgets the scripts,
    // so the checks at the end count only what opening the strip causes.
    runLoop.runUntilIdle();
    captureOne.clearScriptsRun();

    auto& model = open();
    const auto& state = model.state();

    EXPECT_EQ(model.setTexts().state().setNames.at(4), "Hero");
    EXPECT_EQ(model.setTexts().state().setNotes.at(1), "Keep the tray");
    // Comes from the selection stored for workspace 1, not from the first entry of its list, which
    // is 1.
    EXPECT_EQ(model.sets().selectedSetSlot(), 4);
    EXPECT_EQ(model.lock().presets().size(), 1u);
    EXPECT_EQ(model.contactSheet().state().selectedCaptureOneMoodboardAlbumIDs,
              std::set<std::string>{"album-1"});
    // Camera slots beyond the two workspaces are dropped and the file rewritten.
    EXPECT_EQ(model.camera().state().assignments.size(), 1u);
    EXPECT_EQ(storage().loadCameraAssignments().size(), 1u);
    // The primary strip never starts with a Lock on.
    EXPECT_FALSE(model.settings().state().orvoSettings.autoPilotEnabled);
    EXPECT_TRUE(model.settings().state().orvoSettings.lockedSetSlots.empty());
    EXPECT_EQ(state.statusMessage, "Starting Lumora...");
    EXPECT_TRUE(model.launch().state().isEstablishingAfterLaunch);
    EXPECT_EQ(model.launch().state().launchEstablishmentMessage, "Preparing workspace");

    const auto written = storedSettings();
    EXPECT_EQ(written.visibleCameraSlotCount, 1);
    // The set count follows the restored list {1, 4}, hence 2, while the stored camera slot count
    // of 3 comes back as 1.
    EXPECT_EQ(written.visibleSetSlotCount, 2);
    EXPECT_EQ(written.selectedSetSlot, 4);
    EXPECT_FALSE(written.autoPilotEnabled);

    EXPECT_TRUE(captureOne.scriptsRun().empty());
    EXPECT_EQ(runLoop.pendingTimerCount(), 0u);
    EXPECT_FALSE(model.helperService().hasHelperServer());
}

TEST_F(DockViewModelConstructionTest, SecondStripKeepsTheStoredLock) {
    OrvoSettings stored;
    stored.sessionSetSlots = {{1, {1}}, {2, {2, 5}}};
    stored.lockedSetSlots = {5};
    stored.autoPilotEnabled = true;
    writeStored(stored, storage().settingsURL());

    // Slot 5 is passed in because the record above stores no selection for workspace 2.
    auto& second = open(Role::secondaryWindow, 5);

    EXPECT_EQ(second.workspaceNumber(), 2);
    EXPECT_EQ(second.sets().selectedSetSlot(), 5);
    EXPECT_EQ(second.settings().state().orvoSettings.lockedSetSlots, std::set<int>{5});
    EXPECT_TRUE(second.settings().state().orvoSettings.autoPilotEnabled);
}

TEST_F(DockViewModelConstructionTest, FirstStartGivesEachWorkspaceOneSet) {
    auto& model = open();

    const auto written = storedSettings();
    EXPECT_EQ(written.sessionSetSlots, (SlotMap<std::vector<int>>{{1, {1}}, {2, {2}}}));
    // Display numbers start at 1 in each workspace while storage slots are shared by both, so
    // storage slot 2 shows as set 1 of workspace 2.
    EXPECT_EQ(written.setDisplayNumbersBySession,
              (SlotMap<SlotMap<int>>{{1, {{1, 1}}}, {2, {{2, 1}}}}));
    EXPECT_EQ(written.nextSetStorageSlot, 3);
    EXPECT_EQ(model.sets().setSlots(), std::vector<int>{1});
}

TEST_F(DockViewModelConstructionTest, RestoreDropsInvalidDuplicateAndForeignSlots) {
    OrvoSettings stored;
    // Workspace 1 loses the second 3 and the out-of-range 0 and 101, leaving {3, 5}. Its 5 is then
    // taken, so workspace 2 ends up empty and is given the free slot 1. Workspace 3 does not
    // exist, so its list goes, and with it the lock on 9.
    stored.sessionSetSlots = {{1, {3, 3, 0, 5, 101}}, {2, {5}}, {3, {9}}};
    stored.lockedSetSlots = {5, 9};
    writeStored(stored, storage().settingsURL());

    // Opened as the secondary strip, since a primary one would clear the locks and hide which of
    // them survive validation.
    auto& model = open(Role::secondaryWindow);

    const auto& settings = model.settings().state().orvoSettings;
    EXPECT_EQ(settings.sessionSetSlots, (SlotMap<std::vector<int>>{{1, {3, 5}}, {2, {1}}}));
    EXPECT_EQ(settings.lockedSetSlots, std::set<int>{5});
}

TEST_F(DockViewModelConstructionTest, RestoreKeepsTheFirstTenSlotsOfAList) {
    OrvoSettings stored;
    // Twelve slots are listed, so 12 and 13 are cut. Slot 2 is left out because workspace 2 owns
    // it and each slot belongs to one workspace.
    stored.sessionSetSlots = {{1, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}, {2, {2}}};
    writeStored(stored, storage().settingsURL());

    auto& model = open();

    EXPECT_EQ(model.sets().setSlots(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(DockViewModelConstructionTest, CaptureOptionsLoseTheirNamingTexts) {
    OrvoSettings stored;
    stored.lastFocusBracketOptions.shotCount = 12;
    stored.lastFocusBracketOptions.namingTemplate = "{set}";
    stored.lastFocusBracketOptions.prefix = "pre";
    stored.lastFocusBracketOptions.useTwoDigitCounter = true;
    stored.lastFocusBracketOptions.focusCounterValue = 14;
    stored.lastExposureBracketOptions.shotCount = 5;
    stored.lastExposureBracketOptions.suffix = "suf";
    stored.lastExposureBracketOptions.includeExposureIndicator = true;
    stored.lastPlateCaptureOptions.affixText = "plate";
    stored.lastPlateCaptureOptions.affixPosition = PlateAffixPosition::prefix;
    writeStored(stored, storage().settingsURL());

    const auto& state = open().captureModes().state();

    EXPECT_EQ(state.focusBracketOptions.shotCount, 12);
    EXPECT_EQ(state.focusBracketOptions.namingTemplate, "");
    EXPECT_EQ(state.focusBracketOptions.prefix, "");
    EXPECT_FALSE(state.focusBracketOptions.useTwoDigitCounter);
    // The counter goes back to 1 along with the naming texts, while the shot counts of 12 and 5
    // are kept.
    EXPECT_EQ(state.focusBracketOptions.focusCounterValue, 1);
    EXPECT_EQ(state.exposureBracketOptions.shotCount, 5);
    EXPECT_EQ(state.exposureBracketOptions.suffix, "");
    EXPECT_FALSE(state.exposureBracketOptions.includeExposureIndicator);
    EXPECT_EQ(state.plateCaptureOptions.affixText, "");
    // The position survives although the text it applies to is emptied.
    EXPECT_EQ(state.plateCaptureOptions.affixPosition, PlateAffixPosition::prefix);
}

TEST_F(DockViewModelConstructionTest, PrimaryStripClearsTheSelectFilterCriteria) {
    FolderConfig config;
    config.selectFilter.scope = SelectFilterScope::captureFolder;
    config.selectFilter.ratings = {4, 5};
    config.selectFilter.colorTags = {2};
    storage().writeFolderConfig(config);

    // The secondary strip has to open first: the primary rewrites the shared file, after which
    // there would be no ratings left to see here.
    auto& second = open(Role::secondaryWindow);
    EXPECT_EQ(second.folders().state().folderConfig.selectFilter.ratings, (std::set<int>{4, 5}));

    auto& primary = open();
    const auto written = storage().readStoredValue<FolderConfig>(storage().folderConfigURL());
    ASSERT_TRUE(written);
    // Only the criteria are emptied; the scope is a setting of its own and stays.
    EXPECT_EQ(written->selectFilter.scope, SelectFilterScope::captureFolder);
    EXPECT_TRUE(written->selectFilter.ratings.empty());
    EXPECT_TRUE(written->selectFilter.colorTags.empty());
    EXPECT_EQ(primary.folders().state().folderConfig, *written);
}

TEST_F(DockViewModelConstructionTest, LightTableOfTheSelectedSetIsNormalised) {
    OrvoSettings stored;
    stored.sessionSetSlots = {{1, {1, 3}}, {2, {2}}};
    stored.selectedSetSlotBySession = {{1, 3}};
    writeStored(stored, storage().settingsURL());
    OrvoLightSettingsTable wide;
    // The count of 40 and the 30 actual groups disagree on purpose. Both must come out as 26, so
    // the two agree after loading.
    wide.groupCount = 40;
    wide.groups = OrvoLightSettingsTable::defaultGroups(30);
    // No enabled columns at all is read as all columns, not as an empty table.
    wide.enabledColumns = {};
    // The file name carries the slot, so it has to match the selected set 3; otherwise the strip
    // would load another table.
    storage().writeLightSettingsTable(wide, storage().lightSettingsDirectoryURL() / "set-3.json");

    const auto& table = open().lightTable().state().lightSettingsTable;

    EXPECT_EQ(table.groupCount, 26);
    EXPECT_EQ(table.groups.size(), 26u);
    EXPECT_EQ(table.enabledColumns, OrvoLightSettingsTable::allColumns());
}

TEST_F(DockViewModelConstructionTest, ClosedStripLeavesNoObserverBehind) {
    auto& model = open();
    model.polling().startPolling();
    // Closes the strip while its polling is running. The model reference dangles from here on and
    // must not be used.
    windows.clear();

    // Saving assignments and pumping the loop would reach any observer or timer the strip had left
    // behind. Getting to the end without a crash is the whole check.
    storage().saveSessionAssignments(
        {{1, CaptureOneSessionAssignment{.slot = 1, .sessionID = "x", .sessionName = "X"}}});
    runLoop.runUntilIdle();
    SUCCEED();
}

TEST_F(DockViewModelConstructionTest, ViewWritesAnnounceEvenWhenTheValueStays) {
    auto& model = open();
    model.lightTable().setLightSettingsPopoverOpen(true);
    model.folders().setCompareCaptureRootPath(std::string("/Volumes/Shoot"));
    // Counted after the first two writes, so the three calls below all repeat a value that is
    // already set.
    const auto changes = model.changes().changeCount();

    model.lightTable().setLightSettingsPopoverOpen(true);
    model.folders().setCompareCaptureRootPath(std::string("/Volumes/Shoot"));
    model.setDockVisualScale(model.state().dockVisualScale);

    // One announcement for each repeated write; a setter that skipped equal values would make this
    // fall short of 3.
    EXPECT_EQ(model.changes().changeCount(), changes + 3);
    EXPECT_TRUE(model.lightTable().state().isLightSettingsPopoverOpen);
    EXPECT_EQ(model.folders().state().compareCaptureRootPath, "/Volumes/Shoot");
}

TEST_F(DockViewModelConstructionTest, TheCompareRevisionFollowsTheSessionsFolders) {
    auto& model = open();
    const auto session = openSession("Shoot");
    model.sessions().setOpenCaptureOneSessions({session});
    // Taken after the first session list is in, so that its arrival is not counted as a folder
    // change.
    const auto revision = model.folders().state().folderCompareSyncRevision;

    auto renamed = session;
    renamed.sessionName = "Renamed";
    model.sessions().setOpenCaptureOneSessions({renamed});
    // A new name leaves the folders alone, so nothing has to be compared again.
    EXPECT_EQ(model.folders().state().folderCompareSyncRevision, revision);

    auto moved = session;
    moved.documentFolderPath = (folder / "Elsewhere").string();
    model.sessions().setOpenCaptureOneSessions({moved});
    // Exactly one step for a moved document folder.
    EXPECT_EQ(model.folders().state().folderCompareSyncRevision, revision + 1);
}

TEST(StripBackgroundExecutorTest, WorkQueuedWhenTheStripClosesIsDropped) {
    platform::QueuedExecutor shared;
    bool ran = false;
    {
        StripBackgroundExecutor strip(shared);
        strip.submit([&] { ran = true; });
        strip.submit([&] { ran = true; });
    }
    // The shared executor outlives the strip and still holds its work.
    EXPECT_EQ(shared.runAll(), 2u);
    EXPECT_FALSE(ran);
}

TEST(StripBackgroundExecutorTest, ClosingWaitsForWorkAlreadyRunning) {
    // One thread only, which the probe at the end relies on.
    platform::ThreadPoolExecutor shared(1);
    StripBackgroundExecutor strip(shared);
    std::promise<void> started;
    std::promise<void> release;
    std::atomic<bool> finished = false;
    // share() turns the move-only future into a copyable one, so the lambda that holds it can be
    // copied too.
    strip.submit([&, go = release.get_future().share()] {
        started.set_value();
        go.wait();
        finished = true;
    });
    // Without this wait the work might still be queued when the strip closes, and it would be
    // dropped instead of waited for.
    started.get_future().wait();

    std::atomic<bool> finishedWhenClosed = false;
    // close() blocks until the running work ends, and that work waits for the release given below.
    // Calling it on this thread would deadlock.
    std::thread closer([&] {
        strip.close();
        // Read right after close() returns, so it records whether the work was done by then and
        // not merely by the end of the test.
        finishedWhenClosed = finished.load();
    });
    release.set_value();
    closer.join();

    EXPECT_TRUE(finishedWhenClosed);
    // Closed for good: later work never starts.
    std::promise<void> probe;
    bool ranAfterClose = false;
    strip.submit([&] { ranAfterClose = true; });
    // Goes straight to the shared pool, behind anything the closed strip might have queued on its
    // single thread. Once the probe has run, late work would have had its turn, so no sleep is
    // needed.
    shared.submit([&] { probe.set_value(); });
    probe.get_future().wait();
    EXPECT_FALSE(ranAfterClose);
}

}  // namespace
}  // namespace lumora::testing
