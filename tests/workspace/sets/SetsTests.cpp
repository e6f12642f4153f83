/*
 * Exercises the Set side of a workspace model: handing out storage slots, adding, removing,
 * selecting and looking up Sets, storing their texts, and deciding whether a Set holds saved
 * information. Tests put a settings record on disk through openWith, act on the opened model, then
 * compare its state with what storage reads back. A storage slot is the key under which a Set's
 * data is kept, while its display number is what labels and messages show; the two often differ,
 * so check which one an expectation uses.
 */
#include <gtest/gtest.h>

#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Role = DockViewModelRole;

class DockViewModelSetsTest : public WorkspaceFixture {
protected:
    // A primary strip whose workspaces list the given Sets with the given display numbers.
    DockViewModel& openWith(SlotMap<std::vector<int>> lists, SlotMap<SlotMap<int>> numbers = {},
                            SlotMap<int> selections = {}, int next = 3) {
        // The record has to be on disk before open() runs, because the model starts from what it
        // finds there.
        OrvoSettings stored;
        stored.sessionSetSlots = std::move(lists);
        stored.setDisplayNumbersBySession = std::move(numbers);
        stored.selectedSetSlotBySession = std::move(selections);
        // The default counter of 3 follows slots 1 and 2, which the tests give to the two
        // workspaces. Where a test also lists slot 3, allocation has to step over it.
        stored.nextSetStorageSlot = next;
        writeStored(stored, storage().settingsURL());
        return open();
    }
};

// One starting position of the slot counter. Workspace 2 always holds slot 2 in these rows, so the
// slots in use are workspace1 plus 2.
struct AllocationCase {
    const char* name;
    int next;
    std::vector<int> workspace1;
    int expected;
    int expectedNext;
};

// The search starts at the counter, skips slots listed by any workspace and leaves the counter one
// past the slot taken. With 99 and 100 in use, a counter of 99 wraps to 1, finds 1 and 2 taken and
// gives 3, leaving 4. Taking slot 100 leaves 101, so a stored counter may lie one past the range,
// which the last row then starts from.
TEST_F(DockViewModelSetsTest, StorageSlotsAreTakenRoundRobin) {
    for (const auto& allocation :
         {AllocationCase{"after the counter", 7, {1, 7, 8}, 9, 10},
          AllocationCase{"wraps past 100", 99, {1, 99, 100}, 3, 4},
          AllocationCase{"takes slot 100", 100, {1}, 100, 101},
          AllocationCase{"clamps a counter past 100", 101, {1, 100}, 3, 4}}) {
        SCOPED_TRACE(allocation.name);
        // The previous row's windows go before the next record is written, so that no earlier
        // model is left working on the same store.
        windows.clear();
        auto& model = openWith({{1, allocation.workspace1}, {2, {2}}}, {}, {}, allocation.next);
        // Sets the counter once more in memory, so that the row starts from exactly this value
        // whatever opening made of the stored one.
        model.settings().modifySettings(
            [&](OrvoSettings& settings) { settings.nextSetStorageSlot = allocation.next; });

        EXPECT_EQ(model.sets().takeNextSetStorageSlot(), allocation.expected);
        EXPECT_EQ(model.settings().state().orvoSettings.nextSetStorageSlot,
                  allocation.expectedNext);
    }
}

TEST_F(DockViewModelSetsTest, AReusedStorageSlotStartsEmpty) {
    // Leaves one leftover of each kind under slot 5, which no workspace lists. Slot 5 is therefore
    // free and, with the counter at 5, the next to be handed out.
    storage().saveSetNames({{5, "Old set"}});
    storage().saveSetNotes({{5, "Old notes"}});
    storage().saveSetNotesMeasurements({{5, SetNotesMeasurements{.cameraHeight = "1 m"}}});
    storage().writeSavedPresets(
        {{"serial:1__slot5", SavedPreset{.cameraID = "serial:1", .setSlot = 5, .iso = "200"}}});
    // Three groups, unlike the six expected at the end, so that a table loaded from the old file
    // would be noticed.
    storage().saveLightSettingsTable(3, OrvoLightSettingsTable::defaultGroups(3),
                                     OrvoLightSettingsTable::allColumns(), 5);
    storage().writeCaptureOneAdjustState(CaptureOneAdjustState::empty(),
                                         storage().captureOneAdjustSetURL(5));
    auto& reopened = openWith({{1, {1}}, {2, {2}}}, {}, {}, 5);
    // Proves that the old name was really loaded; otherwise its replacement below would show
    // nothing about addSet.
    ASSERT_EQ(reopened.setTexts().state().setNames.count(5), 1u);

    const auto added = reopened.sets().addSet(1);

    ASSERT_EQ(added, 5);
    // The new Set gets a generated name from its display number 2, not from its slot 5. The other
    // texts have no default and must be gone.
    EXPECT_EQ(reopened.setTexts().state().setNames.at(5), "SET-2");
    EXPECT_EQ(reopened.setTexts().state().setNotes.count(5), 0u);
    EXPECT_EQ(reopened.setTexts().state().setNotesMeasurements.count(5), 0u);
    EXPECT_FALSE(reopened.sets().hasSavedCameraSettings(5));
    EXPECT_TRUE(reopened.lock().presets().empty());
    // From here the files are checked too, since clearing only the model's copy would bring the
    // old data back at the next load.
    EXPECT_TRUE(storage().loadSetNotes().empty());
    EXPECT_FALSE(storage().loadLightSettingsTable(5));
    EXPECT_FALSE(std::filesystem::exists(storage().captureOneAdjustSetURL(5)));
    EXPECT_EQ(reopened.lightTable().state().lightSettingsTable.groupCount, 6);
}

