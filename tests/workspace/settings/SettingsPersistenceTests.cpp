/*
 * Checks how a model's settings record and the shared files stay in step when several strips write
 * them. Two routes matter: a write merges the model's own changes into what the file holds at that
 * moment, and a polling strip reloads when the store announces a change. The tests rewrite files
 * behind a model's back or open a second strip, let the run loop settle, and then compare memory
 * with disk. Several also count announcements, because a strip that answered a reload with a write
 * would set the strips writing back and forth.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Role = DockViewModelRole;

class DockViewModelPersistenceTest : public WorkspaceFixture {
protected:
    // Counts the store's shared-state announcements from now on.
    void countSharedWrites() {
        sharedWrites = 0;
        counter = notifications.addObserver(
            std::string(OrvoStorage::sharedSessionStateDidChangeNotification),
            [this](const platform::Notification&) { ++sharedWrites; });
    }

    // The store's announcement of a shared-state write, as another writer's would reach every
    // strip that polls; the announcement itself is not one of the counted writes.
    void announceSharedStateChange() {
        // Call countSharedWrites first. Its observer counts this post as well, and the decrement
        // takes it out again.
        notifications.post(std::string(OrvoStorage::sharedSessionStateDidChangeNotification),
                           root());
        --sharedWrites;
    }

    int sharedWrites = 0;
    // Keeps the observer registered. It is declared after sharedWrites and so is destroyed before
    // the number its callback changes.
    platform::ObserverToken counter;
};

// replace and target are passed on to persistSettings; expectedWorkspace1 is the list the file
// must hold for workspace 1 afterwards.
struct MergeCase {
    const char* name;
    bool replace;
    int target;
    std::vector<int> expectedWorkspace1;
};

// A reader that holds on to part of the record while another feature changes something else
// (a camera change unlocking Sets while the Set lists are walked) must not be left with freed
// storage.
TEST_F(DockViewModelPersistenceTest, AChangeLeavesWhatItDoesNotTouchInPlace) {
    auto& model = open();
    model.sets().addSet(1);
    // The references below are held across all the later changes. The test relies on a change
    // altering fields in place instead of building new lists.
    const auto access = model.settings().access();
    const auto& record = access.read();
    const auto& lists = record.sessionSetSlots.at(1);
    const auto& labelStyle = record.slotLabelStyle;
    // A copy by value, so that the contents can be compared as well as the addresses.
    const auto listed = lists;

    model.lock().setLockEnabled(true);
    int announced = 0;
    // Subscribed only after the lock change, so that the count covers just the two theme writes.
    auto subscription = model.changes().subscribe([&] { ++announced; });
    access.changeAndStore([](OrvoSettings& settings) { settings.themeColor = ThemeColor::blue; });
    access.changeAndStore([](OrvoSettings& settings) { settings.themeColor = ThemeColor::blue; });

    EXPECT_EQ(&access.read(), &record);
    // A list that was erased and inserted again, even with equal contents, could sit at another
    // address and leave the earlier reference dangling.
    EXPECT_EQ(&access.read().sessionSetSlots.at(1), &lists);
    EXPECT_EQ(&access.read().slotLabelStyle, &labelStyle);
    EXPECT_EQ(lists, listed);
    EXPECT_TRUE(record.autoPilotEnabled);
    EXPECT_EQ(record.themeColor, ThemeColor::blue);
    // The second write changes nothing and announces nothing.
    EXPECT_EQ(announced, 1);
}

// The secondary strip owns workspace 2 and remembers {7} for workspace 1, while the file has since
// changed to {1, 2}. A plain write, or one that replaces workspace 2, keeps the file's {1, 2}.
// Only replacing workspace 1 puts {7} back.
TEST_F(DockViewModelPersistenceTest, MergeKeepsTheOtherWorkspaceUnlessReplacing) {
    for (const auto& merge :
         {MergeCase{"plain", false, 2, {1, 2}}, MergeCase{"replace workspace 2", true, 2, {1, 2}},
          MergeCase{"replace workspace 1", true, 1, {7}}}) {
        SCOPED_TRACE(merge.name);
        windows.clear();
        OrvoSettings stored;
        stored.sessionSetSlots = {{1, {7}}, {2, {4}}};
        writeStored(stored, storage().settingsURL());
        auto& second = open(Role::secondaryWindow);
        OrvoSettings onDisk;
        // The strip is not polling, so it does not take this in and still holds its older lists.
        // Workspace 2 is left out on purpose: its {4} can only come from the strip's memory.
        onDisk.sessionSetSlots = {{1, {1, 2}}};
        writeStored(onDisk, storage().settingsURL());

        second.settings().persistSettings(merge.replace, false, merge.target);

        const auto written = storedSettings();
        EXPECT_EQ(written.sessionSetSlots.at(1), merge.expectedWorkspace1);
        EXPECT_EQ(written.sessionSetSlots.at(2), std::vector<int>{4});
    }
}

// The strip owns slots 2 and 4. Its locks {2} replace the file's lock on 4, while the lock on slot
// 1 belongs to the other workspace and stays, giving {1, 2}. Its selection goes under workspace 2
// only; the plain selectedSetSlot remains the primary's 3.
TEST_F(DockViewModelPersistenceTest, MergeKeepsOtherLocksAndOnlyThePrimaryWritesItsSelection) {
    OrvoSettings stored;
    stored.sessionSetSlots = {{1, {1, 3}}, {2, {2, 4}}};
    stored.selectedSetSlotBySession = {{1, 3}, {2, 2}};
    stored.selectedSetSlot = 3;
    stored.lockedSetSlots = {1, 4};
    writeStored(stored, storage().settingsURL());
    auto& second = open(Role::secondaryWindow, 4);
    // Written again so that the merge starts from this exact record, whatever opening the strip
    // may have stored.
    writeStored(stored, storage().settingsURL());

    second.settings().modifySettings([](OrvoSettings& settings) { settings.lockedSetSlots = {2}; });
    second.settings().persistSettings();

    const auto written = storedSettings();
    EXPECT_EQ(written.lockedSetSlots, (std::set<int>{1, 2}));
    EXPECT_EQ(written.selectedSetSlotBySession.at(2), 4);
    EXPECT_EQ(written.selectedSetSlotBySession.at(1), 3);
    EXPECT_EQ(written.selectedSetSlot, 3);
}

TEST_F(DockViewModelPersistenceTest, MergeWithoutAFileWritesThisModelsEntries) {
    auto& model = open();
    // With no file there is nothing to merge with, yet the model still limits itself to its own
    // share.
    std::filesystem::remove(storage().settingsURL());
    model.settings().modifySettings([](OrvoSettings& settings) {
        settings.lockedSetSlots = {1, 2};
        settings.nextSetStorageSlot = 2;
    });

    model.settings().persistSettings();

    const auto written = storedSettings();
    EXPECT_EQ(written.sessionSetSlots, model.settings().state().orvoSettings.sessionSetSlots);
    // Slot 2 belongs to workspace 2, so the primary does not write a lock for it. The counter also
    // moves from 2 to 3, because slots 1 and 2 are both in use.
    EXPECT_EQ(written.lockedSetSlots, std::set<int>{1});
    EXPECT_EQ(written.nextSetStorageSlot, 3);
}

TEST_F(DockViewModelPersistenceTest, TwoStripsTakeInEachOthersSetsWithoutWritingBackAndForth) {
    auto& primary = open();
    auto& second = open(Role::secondaryWindow);
    primary.polling().startPolling();
    second.polling().startPolling();
    // Lets the work of opening and polling finish, so that its writes are not counted below.
    runLoop.runUntilIdle();
    countSharedWrites();

    const auto added = second.sets().addSet(2);
    runLoop.runUntilIdle();

    ASSERT_TRUE(added);
    // The primary takes in the list of workspace 2, while its own list stays at slot 1.
    EXPECT_EQ(primary.settings().state().orvoSettings.sessionSetSlots.at(2),
              (std::vector<int>{2, *added}));
    EXPECT_EQ(primary.sets().setSlots(), std::vector<int>{1});
    // The other strip's Sets are named in this strip too: the phone's snapshot is built here.
    EXPECT_EQ(primary.setTexts().state().setNames, second.setTexts().state().setNames);
    EXPECT_TRUE(primary.setTexts().state().setNames.contains(*added));
    // The number of writes one addition needs is left open. What matters is that it does not grow
    // once both strips agree.
    const int afterAdd = sharedWrites;
    EXPECT_GE(afterAdd, 1);

    // Nothing left to take in: a reload of either strip writes nothing more.
    announceSharedStateChange();
    runLoop.runUntilIdle();
    EXPECT_EQ(sharedWrites, afterAdd);

    // A write by the primary must not carry an older list for workspace 2 that would undo the
    // addition, nor move the second strip's selection.
    primary.sets().selectSet(1);
    runLoop.runUntilIdle();
    EXPECT_EQ(second.settings().state().orvoSettings.sessionSetSlots.at(2),
              (std::vector<int>{2, *added}));
    EXPECT_EQ(second.sets().selectedSetSlot(), *added);
}

TEST_F(DockViewModelPersistenceTest, ASessionBoundInOneStripReachesTheOtherWithoutAnEcho) {
    OrvoSettings stored;
    stored.sessionWorkflowMode = SessionWorkflowMode::multi;
    stored.multiWindowEnabled = true;
    writeStored(stored, storage().settingsURL());
    auto& primary = open();
    auto& second = open(Role::secondaryWindow);
    primary.polling().startPolling();
    second.polling().startPolling();
    // Locks the second strip's Set and waits until the primary knows of it. Without that, the
    // empty lock sets checked later would prove nothing.
    second.lock().setLockEnabled(true);
    second.settings().persistSettings();
    runLoop.runUntilIdle();
    ASSERT_TRUE(primary.settings().state().orvoSettings.lockedSetSlots.contains(
        second.sets().selectedSetSlot()));
    countSharedWrites();

    // Binding a session changes the assignments and clears the lock. Both have to reach the other
    // strip, and neither strip may put the old lock back from its own memory.
    second.sessions().assignSession(openSession("Second"));
    runLoop.runUntilIdle();

    ASSERT_TRUE(primary.sessions().state().sessionAssignments.contains(2));
    EXPECT_EQ(primary.sessions().state().sessionAssignments.at(2).sessionName, "Second");
    // A Lock never carries over to another session, in either strip or on disk.
    EXPECT_TRUE(primary.settings().state().orvoSettings.lockedSetSlots.empty());
    EXPECT_TRUE(storedSettings().lockedSetSlots.empty());
    const int afterAssign = sharedWrites;

    announceSharedStateChange();
    runLoop.runUntilIdle();
    EXPECT_EQ(sharedWrites, afterAssign);
}

// The same assignment lies on disk throughout, so any reload would show it. Each step removes one
// obstacle until only the last announcement may cause a reload.
TEST_F(DockViewModelPersistenceTest, ReloadOnlyRunsWhilePollingAndForThisStore) {
    auto& model = open();
    const auto session = openSession("A");
    const auto assignment =
        CaptureOneSessionAssignment{.slot = 1,
                                    .sessionID = session.sessionID,
                                    .sessionName = session.sessionName,
                                    .documentFolderPath = session.documentFolderPath,
                                    .capturePath = session.capturePath,
                                    .selectsPath = session.selectsPath,
                                    .outputPath = session.outputPath};

    // The model is not polling yet, so the change on disk must not reach it.
    storage().saveSessionAssignments({{1, assignment}});
    runLoop.runUntilIdle();
    EXPECT_TRUE(model.sessions().state().sessionAssignments.empty());

    model.polling().startPolling();
    // One announcement names another store and the next names none at all. Both must be ignored,
    // and starting to poll must not have loaded the file by itself.
    notifications.post(std::string(OrvoStorage::sharedSessionStateDidChangeNotification),
                       std::filesystem::path("/elsewhere"));
    notifications.post(std::string(OrvoStorage::sharedSessionStateDidChangeNotification));
    runLoop.runUntilIdle();
    EXPECT_TRUE(model.sessions().state().sessionAssignments.empty());

    // Polling is on and the announcement carries this store's root, so the assignment is read.
    notifications.post(std::string(OrvoStorage::sharedSessionStateDidChangeNotification), root());
    runLoop.runUntilIdle();
    EXPECT_EQ(model.sessions().state().sessionAssignments.at(1), assignment);
}

TEST_F(DockViewModelPersistenceTest, UnreadableSettingsDoNotWipeTheSetsOnReload) {
    auto& model = open();
    model.polling().startPolling();
    model.sets().addSet(1);
    model.settings().modifySettings(
        [](OrvoSettings& settings) { settings.autoPilotEnabled = true; });
    runLoop.runUntilIdle();
    // A copy by value taken once everything has settled, to compare the whole record after the
    // failed reload.
    const auto before = model.settings().state().orvoSettings;

    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before the announcement goes out.
    std::ofstream(storage().settingsURL()) << "{ not json";
    notifications.post(std::string(OrvoStorage::sharedSessionStateDidChangeNotification), root());
    runLoop.runUntilIdle();

    EXPECT_EQ(model.settings().state().orvoSettings, before);
    EXPECT_EQ(model.sets().setSlots().size(), 2u);
}

TEST_F(DockViewModelPersistenceTest, ReloadTakesInSharedPreferencesAndLeavesTheWindowsOwn) {
    auto& model = open();
    model.polling().startPolling();
    runLoop.runUntilIdle();
    auto stored = storedSettings();
    stored.themeColor = ThemeColor::teal;
    stored.appLanguage = AppLanguage::french;
    stored.slotLabelStyle = "SHOT";
    stored.folderRefreshCadence = FolderRefreshCadence::manual;
    // The window takes these in on its own notice; the panel is the window's own view.
    stored.dockEdge = DockEdge::bottom;
    stored.windowStackingMode = WindowStackingMode::menuBar;
    stored.selectedUtilityPanel = UtilityPanel::scripter;
    const auto before = model.settings().state().orvoSettings;
    countSharedWrites();

    // This write makes one announcement of its own, which is the single one counted below. A
    // second would mean that the strip wrote something back after reloading.
    writeStored(stored, storage().settingsURL());

    const auto& shown = model.settings().state().orvoSettings;
    EXPECT_EQ(shown.themeColor, ThemeColor::teal);
    EXPECT_EQ(shown.appLanguage, AppLanguage::french);
    EXPECT_EQ(shown.slotLabelStyle, "SHOT");
    EXPECT_EQ(shown.folderRefreshCadence, FolderRefreshCadence::manual);
    // The file now differs from the model in these three fields. They must neither show up in
    // memory nor be mistaken for changes the strip made itself.
    EXPECT_EQ(shown.dockEdge, before.dockEdge);
    EXPECT_EQ(shown.windowStackingMode, before.windowStackingMode);
    EXPECT_EQ(shown.selectedUtilityPanel, before.selectedUtilityPanel);
    // Taking the file in writes nothing back, and the strip's next write keeps what it left.
    EXPECT_EQ(sharedWrites, 1);
    // Adding a Set writes the settings again. The merge has to leave the three fields as the file
    // has them, although the strip's memory still holds other values.
    model.sets().addSet(1);
    runLoop.runUntilIdle();
    const auto written = storedSettings();
    EXPECT_EQ(written.dockEdge, DockEdge::bottom);
    EXPECT_EQ(written.windowStackingMode, WindowStackingMode::menuBar);
    EXPECT_EQ(written.selectedUtilityPanel, UtilityPanel::scripter);
    EXPECT_EQ(written.themeColor, ThemeColor::teal);
}

// A strip that has not taken the file in (it does not poll yet, or the notice is still on its
// way) writes only what it changed itself, even when it writes the whole record.
TEST_F(DockViewModelPersistenceTest, AWriteKeepsWhatAnotherWriterChangedMeanwhile) {
    // Neither strip polls here, so each knows only its own edits, and the file is the one place
    // where they meet.
    auto& primary = open();
    auto& second = open(Role::secondaryWindow);
    primary.preferences().setThemeColor(ThemeColor::teal);
    primary.preferences().selectUtilityPanel(UtilityPanel::scripter);
    second.preferences().setAppLanguage(AppLanguage::german);
    // Asks for the widest write there is, which would put the old orange theme back if unchanged
    // fields were written too.
    second.settings().persistSettings(true, true);
    runLoop.runUntilIdle();

    auto written = storedSettings();
    EXPECT_EQ(written.themeColor, ThemeColor::teal);
    EXPECT_EQ(written.selectedUtilityPanel, UtilityPanel::scripter);
    EXPECT_EQ(written.appLanguage, AppLanguage::german);
    // Still orange in memory, so the teal in the file was kept by the merge and not learned
    // through a reload.
    EXPECT_EQ(second.settings().state().orvoSettings.themeColor, ThemeColor::orange);

    // Nothing readable on disk: the strip's own values are all there is to write.
    std::ofstream(storage().settingsURL()) << "{ not json";
    // The broken file offers nothing to merge, so this time the strip's orange does reach the
    // disk, and the earlier teal is lost.
    second.settings().persistSettings();
    written = storedSettings();
    EXPECT_EQ(written.themeColor, ThemeColor::orange);
    EXPECT_EQ(written.appLanguage, AppLanguage::german);
}

TEST_F(DockViewModelPersistenceTest, HelperAccessReloadHandsTheServerNewCredentials) {
    auto& model = open();
    // Has to run before the save, since the update is handed to a running server.
    model.helperService().startHelperServer();
    HelperDeviceAuthorization phone{.deviceID = "phone",
                                    .deviceName = "Phone",
                                    .authorizationToken = "secret",
                                    .canControl = true};

    // No polling is started in this test, so this reload does not depend on it the way the
    // settings reload does.
    storage().saveHelperDeviceAuthorizations({phone});
    runLoop.runUntilIdle();

    ASSERT_EQ(model.helperService().state().helperDeviceAuthorizations.size(), 1u);
    // Exactly one update, keyed by device ID with the token as its value.
    ASSERT_EQ(helperServices.credentialUpdates.size(), 1u);
    EXPECT_EQ(helperServices.credentialUpdates[0].at("phone"), "secret");
}

}  // namespace
}  // namespace lumora::testing
