/*
 * Saves, lists and reloads presets as files below the root's profiles folder, and checks the
 * record that marks a preset load as in progress. Saving puts a JSON record and an .assets folder,
 * a snapshot of the root, side by side in a folder for the workflow mode, both named after the
 * sanitized preset name. Lookups search that mode folder and the older location directly in
 * profiles. A load in progress is filed by workspace until it is ended, and a record that can't be
 * decoded is moved aside and reported as an error carrying whatever name could still be read.
 */
#include <sys/stat.h>

#include <set>

#include "OrvoStorageFixture.h"
#include "model/StoredJson.h"

namespace lumora::testing {
namespace {

using enum SessionWorkflowMode;

// The saved date has no fraction because the stored form keeps whole seconds. With a fraction, a
// reloaded profile would not compare equal to the one saved.
OrvoSavedProfile profileNamed(std::string name, SessionWorkflowMode mode = single) {
    OrvoSavedProfile profile;
    profile.name = std::move(name);
    profile.savedAt = *parseIso8601("2026-05-06T07:08:09Z");
    profile.orvoSettings.sessionWorkflowMode = mode;
    profile.sourceSetSlots = {1};
    return profile;
}

// Lists direct children, hidden ones included, so comparing the whole set also exposes temporary
// files or set-aside snapshots left behind by a save.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class OrvoStorageSavedProfilesTests : public OrvoStorageFixture {
protected:
    // Takes the folder's name on disk, not the mode: the tests find single in "Single Session" and
    // multi in "Vura Zezarud".
    std::filesystem::path modeFolder(const char* name) { return root() / "profiles" / name; }
};

// Characters outside the kept set become underscores, then blanks, dots and underscores are
// trimmed from both ends: "..__Look-1.v2__.." gives "Look-1.v2", with its inner dot and hyphen
// intact. A multibyte character gives one underscore, not one per byte. When nothing is left, as
// with " / // ", the fallback name is used, so several preset names can end up at the same file.
TEST(OrvoStorageProfileFileName, KeepsSafeCharactersAndTrimsTheRest) {
    struct Case {
        const char* name;
        const char* fileName;
    };
    for (auto [name, fileName] : {
             Case{"Studio A / Day 2", "Studio A _ Day 2"},
             Case{" / // ", "Lumora Preset"},
             Case{"", "Lumora Preset"},
             Case{"..__Look-1.v2__..", "Look-1.v2"},
             Case{"Caf\u00e9 \u2615 shoot", "Caf_ _ shoot"},
             Case{"\tNight:Shoot\n", "Night_Shoot"},
         }) {
        EXPECT_EQ(OrvoStorage::sanitizedProfileFileName(name), fileName) << name;
    }
}

TEST_F(OrvoStorageSavedProfilesTests, SaveWritesTheRecordAndASnapshotOfTheRootInItsModeFolder) {
    auto& store = storage();
    // Of these seven files, settings.json and profilesNotes.txt alone belong in the snapshot.
    // profilesNotes.txt proves that the profiles folder is left out by its whole name and not by a
    // prefix.
    for (auto name : {"settings.json", "profilesNotes.txt", "helperDeviceAuthorizations.json",
                      "helperDeviceAuthorizations.json.unreadable", "CaptureDonePayload.json",
                      "varizerovavDiagnostics.log", ".hidden"}) {
        writeFile(root() / name, name);
    }
    for (auto name : {"AirDrop", "SCRIPTS", "lightSettingsTables"}) {
        writeFile(root() / name / "inside.json", name);
    }

    ASSERT_TRUE(store.saveProfile(profileNamed("..Studio A / Day 2..", multi)));
    const auto folder = modeFolder("Vura Zezarud");
    // The folder is named by the sanitized name, while the record inside keeps the name as given,
    // dots and slash included.
    EXPECT_EQ(namesIn(folder),
              (std::set<std::string>{"Studio A _ Day 2.assets", "Studio A _ Day 2.json"}));
    // presets and captureOneAdjust are here although the test wrote nothing into them, because the
    // store creates them when it is built. profiles is missing: a snapshot that took it in would
    // hold itself and every earlier snapshot.
    EXPECT_EQ(namesIn(folder / "Studio A _ Day 2.assets"),
              (std::set<std::string>{"settings.json", "profilesNotes.txt", "lightSettingsTables",
                                     "presets", "captureOneAdjust"}));
    EXPECT_EQ(readFile(folder / "Studio A _ Day 2.assets" / "lightSettingsTables" / "inside.json"),
              "lightSettingsTables");
    EXPECT_EQ(store.loadSavedProfile("..Studio A / Day 2..", multi)->name, "..Studio A / Day 2..");
    // Asked for without the outer dots, the preset is still found, since both spellings sanitize
    // to "Studio A _ Day 2".
    EXPECT_TRUE(store.savedProfileExists("Studio A / Day 2", multi));
    EXPECT_EQ(store.savedProfileAssetsURL("Studio A / Day 2", multi),
              folder / "Studio A _ Day 2.assets");

    EXPECT_FALSE(store.loadSavedProfile("Studio A / Day 2", single));
    EXPECT_FALSE(store.savedProfileExists("Studio A / Day 2", single));
    EXPECT_FALSE(store.savedProfileAssetsURL("Studio A / Day 2", single));
}

TEST_F(OrvoStorageSavedProfilesTests, SavingOverAPresetReplacesRecordAndSnapshot) {
    auto& store = storage();
    writeFile(root() / "setNames.json", "{}");
    auto profile = profileNamed("Look");
    ASSERT_TRUE(store.saveProfile(profile));
    // One file goes and another comes between the saves, so a second snapshot laid over the first,
    // instead of replacing it, would show both.
    std::filesystem::remove(root() / "setNames.json");
    writeFile(root() / "setNotes.json", "{}");
    profile.sourceSetSlots = {1, 2};

    ASSERT_TRUE(store.saveProfile(profile));
    const auto snapshot = *store.savedProfileAssetsURL("Look", single);
    EXPECT_FALSE(std::filesystem::exists(snapshot / "setNames.json"));
    EXPECT_TRUE(std::filesystem::exists(snapshot / "setNotes.json"));
    EXPECT_EQ(store.loadSavedProfile("Look", single), profile);
    EXPECT_EQ(namesIn(modeFolder("Single Session")),
              (std::set<std::string>{"Look.assets", "Look.json"}));
}

TEST_F(OrvoStorageSavedProfilesTests, FailedRecordWritePutsTheFormerSnapshotBack) {
    auto& store = storage();
    writeFile(root() / "setNames.json", "former");
    ASSERT_TRUE(store.saveProfile(profileNamed("Look")));
    const auto folder = modeFolder("Single Session");
    // A folder where the record belongs makes the record write fail after the snapshot moved.
    std::filesystem::remove(folder / "Look.json");
    writeFile(folder / "Look.json" / "blocker", "");
    // The differing contents tell the two snapshots apart: after the failed save, "former" must be
    // back and "newer" must be nowhere.
    writeFile(root() / "setNames.json", "newer");

    EXPECT_FALSE(store.saveProfile(profileNamed("Look")));
    EXPECT_EQ(readFile(folder / "Look.assets" / "setNames.json"), "former");
    // Look.json is the blocking folder here. Nothing else may remain from the exchange of
    // snapshots, which would otherwise clutter the folder after each failed save.
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"Look.assets", "Look.json"}));
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Lumora preset save failed: ")) << lines[0];
}

