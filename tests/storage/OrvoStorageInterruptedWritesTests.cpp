/*
 * Lays out by hand what a cut-short write leaves on disk, opens a store on it and checks what
 * remains. No process is killed here, so each state is exact and its outcome is known beforehand.
 * A generation number goes into both a preset's record and its snapshot, which shows whether the
 * two still belong together after the start.
 */
#include <set>

#include "OrvoStorageFixture.h"
#include "model/StoredJson.h"

namespace lumora::testing {
namespace {

// What writes cut short by a killed process leave, and what the next start makes of it.
class OrvoStorageInterruptedWritesTests : public OrvoStorageFixture {
protected:
    // The folder that loadSavedProfile reads for SessionWorkflowMode::single.
    std::filesystem::path singleFolder() const { return root() / "profiles" / "Single Session"; }

    // The generation is stored as the selected Set slot, so records of generations 1 and 2 compare
    // unequal and a loaded one tells which save it came from.
    static OrvoSavedProfile lookSaved(int generation) {
        OrvoSavedProfile profile;
        profile.name = "Look";
        profile.savedAt = *parseIso8601("2026-05-06T07:08:09Z");
        profile.orvoSettings.selectedSetSlot = generation;
        return profile;
    }

    // A preset in place as a finished save of the generation leaves it.
    void placeLook(const std::filesystem::path& folder, int generation) const {
        writeFile(folder / "Look.json", encodeStoredValue(lookSaved(generation)));
        writeFile(folder / "Look.assets" / "generation.txt", std::to_string(generation));
    }

