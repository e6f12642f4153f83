/*
 * Checks the whole life of a workspace preset: building and saving it, the prompts around it,
 * loading it into the same or another workspace, finishing a load that a previous run left behind,
 * the reset at quit, and the same actions asked for by a helper request. Tests seed the fixture's
 * storage, open a strip on it, act through the presets controller and then compare the strip's
 * state with what is stored. A load pairs the preset's Sets with the workspace's Sets by position,
 * so the slots on the two sides are mostly chosen to differ. Seeding has to come before the strip
 * opens, and clearing the windows ends one run so that the next open acts as a new start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/Unprivileged.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Role = DockViewModelRole;
using Command = HelperProfileRequest::Command;

// The storage belongs to the base fixture and outlives the strips, so a test can close its
// windows, change stored files and open again to see what a start makes of them.
class DockViewModelPresetsTest : public WorkspaceFixture {
protected:
    // Writes a complete settings record and only then opens the strip, because the strip takes its
    // Sets from the stored settings. A second call replaces the whole record: whatever the
    // arguments do not give goes back to its default instead of carrying over. The lists are keyed
    // by workspace, so {{1, {1, 3}}, {2, {2}}} gives workspace 1 the slots 1 and 3.
    DockViewModel& openWith(SlotMap<std::vector<int>> lists, SlotMap<SlotMap<int>> numbers = {},
                            SlotMap<int> selections = {},
                            SessionWorkflowMode mode = SessionWorkflowMode::single,
                            Role role = Role::primary) {
        OrvoSettings stored;
        stored.sessionSetSlots = std::move(lists);
        stored.setDisplayNumbersBySession = std::move(numbers);
        stored.selectedSetSlotBySession = std::move(selections);
        stored.sessionWorkflowMode = mode;
        writeStored(stored, storage().settingsURL());
        return open(role);
    }

    // Presets lie in one folder per workflow mode, which is why the mode decides whether a preset
    // can be found.
    std::filesystem::path modeFolder(SessionWorkflowMode mode = SessionWorkflowMode::single) {
        return storage().savedProfilesFolderURL(mode);
    }

    // The model name is fixed so that an assignment that went through storage can be compared as a
    // whole with a freshly built one.
    static CameraAssignment camera(int slot, std::string id) {
        return CameraAssignment{.slot = slot, .cameraID = std::move(id), .modelName = "Body"};
    }

    // A preset of four Sets saved from workspace 1, written straight to the store.
    OrvoSavedProfile fourSetPreset(const std::string& name) {
        OrvoSavedProfile profile;
        profile.name = name;
        profile.sourceSetSlots = {5, 6, 7, 8};
        profile.sourceWorkspaceSlot = 1;
        profile.orvoSettings.sessionSetSlots = {{1, {5, 6, 7, 8}}};
        // Slots 7 and 8 carry the numbers 4 and 3, out of step with their positions. A load that
        // merely renumbered the Sets in order would give 3 and 4 and be noticed.
        profile.orvoSettings.setDisplayNumbersBySession = {{1, {{5, 1}, {6, 2}, {7, 4}, {8, 3}}}};
        profile.orvoSettings.selectedSetSlotBySession = {{1, 7}};
        // Slot 40 is not among the source Sets. It turns up here, in the names and in the camera
        // presets, so that a load has to drop entries that no Set of the preset owns.
        profile.orvoSettings.lockedSetSlots = {6, 40};
        profile.orvoSettings.slotLabelStyle = "LOOK";
        profile.orvoSettings.selectedUtilityPanel = UtilityPanel::lightSettings;
        profile.setNames = {{5, "Wide"}, {7, "Detail"}, {40, "Stray"}};
        profile.setNotes = {{6, "Fog on"}};
        profile.presets = {
            {"serial:A__slot6", SavedPreset{.cameraID = "serial:A", .setSlot = 6, .iso = "400"}},
            {"serial:A__slot40", SavedPreset{.cameraID = "serial:A", .setSlot = 40, .iso = "800"}}};
        // Two groups and a power of 5.0 set this table apart from a default one, which has six
        // groups, so a test can tell a table taken from the preset from one made new. It belongs
        // to slot 7, the preset's selected Set.
        OrvoLightSettingsTable twoGroups;
        twoGroups.groupCount = 2;
        twoGroups.groups = OrvoLightSettingsTable::defaultGroups(2);
        twoGroups.groups[0].power = "5.0";
        profile.lightSettingsTablesBySet = {{7, twoGroups}};
        profile.assignments = {{1, camera(1, "serial:A")}};
        return profile;
    }

    // The mode defaults to the one openWith stores, so a request is refused for its mode only when
    // a test changes or removes it. An absent name and an empty one are different inputs, hence
    // the optional.
    HelperProfileRequest request(Command command, std::optional<std::string> name,
                                 std::optional<std::string> mode = "single") {
        return HelperProfileRequest{.requestID = "r1",
                                    .command = command,
                                    .profileWorkflowMode = std::move(mode),
                                    .profileName = std::move(name)};
    }
};

// No session or document is open, so the prompt falls back to its fixed suggestion. The entered
// text has blanks and a line break around it, and the status, the list and the folder name must
// all show the trimmed form.
TEST_F(DockViewModelPresetsTest, SavePromptSuggestsANameAndSavesItTrimmed) {
    auto& model = openWith({{1, {1}}, {2, {2}}});
    prompter.enterText("  Beauty day \n");

    EXPECT_TRUE(model.presets().promptSaveCurrentPreset());

    const auto& alert = prompter.shown().front();
    EXPECT_EQ(alert.message, "Save Lumora Preset");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Save", "Cancel"}));
    EXPECT_EQ(alert.accessory.kind, platform::AlertAccessory::Kind::textField);
    EXPECT_EQ(alert.accessory.text, "Lumora Preset");
    EXPECT_EQ(alert.accessory.placeholder, "Preset name");
    EXPECT_EQ(model.state().statusMessage, "Saved preset: Beauty day");
    EXPECT_EQ(storage().loadSavedProfiles(SessionWorkflowMode::single),
              std::vector<std::string>{"Beauty day"});
    EXPECT_TRUE(std::filesystem::exists(modeFolder() / "Beauty day.assets" / "settings.json"));
}

// Goes through the ways the save prompt can end: a name that trims to nothing, an overwrite that
// is declined, one that is confirmed, and a cancelled prompt.
TEST_F(DockViewModelPresetsTest, SavePromptRefusesBlankNamesAndAsksBeforeOverwriting) {
    auto& model = openWith({{1, {1}}, {2, {2}}});
    ASSERT_TRUE(model.presets().saveWorkspacePreset("Beauty"));

    prompter.enterText(" \n ");
    EXPECT_FALSE(model.presets().promptSaveCurrentPreset());
    EXPECT_EQ(model.state().statusMessage, "Preset name required");

    // The text answers the name prompt and button 1 answers the overwrite question that follows
    // it, so the refusal comes from the second alert.
    prompter.enterText("Beauty");
    prompter.pressButton(1);
    EXPECT_FALSE(model.presets().promptSaveCurrentPreset());
    EXPECT_EQ(model.state().statusMessage, "Preset save cancelled");
    const auto& question = prompter.shown().back();
    EXPECT_EQ(question.style, platform::Alert::Style::warning);
    EXPECT_EQ(question.message, "Overwrite existing saved preset?");
    EXPECT_EQ(question.informativeText, "\"Beauty\" already exists. Overwrite its saved settings?");
    EXPECT_EQ(question.accessory.kind, platform::AlertAccessory::Kind::label);
    EXPECT_EQ(question.accessory.text, modeFolder().string());

    prompter.enterText("Beauty");
    prompter.pressButton(0);
    EXPECT_TRUE(model.presets().promptSaveCurrentPreset());

    // No text is entered this time, so button 1 meets the name prompt itself and cancels the save
    // there.
    prompter.pressButton(1);
    EXPECT_FALSE(model.presets().promptSaveCurrentPreset());
}

// The document's name is used without its extension while no session is assigned. Once one is, its
// name wins although the document is still open.
TEST_F(DockViewModelPresetsTest, SuggestedNameComesFromTheSessionThenTheOpenDocument) {
    auto& model = openWith({{1, {1}}, {2, {2}}});
    captureOne.openDocument("Product Shots.cosessiondb", "catalog");
    EXPECT_EQ(model.presets().suggestedPresetName(), "Product Shots");

    model.sessions().assignSession(openSession("Beauty.cosessiondb"));
    EXPECT_EQ(model.presets().suggestedPresetName(), "Beauty");
}

// Stores data for both workspaces and for several sessions, then builds a preset in workspace 2.
// Only what belongs to its Sets 2 and 4 and to the current session may get in. The profile is
// built but not saved, so the checks read it directly.
TEST_F(DockViewModelPresetsTest, APresetHoldsOnlyItsOwnWorkspaceAndCurrentSession) {
    storage().saveSetNames({{1, "One"}, {2, "Two"}, {3, "Three"}, {4, "Four"}});
    // A Set without a session is identified by the current launch and its own slot. The slot 4
    // entry carries this identity and is kept. The slot 2 entry belongs to another session, and
    // the slot 3 entry fits this launch but lies in workspace 1, so both are left out.
    const auto identity = "unassigned:" + processState.launchIdentifier() + ":4";
    storage().writeSavedPresets(
        {{"serial:B__slot4",
          SavedPreset{
              .cameraID = "serial:B", .setSlot = 4, .iso = "100", .sessionIdentity = identity}},
         {"serial:B__slot2", SavedPreset{.cameraID = "serial:B",
                                         .setSlot = 2,
                                         .iso = "200",
                                         .sessionIdentity = "session:/elsewhere::Other"}},
         {"serial:B__slot3",
          SavedPreset{.cameraID = "serial:B",
                      .setSlot = 3,
                      .iso = "300",
                      .sessionIdentity = "unassigned:" + processState.launchIdentifier() + ":3"}}});
    // Three default groups stand for a table that was stored but not edited. It is written as the
    // file of Set 4, one of the Sets the preset will hold.
    OrvoLightSettingsTable untouchedSmall;
    untouchedSmall.groupCount = 3;
    untouchedSmall.groups = OrvoLightSettingsTable::defaultGroups(3);
    storage().writeLightSettingsTable(untouchedSmall,
                                      storage().lightSettingsDirectoryURL() / "set-4.json");
    // This camera sits in slot 1, outside workspace 2, so the preset's assignments must come out
    // empty.
    storage().saveCameraAssignments({{1, camera(1, "serial:A")}});
    // The secondary window role makes this strip work on workspace 2, which owns the Sets 2 and 4
    // and has Set 2 selected.
    auto& second = openWith({{1, {1, 3}}, {2, {2, 4}}}, {{2, {{2, 1}, {4, 2}}}}, {{2, 2}},
                            SessionWorkflowMode::multi, Role::secondaryWindow);
    // One locked slot from each workspace: 3 belongs to workspace 1 and must be filtered out, 4
    // must stay.
    second.settings().modifySettings([](OrvoSettings& settings) {
        settings.lockedSetSlots = {3, 4};
    });

    const auto profile = second.presets().makeSavedProfile("Second");

    EXPECT_EQ(profile.sourceSetSlots, (std::vector<int>{2, 4}));
    EXPECT_EQ(profile.sourceWorkspaceSlot, 2);
    EXPECT_EQ(profile.orvoSettings.sessionSetSlots, (SlotMap<std::vector<int>>{{2, {2, 4}}}));
    EXPECT_EQ(profile.orvoSettings.selectedSetSlotBySession, (SlotMap<int>{{2, 2}}));
    EXPECT_EQ(profile.orvoSettings.selectedCameraSlot, 2);
    EXPECT_EQ(profile.orvoSettings.visibleSetSlotCount, 2);
    EXPECT_FALSE(profile.orvoSettings.multiWindowEnabled);
    EXPECT_EQ(profile.orvoSettings.lockedSetSlots, std::set<int>{4});
    EXPECT_EQ(profile.setNames, (SlotMap<std::string>{{2, "Two"}, {4, "Four"}}));
    EXPECT_TRUE(profile.assignments.empty());
    EXPECT_TRUE(profile.sessionAssignments.empty());
    ASSERT_EQ(profile.presets.size(), 1u);
    EXPECT_EQ(profile.presets.begin()->second.setSlot, 4);
    // A stored table nobody filled in opens at the default size.
    EXPECT_EQ(profile.lightSettingsTablesBySet.at(4).groupCount, 6);
    // The preset's single table repeats the table of the selected Set, here Set 2.
    EXPECT_EQ(profile.lightSettingsTablesBySet.at(2), profile.lightSettingsTable);
    EXPECT_EQ(profile.captureOneAdjustStatesBySet.size(), 2u);
}

// The folder is created first, since it has to exist before it can be made read-only. The save
// then runs without privileges, because a root user may write to a folder whatever its permission
// bits say, and the failure under test would not occur.
TEST_F(DockViewModelPresetsTest, AFailedSaveSaysSo) {
    auto& model = openWith({{1, {1}}, {2, {2}}});
    std::filesystem::create_directories(modeFolder());
    ReadOnlyFolder readOnly(modeFolder());

    // The lambda hands back its finding as a value instead of using test macros inside, and the
    // expectation after the call turns it into a test result.
    const auto outcome = asUnprivilegedUser([&]() -> std::expected<void, std::string> {
        if (model.presets().saveWorkspacePreset("Blocked")) {
            return std::unexpected("the preset was saved");
        }
        if (model.state().statusMessage !=
            "Couldn't save the preset Blocked: Lumora's data folder can't be written") {
            return std::unexpected(model.state().statusMessage);
        }
        return {};
    });

    EXPECT_TRUE(outcome) << outcome.error();
}

// The main check of the slot mapping. The preset's Sets 5, 6, 7 and 8 go by position onto the
// workspace's 1 and 3 and two new slots, and whatever is keyed by slot has to move along.
TEST_F(DockViewModelPresetsTest, LoadingMapsThePresetsSetsOntoThisWorkspace) {
    const auto session = openSession("Beauty");
    auto profile = fourSetPreset("Four");
    profile.sessionAssignments = {{1, CaptureOneSessionAssignment::forSession(session, 1)}};
    ASSERT_TRUE(storage().saveProfile(profile));
    auto& model = openWith({{1, {1, 3}}, {2, {2}}});
    // The preset's second Set, slot 6, has no name. After the load slot 3 must have none either,
    // so this one has to be removed and not merely left where nothing replaces it.
    model.setTexts().setName("Old name", 3);
    model.settings().modifySettings(
        [](OrvoSettings& settings) { settings.referenceFileScope = ReferenceFileScope::general; });

    ASSERT_TRUE(model.presets().loadWorkspacePreset("Four"));

    // Slots 1 and 3 are reused in order. Two more are needed: 2 belongs to workspace 2 and 3 is in
    // use, so the new ones are 4 and 5. The mapping is therefore 5 to 1, 6 to 3, 7 to 4 and 8 to
    // 5.
    const std::vector<int> targets{1, 3, 4, 5};
    EXPECT_EQ(model.sets().setSlots(), targets);
    EXPECT_EQ(storedSettings().sessionSetSlots.at(1), targets);
    // A load into one workspace must leave the other one's list as it was.
    EXPECT_EQ(storedSettings().sessionSetSlots.at(2), std::vector<int>{2});
    EXPECT_EQ(model.settings().state().orvoSettings.setDisplayNumbersBySession.at(1),
              (SlotMap<int>{{1, 1}, {3, 2}, {4, 4}, {5, 3}}));
    // The preset had slot 7 selected, which became slot 4.
    EXPECT_EQ(model.sets().selectedSetSlot(), 4);
    EXPECT_EQ(model.setTexts().state().setNames,
              (SlotMap<std::string>{{1, "Wide"}, {4, "Detail"}}));
    EXPECT_EQ(storage().loadSetNotes(), (SlotMap<std::string>{{3, "Fog on"}}));
    // Lock followed slot 6 to slot 3, and the entry for slot 40 went, as it has no target.
    EXPECT_EQ(model.settings().state().orvoSettings.lockedSetSlots, std::set<int>{3});
    EXPECT_EQ(model.settings().state().orvoSettings.slotLabelStyle, "LOOK");
    EXPECT_EQ(model.settings().state().orvoSettings.selectedUtilityPanel,
              UtilityPanel::lightSettings);
    EXPECT_EQ(model.settings().state().orvoSettings.referenceFileScope, ReferenceFileScope::bySet);
    // The key contains the slot, so it has to be rewritten together with the entry:
    // serial:A__slot6 becomes serial:A__slot3. The size of one shows that the entry for slot 40
    // was dropped.
    ASSERT_EQ(model.lock().presets().count("serial:A__slot3"), 1u);
    EXPECT_EQ(model.lock().presets().size(), 1u);
    EXPECT_TRUE(model.sets().hasSavedCameraSettings(3));
    EXPECT_EQ(model.camera().state().assignments.at(1), camera(1, "serial:A"));
    EXPECT_EQ(model.sessions().state().sessionAssignments.at(1).sessionID, session.sessionID);
    EXPECT_EQ(model.folders().state().folderConfig.capturePath, session.capturePath);
    // The table moved from slot 7 to slot 4. Slot 1 takes over from slot 5, for which the preset
    // has no table, and so gets a default one with six groups.
    EXPECT_EQ(storage().loadLightSettingsTable(4)->groups[0].power, "5.0");
    EXPECT_EQ(storage().loadLightSettingsTable(4)->groupCount, 2);
    EXPECT_EQ(storage().loadLightSettingsTable(1)->groupCount, 6);
    // The table on display must be that of the newly selected Set 4 and not the one shown before
    // the load.
    EXPECT_EQ(model.lightTable().state().lightSettingsTable.groupCount, 2);
    EXPECT_EQ(model.state().statusMessage, "Loaded preset: Four");
}

// The preset has two Sets and the workspace three, so Set 7 leaves. Its name, notes and lock go
// with it, but its light table file stays on disk.
TEST_F(DockViewModelPresetsTest, LoadingFewerSetsDropsTheRestButKeepsTheirFiles) {
    auto profile = fourSetPreset("Two");
    profile.sourceSetSlots = {5, 6};
    // Without stored numbers the Sets are numbered by position, 1 and 2.
    profile.orvoSettings.setDisplayNumbersBySession.clear();
    ASSERT_TRUE(storage().saveProfile(profile));
    auto& model = openWith({{1, {5, 6, 7}}, {2, {2}}}, {}, {{1, 7}});
    model.setTexts().setName("Leaving", 7);
    model.setTexts().setNotes("Gone", 7);
    model.settings().modifySettings([](OrvoSettings& settings) { settings.lockedSetSlots = {7}; });
    // The reset works on the selected Set, so 7 has to be selected first for its table file to be
    // written. The assertion below makes sure there is a file whose survival can be checked.
    model.sets().selectSet(7);
    model.lightTable().resetLightSettingsTable();
    ASSERT_TRUE(storage().loadLightSettingsTable(7));

    ASSERT_TRUE(model.presets().loadWorkspacePreset("Two"));

    EXPECT_EQ(model.sets().setSlots(), (std::vector<int>{5, 6}));
    EXPECT_EQ(model.sets().displayNumber(5), 1);
    EXPECT_EQ(model.sets().displayNumber(6), 2);
    // Slot 7, which the preset names as selected, is not among its source Sets here, so the
    // selection falls back to the first Set.
    EXPECT_EQ(model.sets().selectedSetSlot(), 5);
    EXPECT_EQ(model.setTexts().state().setNames.count(7), 0u);
    EXPECT_EQ(model.setTexts().state().setNotes.count(7), 0u);
    EXPECT_FALSE(model.settings().state().orvoSettings.lockedSetSlots.contains(7));
    EXPECT_TRUE(storage().loadLightSettingsTable(7));
}

// A slot that a Set used earlier may still have files. When a load takes it for a new Set, nothing
// of the old one may show through.
TEST_F(DockViewModelPresetsTest, NewTargetSlotsAreNeverHandedOutTwiceAndStartEmpty) {
    // Leftovers of a Set that once used slot 3.
    storage().saveSetNotes({{3, "Old notes"}});
    storage().writeCaptureOneAdjustState(CaptureOneAdjustState::empty(),
                                         storage().captureOneAdjustSetURL(3));
    OrvoLightSettingsTable leftover;
    leftover.groupCount = 9;
    leftover.groups = OrvoLightSettingsTable::defaultGroups(9);
    storage().writeLightSettingsTable(leftover,
                                      storage().lightSettingsDirectoryURL() / "set-3.json");
    auto profile = fourSetPreset("Three");
    profile.sourceSetSlots = {5, 6, 8};
    ASSERT_TRUE(storage().saveProfile(profile));
    auto& model = openWith({{1, {1}}, {2, {2}}});
    // The next slot to hand out is the last usable one, so the second new Set cannot simply take
    // the following number.
    model.settings().modifySettings(
        [](OrvoSettings& settings) { settings.nextSetStorageSlot = 100; });

    ASSERT_TRUE(model.presets().loadWorkspacePreset("Three"));

    // Slot 1 is reused and slot 100 is handed out next. After that the search starts over from the
    // bottom, where 1 and 2 are taken, and finds 3, the slot with the leftovers.
    EXPECT_EQ(model.sets().setSlots(), (std::vector<int>{1, 100, 3}));
    EXPECT_EQ(model.setTexts().state().setNotes.count(3), 0u);
    EXPECT_EQ(storage().loadLightSettingsTable(3)->groupCount, 6);
}

// A preset remembers the workspace it came from. Loaded into another one, both its Sets and its
// session assignment have to change workspace: Set 4 lands on 3 and the session moves from key 2
// to key 1.
TEST_F(DockViewModelPresetsTest, AWorkspace2PresetLoadsIntoWorkspace1InVuraZezarud) {
    const auto session = openSession("Second");
    auto& second = openWith({{1, {1}}, {2, {2, 4}}}, {}, {}, SessionWorkflowMode::multi,
                            Role::secondaryWindow);
    second.sessions().assignSession(session);
    second.setTexts().setName("Right", 4);
    ASSERT_TRUE(second.presets().saveWorkspacePreset("Right side"));
    ASSERT_EQ(storage().loadSavedProfiles(SessionWorkflowMode::multi),
              std::vector<std::string>{"Right side"});
    // The first strip is closed and the stored assignments are emptied, so the session found after
    // the load can only come from the preset.
    windows.clear();
    storage().saveSessionAssignments({});
    auto& primary = openWith({{1, {1, 3}}, {2, {2, 4}}}, {}, {}, SessionWorkflowMode::multi);

    ASSERT_TRUE(primary.presets().loadWorkspacePreset("Right side"));

    EXPECT_EQ(primary.sets().setSlots(), (std::vector<int>{1, 3}));
    EXPECT_EQ(primary.setTexts().state().setNames.at(3), "Right");
    EXPECT_EQ(primary.sessions().state().sessionAssignments.at(1).slot, 1);
    EXPECT_EQ(primary.sessions().state().sessionAssignments.at(1).sessionID, session.sessionID);
    EXPECT_FALSE(primary.sessions().state().sessionAssignments.contains(2));
    EXPECT_EQ(storedSettings().sessionSetSlots.at(2), (std::vector<int>{2, 4}));
}

// With nothing to offer in the current mode the load prompt does not open and only the status
// speaks. Asking for the preset by name fails as well, since the lookup uses the same mode.
TEST_F(DockViewModelPresetsTest, PresetsOfTheOtherModeAreNeitherOfferedNorFound) {
    auto& model = openWith({{1, {1}}, {2, {2}}}, {}, {}, SessionWorkflowMode::multi);
    ASSERT_TRUE(model.presets().saveWorkspacePreset("Dual"));
    model.settings().modifySettings(
        [](OrvoSettings& settings) { settings.sessionWorkflowMode = SessionWorkflowMode::single; });

    model.presets().promptLoadSavedPreset();
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(model.state().statusMessage, "No saved Lumora presets found");

    EXPECT_FALSE(model.presets().loadWorkspacePreset("Dual"));
    EXPECT_EQ(model.state().statusMessage, "Couldn't load saved preset");
}

// The two presets differ in the name of Set 1, which therefore tells which of them was loaded.
TEST_F(DockViewModelPresetsTest, LoadPromptLoadsTheChosenPreset) {
    auto& model = openWith({{1, {1}}, {2, {2}}});
    model.setTexts().setName("First", 1);
    ASSERT_TRUE(model.presets().saveWorkspacePreset("A"));
    model.setTexts().setName("Second", 1);
    ASSERT_TRUE(model.presets().saveWorkspacePreset("B"));

    prompter.pressButton(1);
    model.presets().promptLoadSavedPreset();
    EXPECT_EQ(model.setTexts().state().setNames.at(1), "Second");

    // Index 0 picks A from the list, whose items are A and B, so the name goes back from Second to
    // First.
    prompter.choose(0);
    model.presets().promptLoadSavedPreset();
    const auto& alert = prompter.shown().back();
    EXPECT_EQ(alert.message, "Load Preset");
    EXPECT_EQ(alert.informativeText, modeFolder().string());
    EXPECT_EQ(alert.accessory.items, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(model.setTexts().state().setNames.at(1), "First");
    EXPECT_EQ(model.state().statusMessage, "Loaded preset: A");
}

// Finding the source Sets is a static function of the record, so no strip or storage is needed.
// The cases go from the explicit list down to the selected Set, each leaving out what the one
// before relied on.
TEST_F(DockViewModelPresetsTest, SourceSetsFallBackForOlderRecords) {
    struct Case {
        const char* name;
        OrvoSavedProfile profile;
        std::vector<int> expected;
    };
    OrvoSavedProfile listed;
    // The second 4 is a duplicate, and 0 and 101 lie outside the slot range, which leaves 4 and 2
    // in their given order.
    listed.sourceSetSlots = {4, 4, 0, 101, 2};
    OrvoSavedProfile bySettings;
    bySettings.sourceWorkspaceSlot = 2;
    // The record comes from workspace 2, so that workspace's list is used, and its order 6, 5 is
    // kept instead of being sorted.
    bySettings.orvoSettings.sessionSetSlots = {{1, {1}}, {2, {6, 5}}};
    // With no list at all, the slots are gathered from names, notes and camera presets. They come
    // from three places and are returned in ascending order: 3, 5, 8.
    OrvoSavedProfile byData;
    byData.setNames = {{8, "Eight"}};
    byData.setNotes = {{3, "Three"}};
    byData.presets = {{"x__slot5", SavedPreset{.setSlot = 5}}};
    OrvoSavedProfile bySelection;
    // A selection of 0 counts as Set 1, whereas the 150 in the next record is too high and yields
    // no Set.
    bySelection.orvoSettings.selectedSetSlot = 0;
    OrvoSavedProfile nothingUsable;
    nothingUsable.orvoSettings.selectedSetSlot = 150;
    // Twelve valid slots, of which the first ten are taken.
    OrvoSavedProfile manySets;
    for (int slot = 1; slot <= 12; ++slot) {
        manySets.sourceSetSlots.push_back(slot);
    }
    for (const auto& source :
         {Case{"listed", listed, {4, 2}}, Case{"settings list", bySettings, {6, 5}},
          Case{"slots with data", byData, {3, 5, 8}}, Case{"selected Set", bySelection, {1}},
          Case{"nothing usable", nothingUsable, {}},
          Case{"at most ten", manySets, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}) {
        SCOPED_TRACE(source.name);
        EXPECT_EQ(WorkspacePresetsController::presetSourceSetSlots(source.profile),
                  source.expected);
    }
}

// Such a record has one table for the whole preset and no list of Sets. The names give the Sets 3
// and 8, which map to 1 and 3. The table belongs to the selected Set 8, so it goes to slot 3, and
// slot 1 gets a default one.
TEST_F(DockViewModelPresetsTest, AnOlderRecordsSingleTableGoesToItsSelectedSet) {
    auto profile = fourSetPreset("Old");
    profile.sourceSetSlots.clear();
    profile.orvoSettings.sessionSetSlots.clear();
    profile.setNames = {{3, "Three"}, {8, "Eight"}};
    // A note or camera preset left here would add its own slot, such as 6, to the Sets worked out
    // from the data and shift the mapping.
    profile.setNotes.clear();
    profile.presets.clear();
    profile.orvoSettings.selectedSetSlot = 8;
    profile.orvoSettings.selectedSetSlotBySession.clear();
    // The copy has to come before the tables by Set are cleared, as it is taken from them.
    profile.lightSettingsTable = profile.lightSettingsTablesBySet.at(7);
    profile.lightSettingsTablesBySet.clear();
    ASSERT_TRUE(storage().saveProfile(profile));
    auto& model = openWith({{1, {1, 3}}, {2, {2}}});

    ASSERT_TRUE(model.presets().loadWorkspacePreset("Old"));

    EXPECT_EQ(model.sets().setSlots(), (std::vector<int>{1, 3}));
    EXPECT_EQ(model.sets().selectedSetSlot(), 3);
    EXPECT_EQ(storage().loadLightSettingsTable(3)->groupCount, 2);
    EXPECT_EQ(storage().loadLightSettingsTable(1)->groupCount, 6);
}

// The listed and selected slots are 150, out of range, and the lists and data that the search
// could fall back on are emptied. The load has to notice this before it touches the settings,
// which are compared as a whole.
TEST_F(DockViewModelPresetsTest, APresetWithoutUsableSetsChangesNothing) {
    auto profile = fourSetPreset("Empty");
    profile.sourceSetSlots = {150};
    profile.orvoSettings.sessionSetSlots.clear();
    profile.setNames.clear();
    profile.setNotes.clear();
    profile.presets.clear();
    profile.lightSettingsTablesBySet.clear();
    profile.orvoSettings.selectedSetSlot = 150;
    ASSERT_TRUE(storage().saveProfile(profile));
    auto& model = openWith({{1, {1, 3}}, {2, {2}}});
    const auto before = model.settings().state().orvoSettings;

    EXPECT_FALSE(model.presets().loadWorkspacePreset("Empty"));
    EXPECT_EQ(model.state().statusMessage, "Saved preset has no Sets to load");
    EXPECT_EQ(model.settings().state().orvoSettings, before);
}

// The record of a beginning load is what a later start relies on to finish it. If it cannot be
// written, the load has to stop with settings and names as they were and must not leave its kept
// copy of the old state behind.
TEST_F(DockViewModelPresetsTest, ALoadThatCannotRecordItsBeginningChangesNothing) {
    ASSERT_TRUE(storage().saveProfile(fourSetPreset("Four")));
    auto& model = openWith({{1, {1, 3, 5, 7}}, {2, {2}}});
    model.setTexts().setName("Kept", 3);
    // Where the record goes there is a folder, so the record cannot be written.
    std::filesystem::create_directories(storage().presetLoadInProgressURL(1) / "in the way");
    const auto before = model.settings().state().orvoSettings;

    EXPECT_FALSE(model.presets().loadWorkspacePreset("Four"));

    EXPECT_EQ(model.state().statusMessage,
              "Couldn't save the loaded preset Four: the file couldn't be written");
    EXPECT_EQ(model.settings().state().orvoSettings, before);
    EXPECT_EQ(storage().loadSetNames(), (SlotMap<std::string>{{3, "Kept"}}));
    EXPECT_FALSE(std::filesystem::exists(storage().keptBeforePresetLoadURL(1)));
}

// Sets up by hand what a process that died early in a load leaves on disk: old settings, old names
// and the record. Opening the strip has to complete the load without being asked.
TEST_F(DockViewModelPresetsTest, AStartFinishesTheLoadItsWorkspaceBeganFromThePreset) {
    ASSERT_TRUE(storage().saveProfile(fourSetPreset("Four")));
    OrvoSettings stored;
    stored.sessionSetSlots = {{1, {1, 3}}, {2, {2}}};
    stored.nextSetStorageSlot = 4;
    writeStored(stored, storage().settingsURL());
    storage().saveSetNames({{1, "Old"}, {3, "Old too"}});
    // A load into workspace 1 that had taken the slots 4 and 5 when the process died, and one
    // of workspace 2 that the second strip finishes.
    ASSERT_TRUE(storage().beginPresetLoad({.name = "Four",
                                           .workspace = 1,
                                           .replacedSetSlots = {1, 3},
                                           .targetSetSlots = {1, 3, 4, 5},
                                           .nextSetStorageSlot = 6}));
    ASSERT_TRUE(storage().beginPresetLoad(
        {.name = "Four", .workspace = 2, .replacedSetSlots = {2}, .targetSetSlots = {2}}));

    auto& model = open();

    EXPECT_EQ(model.state().statusMessage, "Finished interrupted preset load: Four");
    EXPECT_EQ(model.sets().setSlots(), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(model.setTexts().state().setNames,
              (SlotMap<std::string>{{1, "Wide"}, {4, "Detail"}}));
    EXPECT_EQ(storage().loadSetNames(), model.setTexts().state().setNames);
    EXPECT_EQ(storedSettings().sessionSetSlots.at(1), (std::vector<int>{1, 3, 4, 5}));
    // The stored settings still said 4. The record's 6 has to be taken over, or the slots 4 and 5
    // would be handed out again.
    EXPECT_EQ(storedSettings().nextSetStorageSlot, 6);
    // The preset's Lock flag is not switched on by a start.
    EXPECT_TRUE(model.settings().state().orvoSettings.lockedSetSlots.empty());
    // The strip finishes and removes the record of its own workspace only. That of workspace 2
    // stays for the strip that opens it.
    EXPECT_EQ(storage().presetLoadInProgress(1), std::nullopt);
    EXPECT_NE(storage().presetLoadInProgress(2), std::nullopt);
}

// The record holds the preset's name, not its content, so the preset must still exist and fit. In
// the first case it is missing; in the second it has four Sets while the record lists two targets.
// Either way the names stay and the record is removed, so later starts do not try again.
TEST_F(DockViewModelPresetsTest, AStartWhoseLoadHasNoPresetLeftSaysItCouldNotFinish) {
    ASSERT_TRUE(storage().saveProfile(fourSetPreset("Four")));
    storage().saveSetNames({{1, "Old"}});
    for (const auto& [name, targets] : {std::pair{std::string("Gone"), std::vector<int>{1}},
                                        // Not the preset the load began with: it had two Sets then.
                                        std::pair{std::string("Four"), std::vector<int>{1, 3}}}) {
        ASSERT_TRUE(storage().beginPresetLoad(
            {.name = name, .workspace = 1, .replacedSetSlots = {1}, .targetSetSlots = targets}));

        auto& model = open();

        EXPECT_EQ(model.state().statusMessage, "Couldn't finish loading preset: " + name);
        EXPECT_EQ(model.setTexts().state().setNames, (SlotMap<std::string>{{1, "Old"}}));
        EXPECT_EQ(storage().presetLoadInProgress(1), std::nullopt);
        // Closes the strip so that the next pass writes its record with nothing open and begins
        // with a real start.
        windows.clear();
    }
}

// An unreadable record must not block the start or cost any data. Its bytes are moved to a file
// beside it, the Sets and the preset stay as they were, and the status names the preset only if
// the name can still be read.
TEST_F(DockViewModelPresetsTest, AStartWithADamagedLoadRecordKeepsItAsideAndLeavesTheSets) {
    const auto preset = fourSetPreset("Four");
    ASSERT_TRUE(storage().saveProfile(preset));
    const auto record = encodeStoredValue(PresetLoadInProgress{
        .name = "Four", .workspace = 1, .replacedSetSlots = {1}, .targetSetSlots = {1, 2, 3, 4}});
    // Half of the record still contains the whole name, so the message can give it. The second cut
    // ends two letters into the name, after "Fo", and a partial name must not be reported.
    const std::vector<std::pair<std::string, std::string>> damaged{
        {record.substr(0, record.size() / 2), "Couldn't finish loading preset: Four"},
        {record.substr(0, record.find("Four") + 2), "Couldn't finish the interrupted preset load"},
        {"\x01\x02", "Couldn't finish the interrupted preset load"},
    };
    for (const auto& [bytes, status] : damaged) {
        storage().saveSetNames({{1, "Old"}});
        const auto file = storage().presetLoadInProgressURL(1);
        writeFile(file, bytes);

        auto& model = open();

        EXPECT_EQ(model.state().statusMessage, status);
        EXPECT_EQ(model.setTexts().state().setNames, (SlotMap<std::string>{{1, "Old"}}));
        EXPECT_EQ(model.sets().setSlots(), std::vector<int>{1});
        EXPECT_FALSE(std::filesystem::exists(file));
        const auto keptAside = file.string() + ".unreadable";
        EXPECT_EQ(readFile(keptAside), bytes);
        EXPECT_EQ(storage().loadSavedProfile("Four", SessionWorkflowMode::single), preset);
        windows.clear();
        // The next pass compares the bytes kept aside with its own, so this copy must not be left
        // lying there.
        std::filesystem::remove(keptAside);
    }
}

// The reset clears cameras and sessions and cuts each workspace to one Set, but the names and
// notes of the remaining Sets survive, as the new start at the end shows.
TEST_F(DockViewModelPresetsTest, QuitWithoutSavingLeavesOneSetPerWorkspace) {
    const auto session = openSession("Beauty");
    storage().saveCameraAssignments({{1, camera(1, "serial:A")}});
    auto& model = openWith({{1, {1, 3, 4}}, {2, {2, 5}}}, {}, {{1, 4}});
    model.sessions().assignSession(session);
    model.setTexts().setName("Hero", 1);
    model.setTexts().setNotes("Bring the fan", 1);

    model.presets().resetWorkspaceForQuitWithoutSaving();

    EXPECT_TRUE(model.camera().state().assignments.empty());
    EXPECT_TRUE(model.sessions().state().sessionAssignments.empty());
    EXPECT_FALSE(model.camera().state().liveCamera);
    const auto stored = storedSettings();
    // Workspace 1 goes from 1, 3, 4 to 1 and workspace 2 from 2, 5 to 2, although the selected Set
    // was 4. Slots 1 and 2 are then in use, so the next one to hand out is 3.
    EXPECT_EQ(stored.sessionSetSlots, (SlotMap<std::vector<int>>{{1, {1}}, {2, {2}}}));
    EXPECT_EQ(stored.setDisplayNumbersBySession,
              (SlotMap<SlotMap<int>>{{1, {{1, 1}}}, {2, {{2, 1}}}}));
    EXPECT_EQ(stored.selectedSetSlotBySession, (SlotMap<int>{{1, 1}, {2, 2}}));
    EXPECT_EQ(stored.nextSetStorageSlot, 3);
    EXPECT_TRUE(storage().loadCameraAssignments().empty());
    EXPECT_TRUE(storage().loadSessionAssignments().empty());

    windows.clear();
    auto& restarted = open();
    EXPECT_EQ(restarted.sets().setSlots(), std::vector<int>{1});
    EXPECT_EQ(restarted.setTexts().state().setNames.at(1), "Hero");
    EXPECT_EQ(restarted.setTexts().state().setNotes.at(1), "Bring the fan");
}

// A refused request must have no side effect: no snapshot, no new status, no change of the
// selected Set. The answer still carries the request's ID, the mode and the current names, so the
// helper can refresh its list.
TEST_F(DockViewModelPresetsTest, HelperCommandsAreRefusedBeforeAnythingChanges) {
    auto& model = openWith({{1, {1, 3}}, {2, {2}}});
    ASSERT_TRUE(model.presets().saveWorkspacePreset("Taken"));
    // Lock is on for the whole table of cases but stops only the load. The saves get past it and
    // are refused for their own reasons.
    model.lock().setLockEnabled(true);
    model.sets().selectSet(1);
    const auto status = model.state().statusMessage;
    struct Case {
        const char* name;
        HelperProfileRequest request;
        std::string message;
        bool needsReplacement = false;
    };
    const std::string nameText = "Enter a preset name of 1-80 characters without slashes.";
    // This request also asks for Set 3. As Set 1 is selected, a refusal that came after the Set
    // was switched would show in the last check of the loop.
    auto withSet = request(Command::saveProfile, "New");
    withSet.setSlot = 3;
    withSet.profileWorkflowMode.reset();
    for (const auto& refused : {
             Case{"no mode", withSet,
                  "The computer's session mode changed. Refresh presets and try again."},
             Case{"other mode", request(Command::saveProfile, "New", "multi"),
                  "The computer's session mode changed. Refresh presets and try again."},
             Case{"load under Lock", request(Command::loadProfile, "Taken"),
                  "Turn off camera Lock before loading a preset."},
             Case{"no name", request(Command::saveProfile, std::nullopt), nameText},
             Case{"blank", request(Command::saveProfile, "  "), nameText},
             Case{"dots", request(Command::saveProfile, ".."), nameText},
             Case{"slash", request(Command::saveProfile, "a/b"), nameText},
             Case{"backslash", request(Command::saveProfile, "a\\b"), nameText},
             Case{"control", request(Command::saveProfile, "a\tb"), nameText},
             Case{"81 characters", request(Command::saveProfile, std::string(81, 'x')), nameText},
             Case{"existing", request(Command::saveProfile, "Taken"),
                  "A preset with this name already exists. Replace it?", true},
         }) {
        SCOPED_TRACE(refused.name);
        bool snapshotApplied = false;
        const auto response = model.presets().handleHelperProfileCommand(
            refused.request, [&] { snapshotApplied = true; });
        EXPECT_FALSE(response.success);
        EXPECT_EQ(response.requestID, "r1");
        EXPECT_EQ(response.message, refused.message);
        EXPECT_EQ(response.profileNeedsReplacementConfirmation, refused.needsReplacement);
        EXPECT_EQ(response.savedProfileNames, std::vector<std::string>{"Taken"});
        EXPECT_EQ(response.profileWorkflowMode, "single");
        EXPECT_FALSE(snapshotApplied);
        EXPECT_EQ(model.state().statusMessage, status);
        EXPECT_EQ(model.sets().selectedSetSlot(), 1);
    }
    // With Lock still on, the load would be refused for that reason and the missing preset would
    // not be reached.
    model.lock().setLockEnabled(false);
    EXPECT_EQ(
        model.presets().handleHelperProfileCommand(request(Command::loadProfile, "Gone")).message,
        "That preset is no longer available. Refresh the list.");
}

// Runs the commands that succeed, in an order that lets the name of Set 3 show which state was
// saved and which was loaded.
TEST_F(DockViewModelPresetsTest, HelperCommandsSaveAndLoadLikeTheMac) {
    auto& model = openWith({{1, {1, 3}}, {2, {2}}});
    model.setTexts().setName("Before", 3);
    model.lock().setLockEnabled(true);

    // The blank in front must be trimmed, and the requested Set 3 becomes the selected one. Lock
    // is on, which does not prevent a save.
    auto save = request(Command::saveProfile, " Studio A");
    save.setSlot = 3;
    bool snapshotApplied = false;
    const auto saved =
        model.presets().handleHelperProfileCommand(save, [&] { snapshotApplied = true; });
    EXPECT_TRUE(saved.success);
    EXPECT_TRUE(saved.includesSnapshot);
    EXPECT_TRUE(snapshotApplied);
    EXPECT_EQ(saved.message, "Saved preset: Studio A");
    EXPECT_EQ(saved.savedProfileNames, std::vector<std::string>{"Studio A"});
    EXPECT_EQ(model.sets().selectedSetSlot(), 3);
    // Eighty characters is the longest name accepted; 81 is refused in the test above.
    EXPECT_TRUE(model.presets()
                    .handleHelperProfileCommand(request(Command::saveProfile, std::string(80, 'x')))
                    .success);

    model.setTexts().setName("After", 3);
    auto replace = request(Command::saveProfile, "Studio A");
    // Without this flag the request would be answered with the question whether to replace the
    // preset.
    replace.replaceExistingProfile = true;
    EXPECT_TRUE(model.presets().handleHelperProfileCommand(replace).success);
    model.setTexts().setName("Later", 3);
    model.lock().setLockEnabled(false);

    const auto loaded =
        model.presets().handleHelperProfileCommand(request(Command::loadProfile, "Studio A"));
    EXPECT_TRUE(loaded.success);
    EXPECT_EQ(loaded.message, "Loaded preset: Studio A");
    // Before would mean that the second save had not replaced the first, and Later that the load
    // had changed nothing.
    EXPECT_EQ(model.setTexts().state().setNames.at(3), "After");
}

}  // namespace
}  // namespace lumora::testing