// Names come from the file names without decoding, so Broken is listed although loading it fails.
// A blank stem and a file without the .json ending are dropped. Beta appears twice for single
// because both locations hold one and duplicates are kept. Byte order would put "alpha" after
// "Broken"; the expected order ignores case.
TEST_F(OrvoStorageSavedProfilesTests, ListingSortsIgnoringCaseAndIncludesTheOlderLocation) {
    auto& store = storage();
    ASSERT_TRUE(store.saveProfile(profileNamed("gamma")));
    ASSERT_TRUE(store.saveProfile(profileNamed("Beta")));
    ASSERT_TRUE(store.saveProfile(profileNamed("Other mode", multi)));
    writeFile(root() / "profiles" / "alpha.json", encodeStoredValue(profileNamed("alpha")));
    writeFile(root() / "profiles" / "Beta.json", encodeStoredValue(profileNamed("Beta")));
    writeFile(modeFolder("Single Session") / "Broken.json", "{}");
    writeFile(modeFolder("Single Session") / "   .json", "{}");
    writeFile(modeFolder("Single Session") / "notes.txt", "");

    EXPECT_EQ(store.loadSavedProfiles(single),
              (std::vector<std::string>{"alpha", "Beta", "Beta", "Broken", "gamma"}));
    EXPECT_EQ(store.loadSavedProfiles(multi),
              (std::vector<std::string>{"alpha", "Beta", "Other mode"}));
    EXPECT_FALSE(store.loadSavedProfile("Broken", single));
    // The older location serves every mode.
    EXPECT_EQ(store.loadSavedProfile("alpha", multi)->name, "alpha");
    EXPECT_TRUE(store.savedProfileExists("alpha", multi));

    // savedProfileFiles is wider than the list of names: it also returns the Single Session
    // folder, which loadSavedProfiles(multi) leaves out.
    const auto files = store.savedProfileFiles(multi);
    EXPECT_NE(std::ranges::find(files, root() / "profiles" / "Single Session"), files.end());
}