    // Lists one level, hidden names included, so a staging folder left behind shows up. The folder
    // must exist, since the iterator throws otherwise; a dropped first save therefore has to leave
    // its emptied folder in place.
    std::set<std::string> namesIn(const std::filesystem::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(OrvoStorageInterruptedWritesTests, StartRemovesTemporaryFilesOfEveryWriterOnly) {
    // Most names have the form of a dot, the target's name, a dot and six letters or digits:
    // .settings.json.a1B2c3 belongs to settings.json. The folder grants' older form is a fixed
    // prefix followed by a UUID.
    const std::vector<std::filesystem::path> stale = {
        root() / ".settings.json.a1B2c3",
        // The other features' files in the root, the capture-mode log and a bug report.
        root() / ".scripterLibrary.json.a1B2c3",
        root() / ".modePresets.json.Qw3rty",
        root() / ".helperFolderAccess.json.zZ9zZ9",
        root() / ".referenceFileLibrary.json.unreadable.b2B2b2",
        root() / "logs" / ".capture-mode-latest.json.c3C3c3",
        root() / "BugReports" / ".Lumora-Bug-Report-20260102-030405.txt.d4D4d4",
        // What earlier releases left of the folder grants' own writer.
        root() / ".folder-access-0F8FAD5B-D9CB-469F-A165-70867728950E",
        root() / ".helperDeviceAuthorizations.json.unreadable-2.Zz0Zz0",
        root() / "presets" / ".sessionPresetSlotsByCamera.json.QWErty",
        root() / "lightSettingsTables" / ".set-4.json.x9x9x9",
        root() / "captureOneAdjust" / ".set-1.json.unreadable.AAAAAA",
        singleFolder() / ".Look.json.abcdef",
        root() / "profiles" / "Vura Zezarud" / ".Other.json.123456",
        // A preset load's record, and a record kept aside, cut short in their own writes.
        root() / "profiles" / "..loading-workspace-1.json.Xy12Zq",
        root() / "profiles" / "..loading-workspace-2.json.unreadable.Ab12Cd",
    };
    // The first name is one character short, with five after the last dot. The last two have a
    // full suffix, so they are kept because their target, notes.txt, is not a file the store
    // writes there.
    const std::vector<std::filesystem::path> kept = {
        // Names of another form, and the files in the Sets' folders that are not the store's.
        root() / ".settings.json.a1B2c",
        root() / ".folder-access-not-a-uuid",
        root() / ".settings.json",
        root() / "lightSettingsTables" / ".notes.txt.x9x9x9",
        root() / "profiles" / ".notes.txt.x9x9x9",
    };
    for (const auto& file : stale) {
        writeFile(file, "partial");
    }
    for (const auto& file : kept) {
        writeFile(file, "kept");
    }

    // Opening the store is the whole action under test.
    storage();
    for (const auto& file : stale) {
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    }
    for (const auto& file : kept) {
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
}

TEST_F(OrvoStorageInterruptedWritesTests, StartFinishesOrDropsASaveCutShort) {
    struct Case {
        const char* cutShort;
        // Builds the mode folder as the save left it; generation 1 was in place before.
        std::function<void(const std::filesystem::path& folder)> leave;
        // 0 means that no preset was in place and none may appear.
        int generationInPlace;
    };
    // The staged record decides the outcome. While .saving-A has no finished Look.json the save is
    // dropped and generation 1 stays; once it has one, the start completes the save and generation
    // 2 is in place, whichever moves were already done.
    const std::vector<Case> cases = {
        {"while copying the snapshot",
         [&](const auto& folder) {
             placeLook(folder, 1);
             writeFile(folder / ".saving-A" / "Look.assets" / "generation.txt", "2");
             // The staged record exists just as a torn temporary file, so there is no complete
             // preset to finish from.
             writeFile(folder / ".saving-A" / ".Look.json.k3Yq9Z", "{\"na");
         },
         1},
        {"once the staged preset was complete",
         [&](const auto& folder) {
             placeLook(folder, 1);
             placeLook(folder / ".saving-A", 2);
         },
         2},
        {"after the former snapshot was moved aside",
         [&](const auto& folder) {
             placeLook(folder, 1);
             placeLook(folder / ".saving-A", 2);
             // At this point the old record stands without a snapshot, and the new pair is
             // complete in the staging folder.
             std::filesystem::rename(folder / "Look.assets", folder / ".previous-B");
         },
         2},
        {"after the new snapshot was moved in",
         [&](const auto& folder) {
             placeLook(folder, 1);
             // The former snapshot has to leave first, because a folder cannot be renamed onto one
             // that is not empty. The result is the old record beside the new snapshot, with the
             // new record still staged.
             std::filesystem::rename(folder / "Look.assets", folder / ".previous-B");
             placeLook(folder / ".saving-A", 2);
             std::filesystem::rename(folder / ".saving-A" / "Look.assets", folder / "Look.assets");
         },
         2},
        {"by the first save, before its record",
         [&](const auto& folder) {
             // A snapshot without any record, staged or in place, is not a preset, so the start
             // removes it.
             writeFile(folder / ".saving-A" / "Look.assets" / "generation.txt", "1");
         },
         0},
    };
    for (const auto& [cutShort, leave, generationInPlace] : cases) {
        // Each case gets a root of its own, named after it, so no case sees another's leftovers.
        // The fixture's storage() is tied to one root, hence the store opened directly below.
        const auto folder = root() / cutShort / "profiles" / "Single Session";
        leave(folder);
        OrvoStorage store({.rootURL = root() / cutShort, .applicationSupportURL = root()},
                          notifications, credentials, runLoop);

        if (generationInPlace == 0) {
            EXPECT_TRUE(namesIn(folder).empty()) << cutShort;
            continue;
        }
        // Comparing the exact set of names also proves that the staging folder and the former
        // snapshot are gone.
        EXPECT_EQ(namesIn(folder), (std::set<std::string>{"Look.assets", "Look.json"})) << cutShort;
        EXPECT_EQ(store.loadSavedProfile("Look", SessionWorkflowMode::single),
                  lookSaved(generationInPlace))
            << cutShort;
        EXPECT_EQ(readFile(folder / "Look.assets" / "generation.txt"),
                  std::to_string(generationInPlace))
            << cutShort;
    }
}

TEST_F(OrvoStorageInterruptedWritesTests, StagingFoldersOfEarlierReleasesAreRemoved) {
    // Earlier releases staged a bare copy of the root, and left the former snapshot aside.
    placeLook(singleFolder(), 1);
    // This staging folder holds no Look.json, so there is nothing to finish from it. The preset in
    // place is whole, so the former snapshot is not needed either, and both folders go while
    // generation 1 stays.
    writeFile(singleFolder() / ".saving-7A1F" / "settings.json", encodeStoredValue(OrvoSettings{}));
    writeFile(singleFolder() / ".previous-93C2" / "settings.json", "{}");

    storage();
    EXPECT_EQ(namesIn(singleFolder()), (std::set<std::string>{"Look.assets", "Look.json"}));
    EXPECT_EQ(storage().loadSavedProfile("Look", SessionWorkflowMode::single), lookSaved(1));
}

}  // namespace
}  // namespace lumora::testing