TEST_F(DockViewModelSetsTest, NewSetsTakeTheNextFreeDisplayNumberAfterTheReference) {
    // Slots 1, 3 and 4 show as numbers 1, 2 and 5, and slot 3 is selected. The search starts after
    // its number 2, so the new Set becomes number 3 and is listed directly behind slot 3, not at
    // the end.
    auto& model =
        openWith({{1, {1, 3, 4}}, {2, {2}}}, {{1, {{1, 1}, {3, 2}, {4, 5}}}}, {{1, 3}}, 10);

    const auto between = model.sets().addSet(1);
    ASSERT_EQ(between, 10);
    EXPECT_EQ(model.sets().displayNumber(10), 3);
    EXPECT_EQ(model.sets().setSlots(), (std::vector<int>{1, 3, 10, 4}));
    EXPECT_EQ(model.sets().selectedSetSlot(), 10);
    EXPECT_EQ(model.state().statusMessage, "Added SET 3");

    // The reference is the current selection. From slot 4 with number 5 the next number is 6,
    // although 4 is still unused.
    model.sets().selectSet(4);
    const auto last = model.sets().addSet(1);
    EXPECT_EQ(model.sets().displayNumber(*last), 6);
    EXPECT_EQ(model.sets().setSlots().back(), *last);
    EXPECT_EQ(storedSettings().sessionSetSlots.at(1), model.sets().setSlots());
}

// No numbers are stored, so the three Sets count as 1 to 3 and the new one is 4. The generated
// name trims and capitalises the style, whereas the label uses it as it stands: "look " plus a
// space plus 4 gives two spaces. A style that is not accepted, such as FRAME, falls back to SET in
// the name.
TEST_F(DockViewModelSetsTest, NewSetNamesUseTheCleanedLabelStyle) {
    auto& model = openWith({{1, {1, 3, 4}}, {2, {2}}});
    model.settings().modifySettings(
        [](OrvoSettings& settings) { settings.slotLabelStyle = "look "; });

    const auto added = model.sets().addSet(1);
    EXPECT_EQ(model.setTexts().state().setNames.at(*added), "LOOK-4");
    EXPECT_EQ(model.sets().setSlotLabel(*added), "look  4");

    model.settings().modifySettings(
        [](OrvoSettings& settings) { settings.slotLabelStyle = "FRAME"; });
    EXPECT_EQ(model.setTexts().state().setNames.at(*model.sets().addSet(1)), "SET-5");
}