TEST_F(OrvoStorageSavedProfilesTests, ALoadInProgressIsKeptPerWorkspaceOutOfListsAndSnapshots) {
    auto& store = storage();
    const PresetLoadInProgress load{.name = "Look",
                                    .sessionWorkflowMode = multi,
                                    .workspace = 2,
                                    .replacedSetSlots = {2, 4},
                                    .targetSetSlots = {2, 4, 7},
                                    .nextSetStorageSlot = 8};
    ASSERT_TRUE(store.beginPresetLoad(load));
    EXPECT_EQ(store.presetLoadInProgress(2), load);
    // Having no load in progress is a success holding nullopt, distinct from the error a damaged
    // record gives.
    EXPECT_EQ(store.presetLoadInProgress(1), std::nullopt);

    ASSERT_TRUE(store.saveProfile(profileNamed("Day", multi)));
    // The load recorded for workspace 2 is called Look, but it must not turn up as a preset in
    // either mode's list.
    EXPECT_EQ(store.loadSavedProfiles(multi), std::vector<std::string>{"Day"});
    EXPECT_EQ(store.loadSavedProfiles(single), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(modeFolder("Vura Zezarud") / "Day.assets" / "profiles"));

    store.endPresetLoad(2);
    EXPECT_EQ(store.presetLoadInProgress(2), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(store.presetLoadInProgressURL(2)));
}

TEST_F(OrvoStorageSavedProfilesTests, ARecordOfALoadThatDoesNotDecodeIsKeptAside) {
    auto& store = storage();
    const auto whole = encodeStoredValue(PresetLoadInProgress{.name = "Look", .workspace = 2});
    // Each row pairs the bytes on disk with the name that can still be recovered. The first is
    // complete but says workspace 2 while lying at workspace 1's place, so it is refused. The
    // third is cut off after its name, which is still found. In the fourth the outer name is
    // itself cut, and the nested "Inner" must not be taken for it.
    const std::vector<std::pair<std::string, std::optional<std::string>>> records{
        {whole, "Look"},
        {R"({"name": "Look"})", "Look"},
        {R"({"name": "Look", "nextSetStorageSlot": 1, "repla)", "Look"},
        {R"({"other": {"name": "Inner"}, "name": "Lo)", std::nullopt},
        {R"({"name": ["Look"]})", std::nullopt},
        {"not json", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [bytes, name] : records) {
        const auto file = store.presetLoadInProgressURL(1);
        writeFile(file, bytes);
        const auto found = store.presetLoadInProgress(1);
        // False means the error state. A result of nullopt would be truthy here and fail the test,
        // as it would hide the damaged record from the caller.
        ASSERT_FALSE(found) << bytes;
        EXPECT_EQ(found.error().presetName, name) << bytes;
        EXPECT_FALSE(std::filesystem::exists(file)) << bytes;
        EXPECT_EQ(readFile(file.string() + ".unreadable"), bytes);
        // Frees the name, so the copy checked in the next round can't be one left from this round.
        std::filesystem::remove(file.string() + ".unreadable");
        // What is kept aside is no load in progress for the next start.
        EXPECT_EQ(store.presetLoadInProgress(1), std::nullopt) << bytes;
    }
}

// A FIFO at the record's name held every start in its open for good.
TEST_F(OrvoStorageSavedProfilesTests, ARecordNameThatHoldsNoFileIsKeptAsideAtOnce) {
    auto& store = storage();
    const auto file = store.presetLoadInProgressURL(1);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const auto found = store.presetLoadInProgress(1);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().presetName, std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
    // The type is still FIFO, so the entry itself was renamed; copying its content would have
    // needed the very open that blocks.
    EXPECT_EQ(std::filesystem::symlink_status(file.string() + ".unreadable").type(),
              std::filesystem::file_type::fifo);
    EXPECT_EQ(store.presetLoadInProgress(1), std::nullopt);
    // Once the entry is out of the way, the name must be usable for a new load. Workspace is left
    // at its default here, and the record is found again under 1.
    EXPECT_TRUE(store.beginPresetLoad(PresetLoadInProgress{.name = "Look"}));
    EXPECT_EQ(store.presetLoadInProgress(1), (PresetLoadInProgress{.name = "Look"}));
}

}  // namespace
}  // namespace lumora::testing
