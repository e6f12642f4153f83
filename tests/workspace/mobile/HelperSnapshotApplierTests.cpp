/*
 * Tests what a snapshot edited on a phone changes when it is sent back and applied. The snapshot
 * names a target Set and can carry names, notes, measurements, a theme, a select filter and light
 * rows, each written under its own rules; results are checked in the strip's state, in the stored
 * files or in both. Most tests hand the snapshot straight to the applier, while the last two send
 * it as a command through the dispatch. Those two cover edits made on the computer after the phone
 * looked: such an edit must survive when the phone returns the old value unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "workspace/mobile/HelperDispatchFixture.h"

namespace lumora::testing {
namespace {

using Command = OrvoHelperCommand;

// Prepares stored settings and light tables and reads them back, so a test can tell what was
// written apart from what a strip shows in memory.
class HelperSnapshotApplierTest : public HelperDispatchFixture {
protected:
    // A strip with Sets 1, 2 and 3 in its workspace, Set 1 selected.
    DockViewModel& openThreeSets() {
        // Stored before the strip is opened, so that it starts out with these Sets and this
        // selection. Set 4 belongs to workspace 2 and is selected there.
        OrvoSettings stored;
        stored.sessionSetSlots = {{1, {1, 2, 3}}, {2, {4}}};
        stored.selectedSetSlotBySession = {{1, 1}, {2, 4}};
        writeStored(stored, storage().settingsURL());
        return open();
    }

    // Sets just the target; the other parts keep their defaults until a test fills one in.
    static OrvoHelperSnapshot snapshotFor(int setSlot) {
        OrvoHelperSnapshot snapshot;
        snapshot.selectedSetID = setSlot;
        return snapshot;
    }

    static OrvoHelperLightGroup sentGroup(std::string power) {
        return OrvoHelperLightGroup{.id = Uuid::random(),
                                    .group = "A",
                                    .channel = "1",
                                    .label = "Key",
                                    .power = std::move(power),
                                    .colorTemperature = "5600"};
    }

    // A Set's stored light table with one row's power set, as an edit on the computer leaves it.
    void storeLightTable(
        int setSlot, const std::string& power,
        std::set<LightSettingsField> columns = OrvoLightSettingsTable::allColumns()) {
        // Goes to storage and not through a strip, so one that is already open has to read it in
        // before it shows the row.
        auto groups = OrvoLightSettingsTable::defaultGroups(6);
        groups[0].power = power;
        storage().saveLightSettingsTable(6, groups, columns, setSlot);
    }

    std::string storedPower(int setSlot) {
        const auto table = storage().loadLightSettingsTable(setSlot);
        // A marker text instead of an empty one keeps a missing table apart from a row with no
        // power value.
        return table ? table->groups.at(0).power : std::string("(none)");
    }

    void apply(DockViewModel& model, const OrvoHelperSnapshot& snapshot) {
        // Runs the loop afterwards, so work queued by applying is finished before a test looks at
        // files or at the other strip.
        model.helperCommands().applyHelperSnapshot(snapshot);
        runLoop.runUntilIdle();
    }
};

TEST_F(HelperSnapshotApplierTest, NamesNotesAndMeasurementsAreStoredAsSent) {
    auto& model = openThreeSets();
    model.setTexts().setName("One", 1);
    model.setTexts().setName("Two", 2);
    model.setTexts().setNotes("keep", 2);
    model.setTexts().setCameraHeight("1.5 m", 1);
    model.setTexts().setCameraHeight("x", 3);

    auto snapshot = snapshotFor(1);
    // Set 1 sends a name with blanks around it, Set 2 a name of blanks, Set 3 notes of a line
    // break. Blank texts remove the stored entry, while a text with content is kept exactly,
    // blanks included.
    snapshot.sets = {
        {.slot = 1, .name = " Lead ", .notes = ""},
        {.slot = 2, .name = "   ", .notes = "N2", .cameraHeight = "1 m"},
        {.slot = 3, .name = "Three", .notes = "\n"},
        // A Set the Mac does not have.
        {.slot = 77, .name = "Ghost", .notes = "Ghost", .cameraHeight = "9 m"},
    };
    apply(model, snapshot);

    const SlotMap<std::string> names{{1, " Lead "}, {3, "Three"}};
    const SlotMap<std::string> notes{{2, "N2"}};
    // One entry sent a measurement: the listed Sets without one lose theirs.
    const SlotMap<SetNotesMeasurements> measurements{{2, {.cameraHeight = "1 m"}}};
    // Set 1 had 1.5 m and Set 3 had x stored, and both are gone. Slot 77 appears in none of the
    // maps, as an unknown Set is skipped and not created.
    EXPECT_EQ(model.setTexts().state().setNames, names);
    EXPECT_EQ(model.setTexts().state().setNotes, notes);
    EXPECT_EQ(model.setTexts().state().setNotesMeasurements, measurements);
    EXPECT_EQ(storage().loadSetNames(), names);
    EXPECT_EQ(storage().loadSetNotes(), notes);
    EXPECT_EQ(storage().loadSetNotesMeasurements(), measurements);

    // No entry sends a measurement: the measurements file is not even rewritten.
    writeFile(storage().setNotesMeasurementsURL(), "{ \"2\" : {\"cameraHeight\":\"1 m\"} }");
    snapshot.sets = {{.slot = 2, .name = "Two", .notes = ""}};
    apply(model, snapshot);
    // A rewrite with the same values would change the hand-made spacing, so equal text shows that
    // the file was not touched.
    EXPECT_EQ(readFile(storage().setNotesMeasurementsURL()),
              "{ \"2\" : {\"cameraHeight\":\"1 m\"} }");
    EXPECT_EQ(storage().loadSetNames(),
              (SlotMap<std::string>{{1, " Lead "}, {2, "Two"}, {3, "Three"}}));
}

TEST_F(HelperSnapshotApplierTest, ThemeTextsAreReadAsTheSettingsFileReadsThem) {
    auto& model = openThreeSets();
    struct Case {
        const char* sent;
        ThemeColor expected;
    };
    // The order of the rows matters, since they run on one strip. A text that is not recognised
    // leaves the theme as the row before set it: `Teal` stays at orange, and the empty text and
    // `purple ` stay at clearShaded.
    const Case cases[] = {
        {"teal", ThemeColor::teal},    {"captureOne", ThemeColor::orange},
        {"Teal", ThemeColor::orange},  {"clearShaded", ThemeColor::clearShaded},
        {"", ThemeColor::clearShaded}, {"purple ", ThemeColor::clearShaded},
    };
    for (const auto& each : cases) {
        auto snapshot = snapshotFor(1);
        snapshot.themeColor = each.sent;
        apply(model, snapshot);
        EXPECT_EQ(model.settings().state().orvoSettings.themeColor, each.expected) << each.sent;
        EXPECT_EQ(storedSettings().themeColor, each.expected) << each.sent;
    }
}

TEST_F(HelperSnapshotApplierTest, TheSelectFilterIsWrittenOnlyWhenItChanges) {
    auto& model = openThreeSets();
    model.folders().applySelectFilter(SelectFilter{.ratings = {4}});
    runLoop.runUntilIdle();
    const auto status = model.state().statusMessage;
    // The same filter in the app's words: the file is left as it is.
    const std::string handWritten =
        "{\"selectFilter\": {\"scope\": \"session\", \"mode\": \"any\", \"ratings\": [4], "
        "\"colorTags\": [], \"ratingComparisons\": {}}}";
    writeFile(storage().folderConfigURL(), handWritten);
    auto snapshot = snapshotFor(1);
    // The doubled 4 becomes one rating in a set and the scope is left out, so this equals the
    // stored filter and nothing is written.
    snapshot.selectFilter =
        OrvoHelperSelectFilter{.mode = "any", .ratings = {4, 4}, .colorTags = {}};
    apply(model, snapshot);
    EXPECT_EQ(readFile(storage().folderConfigURL()), handWritten);

    snapshot.selectFilter = OrvoHelperSelectFilter{
        .scope = "captureFolder", .mode = "any", .ratings = {4}, .colorTags = {9, 2}};
    apply(model, snapshot);
    // Tag 9 is dropped and 2 is kept; `any` is the default mode, which is why it is not named
    // here.
    const SelectFilter expected{
        .scope = SelectFilterScope::captureFolder, .ratings = {4}, .colorTags = {2}};
    EXPECT_EQ(model.folders().state().folderConfig.selectFilter, expected);
    EXPECT_EQ(storage().readStoredValue<FolderConfig>(storage().folderConfigURL())->selectFilter,
              expected);
    // Neither a status line nor a refresh of its own.
    EXPECT_EQ(model.state().statusMessage, status);
}

TEST_F(HelperSnapshotApplierTest, TheLightTableIsTheTargetSetsAndKeepsItsLimits) {
    auto& model = openThreeSets();
    const auto set2Columns = std::set{LightSettingsField::group, LightSettingsField::meter};
    storeLightTable(2, "stored 2", set2Columns);
    const auto shownColumns = std::set{LightSettingsField::power, LightSettingsField::label};

    // No rows: the table stays, whatever columns came along.
    auto snapshot = snapshotFor(2);
    snapshot.lightSettingsEnabledColumns = std::vector<std::string>{"power"};
    apply(model, snapshot);
    EXPECT_EQ(storedPower(2), "stored 2");

    // Thirty rows for Set 2, now selected: 26 kept, published, the Set's columns kept.
    snapshot.lightSettingsEnabledColumns.reset();
    for (int row = 0; row < 30; ++row) {
        snapshot.lightGroups.push_back(sentGroup("p" + std::to_string(row)));
    }
    snapshot.lightGroups[1].channel.reset();
    snapshot.lightGroups[1].colorTemperature = "  ";
    apply(model, snapshot);
    const auto stored = storage().loadLightSettingsTable(2);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->groupCount, 26);
    EXPECT_EQ(stored->groups.size(), 26u);
    EXPECT_EQ(stored->groups[0].power, "p0");
    // Missing and blank fields end differently: a channel that was not sent becomes empty text, a
    // blank colour temperature becomes 5600.
    EXPECT_EQ(stored->groups[1].channel, "");
    EXPECT_EQ(stored->groups[1].colorTemperature, "5600");
    EXPECT_EQ(stored->enabledColumns, set2Columns);
    EXPECT_EQ(model.lightTable().state().lightSettingsTable.groups[0].power, "p0");

    // Columns sent with rows: exact raw values only.
    snapshot.lightGroups.resize(2);
    // `Label` differs from the raw value by its capital and is ignored; `power` and `label` make
    // up the expected set.
    snapshot.lightSettingsEnabledColumns = std::vector<std::string>{"power", "Label", "label"};
    apply(model, snapshot);
    EXPECT_EQ(storage().loadLightSettingsTable(2)->enabledColumns, shownColumns);
    EXPECT_EQ(model.lightTable().state().lightSettingsTable.enabledColumns, shownColumns);
}

// A snapshot naming another Set moves the selection: the strip takes up that Set's own stored
// state before anything else is written, so the old Set's banks and table never stand for it.
TEST_F(HelperSnapshotApplierTest, ASetChosenByThePhoneComesWithItsOwnStoredState) {
    auto& model = openThreeSets();
    storeLightTable(1, "set 1 table");
    storeLightTable(2, "set 2 table");
    // The tables were written to storage directly; the reload makes the strip show Set 1's, so a
    // later change to Set 2's can be seen.
    model.lightTable().reloadLightSettingsTable();
    // A state with a guide in it differs from an empty one, so the comparison below cannot pass
    // with Set 2's file left unread.
    CaptureOneAdjustState set2Adjust;
    set2Adjust.guides.add(SavedGuidesReference{}, "Set 2 guides", Uuid::random());
    ASSERT_TRUE(storage()
                    .writeCaptureOneAdjustState(
                        set2Adjust, storage().captureOneAdjustDirectoryURL() / "set-2.json")
                    .has_value());
    ASSERT_EQ(model.lightTable().state().lightSettingsTable.groups[0].power, "set 1 table");

    // Names the Set and sends no rows, so the table shown next comes from storage and not from the
    // phone.
    apply(model, snapshotFor(2));

    EXPECT_EQ(model.sets().selectedSetSlot(), 2);
    EXPECT_EQ(model.lightTable().state().lightSettingsTable.groups[0].power, "set 2 table");
    EXPECT_EQ(model.adjust().state().captureOneAdjustState, storage().loadCaptureOneAdjustState(2));
    // A later edit on the computer lands in Set 2's file; Set 1's stays as it was.
    model.lightTable().setLightGroupValue(
        "edited", model.lightTable().state().lightSettingsTable.groups[0].id,
        LightSettingsField::power);
    // If the strip still took itself to be on Set 1, the edit would overwrite that Set's table.
    EXPECT_EQ(storedPower(2), "edited");
    EXPECT_EQ(storedPower(1), "set 1 table");
}

TEST_F(HelperSnapshotApplierTest, InVuraZezarudTheStripShowingTheSetTakesUpItsStoredState) {
    auto [first, second] = openBothStrips(true);
    // A strip takes the other's writes in while it polls.
    first.polling().startPolling();
    second.polling().startPolling();
    runLoop.runUntilIdle();
    storeLightTable(3, "set 3 table");
    storeLightTable(4, "set 4 table");

    // A Set of this strip's own workspace.
    apply(first, snapshotFor(3));
    EXPECT_EQ(first.sets().selectedSetSlot(), 3);
    EXPECT_EQ(first.lightTable().state().lightSettingsTable.groups[0].power, "set 3 table");
    const auto focusBefore = first.captureModes().state().focusBracketOptions;

    // A Set of the other workspace: its strip moves and loads it when it takes the change in;
    // this strip's capture-mode options and light table stay as they were.
    auto snapshot = snapshotFor(4);
    snapshot.lightGroups = {sentGroup("from phone")};
    snapshot.focusBracketSettings.step = 3;
    apply(first, snapshot);
    EXPECT_EQ(first.sets().selectedSetSlot(), 3);
    EXPECT_EQ(first.lightTable().state().lightSettingsTable.groups[0].power, "set 3 table");
    EXPECT_EQ(first.captureModes().state().focusBracketOptions, focusBefore);
    // The rows are stored for Set 4 although the strip that applied them shows Set 3. The second
    // strip picks them up from storage while polling.
    EXPECT_EQ(storedPower(4), "from phone");
    EXPECT_EQ(storedSettings().selectedSetSlotBySession.at(2), 4);
    EXPECT_EQ(second.sets().selectedSetSlot(), 4);
    EXPECT_EQ(second.lightTable().state().lightSettingsTable.groups[0].power, "from phone");
}

TEST_F(HelperSnapshotApplierTest, APhoneEditKeepsWhatTheOtherStripWroteSinceThePhoneLooked) {
    auto [first, second] = openBothStrips(true);
    approveDevices(first);
    first.polling().startPolling();
    second.polling().startPolling();
    runLoop.runUntilIdle();

    // The phone's copy of the workspace: the snapshot of its last reply, edited and sent back.
    std::optional<OrvoHelperSnapshot> phoneCopy;
    // Returns a reference into phoneCopy, so a change through it is a change to what the phone
    // sends. Do not keep it past phoneSends, which replaces the copy.
    const auto entry = [&phoneCopy](int slot) -> OrvoHelperSetSlot& {
        auto found = std::ranges::find(phoneCopy->sets, slot, &OrvoHelperSetSlot::slot);
        EXPECT_NE(found, phoneCopy->sets.end());
        return *found;
    };
    const auto phoneLooks = [&] {
        phoneCopy = send(first, request(Command::snapshot)).snapshot;
        ASSERT_TRUE(phoneCopy);
        // It is shown what is stored, whichever strip stored it.
        const auto notes = storage().loadSetNotes();
        EXPECT_EQ(entry(2).notes, notes.contains(2) ? notes.at(2) : "");
    };
    // Sends the whole copy, including parts the phone did not touch and may hold in an old
    // version. The reply's snapshot then becomes the new copy, ready for a further edit.
    const auto phoneSends = [&](const std::function<void(OrvoHelperSnapshot&)>& edit) {
        ASSERT_TRUE(phoneCopy);
        edit(*phoneCopy);
        auto sent = request(Command::applySnapshot);
        sent.snapshot = phoneCopy;
        phoneCopy = send(first, sent).snapshot;
    };
    const auto phoneRenames = [&](int slot) {
        phoneSends([&](OrvoHelperSnapshot&) { entry(slot).name = "Hero"; });
    };
    const auto stripNotesSetTwo = [&] { second.setTexts().setNotes("Tape marks", 2); };

    struct Case {
        const char* name;
        std::function<void()> steps;
        SlotMap<std::string> names;
        SlotMap<std::string> notes;
    };
    // In the first case the phone still holds empty notes for Set 2 when it renames Set 1, so
    // storing the snapshot as it stands would wipe `Tape marks`. The third case renames Set 2
    // itself, which shows that values are weighed field by field and not per Set.
    const Case cases[] = {
        {"strip, then a phone that looked before",
         [&] {
             phoneLooks();
             stripNotesSetTwo();
             phoneRenames(1);
         },
         {{1, "Hero"}},
         {{2, "Tape marks"}}},
        {"strip, then a phone that looked after",
         [&] {
             stripNotesSetTwo();
             phoneLooks();
             phoneRenames(1);
         },
         {{1, "Hero"}},
         {{2, "Tape marks"}}},
        {"strip, then a phone renaming the Set it noted",
         [&] {
             phoneLooks();
             stripNotesSetTwo();
             phoneRenames(2);
         },
         {{2, "Hero"}},
         {{2, "Tape marks"}}},
        {"phone, then strip",
         [&] {
             phoneLooks();
             phoneSends([&](OrvoHelperSnapshot&) { entry(1).notes = "Low angle"; });
             stripNotesSetTwo();
         },
         {},
         {{1, "Low angle"}, {2, "Tape marks"}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Storage is emptied and both strips reload, or names and notes of the case before would
        // count in this one.
        storage().saveSetNames({});
        storage().saveSetNotes({});
        first.setTexts().reload();
        second.setTexts().reload();
        phoneCopy.reset();

        each.steps();
        runLoop.runUntilIdle();

        EXPECT_EQ(storage().loadSetNames(), each.names);
        EXPECT_EQ(storage().loadSetNotes(), each.notes);
        // The other strip shows what the phone stored.
        EXPECT_EQ(second.setTexts().state().setNames, each.names);
        EXPECT_EQ(second.setTexts().state().setNotes, each.notes);
    }
}

TEST_F(HelperSnapshotApplierTest, WhatAPhoneSendsBackAsItWasShownKeepsTheStripsLaterEdit) {
    auto& model = openThreeSets();
    approveDevices(model);
    const auto powerShown = [&] {
        return model.lightTable().state().lightSettingsTable.groups.at(0);
    };

    struct Case {
        const char* name;
        // The strip's edit, made after the phone looked.
        std::function<void()> stripEdit;
        // Reads the stored files and not the strip's state, since the edit has to survive there.
        std::function<bool()> stripEditKept;
    };
    const Case cases[] = {
        {"theme",
         [&] {
             model.settings().changeAndStore(
                 [](OrvoSettings& settings) { settings.themeColor = ThemeColor::teal; });
         },
         [&] { return storedSettings().themeColor == ThemeColor::teal; }},
        {"select filter", [&] { model.folders().applySelectFilter(SelectFilter{.ratings = {4}}); },
         [&] {
             const auto config =
                 storage().readStoredValue<FolderConfig>(storage().folderConfigURL());
             return config && config->selectFilter.ratings == std::set<int>{4};
         }},
        {"light table",
         [&] {
             model.lightTable().setLightGroupValue("edited on the computer", powerShown().id,
                                                   LightSettingsField::power);
         },
         [&] { return storedPower(1) == "edited on the computer"; }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The phone has to look before the strip edits, so the copy it sends back holds the old
        // value.
        const auto looked = send(model, request(Command::snapshot)).snapshot;
        ASSERT_TRUE(looked);
        each.stripEdit();
        runLoop.runUntilIdle();

        // The phone renames Set 1 and sends everything else back as it was shown.
        auto edited = *looked;
        // The name differs per case, so finding it in storage shows that this snapshot was applied
        // and that the strip's edit was not kept merely because nothing happened.
        edited.sets.at(0).name = std::string("Renamed for ") + each.name;
        auto sent = request(Command::applySnapshot);
        sent.snapshot = edited;
        EXPECT_TRUE(send(model, sent).success);

        EXPECT_TRUE(each.stripEditKept());
        EXPECT_EQ(storage().loadSetNames().at(1), edited.sets.at(0).name);
    }
}

}  // namespace
}  // namespace lumora::testing