TEST_F(DockViewModelSetsTest, AddingStopsAtTheLimits) {
    // Workspace 1 already lists ten Sets, which is the limit for one workspace. The refusal is
    // silent: no slot is returned and the status message stays as it was.
    auto& model = openWith({{1, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, {2, {2}}});
    const auto status = model.state().statusMessage;

    EXPECT_FALSE(model.sets().addSet(1));
    EXPECT_EQ(model.state().statusMessage, status);

    // Workspace 2 has room for more Sets, but listing slots 1 to 100 under workspace 3 leaves no
    // storage slot free. This refusal does report a message.
    model.settings().modifySettings([](OrvoSettings& settings) {
        for (int slot = 1; slot <= 100; ++slot) {
            settings.sessionSetSlots[3].push_back(slot);
        }
    });
    EXPECT_FALSE(model.sets().addSet(2));
    EXPECT_EQ(model.state().statusMessage, "No additional set storage is available");
}

TEST_F(DockViewModelSetsTest, RemovingKeepsNumbersAndSelectsTheFollowingSet) {
    auto& model =
        openWith({{1, {1, 3, 4, 5}}, {2, {2}}}, {{1, {{1, 1}, {3, 2}, {4, 3}, {5, 4}}}}, {{1, 1}});
    model.setTexts().setName("Key light", 4);
    model.settings().modifySettings([](OrvoSettings& settings) { settings.lockedSetSlots = {4}; });

    // Slot 4 shows as number 3, which is what the message names. The selection moves to the
    // following slot 5 even though slot 1 was selected, and slot 5 keeps its number 4. The name
    // and the lock of slot 4 go with it.
    EXPECT_EQ(model.sets().removeSet(4, 0), 5);
    EXPECT_EQ(model.state().statusMessage, "Removed Set 3");
    EXPECT_EQ(model.sets().selectedSetSlot(), 5);
    EXPECT_EQ(model.sets().displayNumber(5), 4);
    EXPECT_EQ(model.setTexts().state().setNames.count(4), 0u);
    EXPECT_TRUE(model.settings().state().orvoSettings.lockedSetSlots.empty());

    // Slot 5 is now the last in the list, so the selection falls back to the one before it.
    EXPECT_EQ(model.sets().removeSet(5, 1), 3);
    EXPECT_EQ(model.sets().selectedSetSlot(), 3);

    // Numbers 1 and 2 remain, so a Set added after slot 3 takes number 3 again. Numbers of removed
    // Sets are reusable.
    model.sets().selectSet(3);
    const auto added = model.sets().addSet(1);
    EXPECT_EQ(model.sets().displayNumber(*added), 3);
}

TEST_F(DockViewModelSetsTest, TheLastSetOfAWorkspaceIsNeverRemoved) {
    auto& model = openWith({{1, {1}}, {2, {2}}});

    // Slot 1 is the only Set of workspace 1 and slot 2 the only one of workspace 2, so neither
    // call returns a slot to select.
    EXPECT_FALSE(model.sets().removeSet(1, 1));
    EXPECT_FALSE(model.sets().removeSet(2, 3));
    model.sets().removeLastSet();
    EXPECT_EQ(model.sets().setSlots(), std::vector<int>{1});
}

TEST_F(DockViewModelSetsTest, SelectingLoadsTheSetOnlyWhenThisWorkspaceListsIt) {
    auto& model = openWith({{1, {1, 3}}, {2, {2}}});

    // Slot 2 exists but belongs to workspace 2, so the request leaves the selection alone.
    model.sets().selectSet(2);
    EXPECT_EQ(model.sets().selectedSetSlot(), 1);

    model.sets().selectSet(3);
    EXPECT_EQ(model.sets().selectedSetSlot(), 3);
    EXPECT_EQ(model.state().statusMessage, "Loaded SET 2");
    // The primary strip stores its selection twice, under its workspace and in the plain field.
    EXPECT_EQ(storedSettings().selectedSetSlotBySession.at(1), 3);
    EXPECT_EQ(storedSettings().selectedSetSlot, 3);
}

TEST_F(DockViewModelSetsTest, TextsOfASet) {
    auto& model = openWith({{1, {1}}, {2, {2}}});

    // A name is kept exactly as typed, outer spaces included, but one made of whitespace alone
    // removes the entry. Slot 101 is out of range and is ignored.
    model.setTexts().setName("  Hero  ", 1);
    EXPECT_EQ(storage().loadSetNames().at(1), "  Hero  ");
    model.setTexts().setName(" \n ", 1);
    EXPECT_EQ(model.setTexts().state().setNames.count(1), 0u);
    model.setTexts().setNotes("ignored", 101);
    EXPECT_TRUE(model.setTexts().state().setNotes.empty());

    model.setTexts().setCameraHeight("1.2 m", 1);
    model.setTexts().setDistanceToSubject("3 m", 1);
    // Clearing one measurement keeps the entry while the other still has text. Once both are blank
    // the whole entry is dropped, from the file as well.
    model.setTexts().setCameraHeight("", 1);
    EXPECT_EQ(model.setTexts().state().setNotesMeasurements.at(1),
              (SetNotesMeasurements{.cameraHeight = "", .distanceToSubject = "3 m"}));
    model.setTexts().setDistanceToSubject(" ", 1);
    EXPECT_TRUE(storage().loadSetNotesMeasurements().empty());
}

TEST_F(DockViewModelSetsTest, LookupsFallBackWhenAListIsMissing) {
    auto& model = openWith({{1, {1, 3}}, {2, {2}}});
    model.settings().modifySettings([](OrvoSettings& settings) {
        settings.sessionSetSlots.erase(2);
        settings.sessionWorkflowMode = SessionWorkflowMode::multi;
    });

    // A workspace without a list still answers with a slot, and an unlisted Set counts as number
    // 1. Only workspaceSlot reports that nothing was found.
    EXPECT_EQ(model.sets().selectedSetSlot(2), 2);
    EXPECT_EQ(model.sets().allSetSlots(), (std::vector<int>{1, 3}));
    EXPECT_EQ(model.sets().displayNumber(42), 1);
    EXPECT_EQ(model.sets().setSlotLabel(42), "SET 1");
    EXPECT_FALSE(model.sets().workspaceSlot(42));
}

TEST_F(DockViewModelSetsTest, SavedCameraSettingsCountOnlyForTheCurrentSession) {
    auto& model = openWith({{1, {1}}, {2, {2}}});
    ASSERT_TRUE(model.lock().storeSavedPreset(CameraSettings{.iso = "400", .shutter = "1/125"},
                                              "serial:1", 1, false));
    EXPECT_TRUE(model.sets().hasSavedCameraSettings(1));

    // The preset stays stored under the session it was saved in. Binding another session to the
    // workspace is enough to make the Set count as having none.
    model.sessions().assignSession(openSession("Beauty"));
    EXPECT_FALSE(model.sets().hasSavedCameraSettings(1));
}

TEST_F(DockViewModelSetsTest, SavedInformationCoversWhatRemovingASetDeletes) {
    auto customized = OrvoLightSettingsTable::defaultGroups(6);
    customized[1].power = "7.5";
    CaptureOneAdjustState adjusted;
    adjusted.guides.entries.push_back({.id = Uuid::random(), .name = "Thirds", .value = {}});
    // save runs on a freshly opened model and leaves something under Set 3; saved tells whether
    // that counts as information.
    struct Case {
        const char* name;
        std::function<void(DockViewModel&)> save;
        bool saved;
    };
    // A name alone does not count, and addSet gives every new Set one anyway. Defaults written to
    // a file do not count either: the content decides, not the existence of a file.
    const Case cases[] = {
        {"nothing", [](DockViewModel&) {}, false},
        {"only a name", [](DockViewModel& model) { model.setTexts().setName("Hero", 3); }, false},
        {"notes", [](DockViewModel& model) { model.setTexts().setNotes("Fan left", 3); }, true},
        {"a measurement",
         [](DockViewModel& model) { model.setTexts().setCameraHeight("1.4 m", 3); }, true},
        {"camera settings of another session",
         [this](DockViewModel& model) {
             // A failing ASSERT returns only from this lambda, so the row's final checks still
             // run.
             ASSERT_TRUE(
                 model.lock().storeSavedPreset(CameraSettings{.iso = "400"}, "serial:1", 3, false));
             model.sessions().assignSession(openSession("Beauty"));
             // Shows the difference between the two queries: the preset is invisible to the
             // current session, yet it must count as information of the Set.
             ASSERT_FALSE(model.sets().hasSavedCameraSettings(3));
         },
         true},
        {"an untouched light table",
         [this](DockViewModel&) {
             storage().saveLightSettingsTable(6, OrvoLightSettingsTable::defaultGroups(6),
                                              OrvoLightSettingsTable::allColumns(), 3);
         },
         false},
        {"a filled-in light table",
         [&](DockViewModel&) {
             storage().saveLightSettingsTable(6, customized, OrvoLightSettingsTable::allColumns(),
                                              3);
         },
         true},
        {"fewer light columns",
         [this](DockViewModel&) {
             // The groups are untouched here, so the reduced column choice alone has to make the
             // table count.
             storage().saveLightSettingsTable(6, OrvoLightSettingsTable::defaultGroups(6),
                                              {LightSettingsField::power}, 3);
         },
         true},
        {"an empty adjust file",
         [this](DockViewModel&) {
             storage().writeCaptureOneAdjustState(CaptureOneAdjustState::empty(),
                                                  storage().captureOneAdjustSetURL(3));
         },
         false},
        {"adjustments",
         [&](DockViewModel&) {
             storage().writeCaptureOneAdjustState(adjusted, storage().captureOneAdjustSetURL(3));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows.clear();
        // Each row needs an empty store, or data saved by an earlier row would make a later one
        // report information.
        std::filesystem::remove_all(root());
        store.reset();
        auto& model = openWith({{1, {1, 3}}, {2, {2}}});
        c.save(model);
        EXPECT_EQ(model.sets().hasSavedSetInformation(3), c.saved);
        // Set 1 gets nothing in any row, so this catches a lookup that ignores the slot.
        EXPECT_FALSE(model.sets().hasSavedSetInformation(1));
    }
}

}  // namespace
}  // namespace lumora::testing
