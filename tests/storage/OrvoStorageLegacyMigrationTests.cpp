/*
 * Runs the merge of legacy application-support folders into the storage root on real files and
 * checks what ends up where. The tests plant files on both sides, start the merge through the
 * static call or by asking the fixture for a store, and compare contents afterwards. The merge
 * copies from the first legacy folder found, lets files in the root win, passes over hidden
 * entries and links, and undoes its own work when it fails. It keeps no mark of having run, so the
 * presence of a file in the root alone decides what a later run copies.
 */
#include "OrvoStorageFixture.h"

namespace lumora::testing {
namespace {

class OrvoStorageLegacyMigrationTests : public OrvoStorageFixture {
protected:
    // A fatal assertion in a helper returns from the helper alone, so after a failed merge the
    // calling test still goes on to its own expectations.
    void migrate() { ASSERT_TRUE(OrvoStorage::migrateLegacyStorage(applicationSupport(), root())); }
};

// Uses storage() instead of migrate(), which shows that bringing up a store runs the merge without
// a separate call.
TEST_F(OrvoStorageLegacyMigrationTests, StoreMergesTheFirstLegacyFolderThatExists) {
    writeFile(applicationSupport() / "BriseledOrvo" / "setNames.json", "{\"1\": \"first\"}");
    writeFile(applicationSupport() / "BriselOrvo" / "setNotes.json", "{\"1\": \"second\"}");
    storage();
    EXPECT_EQ(readFile(root() / "setNames.json"), "{\"1\": \"first\"}");
    // The root lacks setNotes.json, yet it stays absent: the choice is made between whole legacy
    // folders, not file by file across both.
    EXPECT_FALSE(std::filesystem::exists(root() / "setNotes.json"));
}

TEST_F(OrvoStorageLegacyMigrationTests, OnlyTheSecondLegacyFolderIsMergedWhenAlone) {
    writeFile(applicationSupport() / "BriselOrvo" / "setNotes.json", "second");
    migrate();
    EXPECT_EQ(readFile(root() / "setNotes.json"), "second");
}

// The root's copy wins per file, not per folder: lightSettingsTables exists on both sides, keeps
// "root 1" for set-1.json and still gains set-2.json.
TEST_F(OrvoStorageLegacyMigrationTests, AddsOnlyWhatTheRootLacksAndSkipsHiddenItems) {
    const auto legacy = applicationSupport() / "BriseledOrvo";
    writeFile(legacy / "settings.json", "legacy settings");
    writeFile(legacy / "lightSettingsTables" / "set-1.json", "legacy 1");
    writeFile(legacy / "lightSettingsTables" / "set-2.json", "legacy 2");
    writeFile(legacy / ".DS_Store", "hidden");
    writeFile(legacy / "lightSettingsTables" / ".hidden", "hidden");
    // The file inside has a visible name, so this catches a merge that tests only the last path
    // component and not the folders above it.
    writeFile(legacy / ".cache" / "inside.json", "hidden folder");
    writeFile(root() / "settings.json", "root settings");
    writeFile(root() / "lightSettingsTables" / "set-1.json", "root 1");

    migrate();
    EXPECT_EQ(readFile(root() / "settings.json"), "root settings");
    EXPECT_EQ(readFile(root() / "lightSettingsTables" / "set-1.json"), "root 1");
    EXPECT_EQ(readFile(root() / "lightSettingsTables" / "set-2.json"), "legacy 2");
    EXPECT_FALSE(std::filesystem::exists(root() / ".DS_Store"));
    EXPECT_FALSE(std::filesystem::exists(root() / "lightSettingsTables" / ".hidden"));
    EXPECT_FALSE(std::filesystem::exists(root() / ".cache"));
    // The legacy folder is copied from, not moved, so its files must still be there after the
    // merge.
    EXPECT_EQ(readFile(legacy / "settings.json"), "legacy settings");
    EXPECT_TRUE(logLines().empty());
}

TEST_F(OrvoStorageLegacyMigrationTests, RunsAtEveryStartAndRestoresOnlyRemovedFiles) {
    const auto legacy = applicationSupport() / "BriseledOrvo";
    writeFile(legacy / "lightSettingsTables" / "set-3.json", "legacy 3");
    migrate();
    writeFile(root() / "lightSettingsTables" / "set-3.json", "edited");
    migrate();
    EXPECT_EQ(readFile(root() / "lightSettingsTables" / "set-3.json"), "edited");

    // Absence from the root is all the merge looks at, so a file deleted there comes back at the
    // next run for as long as the legacy folder holds it.
    std::filesystem::remove(root() / "lightSettingsTables" / "set-3.json");
    migrate();
    EXPECT_EQ(readFile(root() / "lightSettingsTables" / "set-3.json"), "legacy 3");
}

// Nothing half-done: a merge that cannot be finished keeps nothing of itself.
TEST_F(OrvoStorageLegacyMigrationTests, FailureIsLoggedOnceAndKeepsNothingOfTheMerge) {
    const auto legacy = applicationSupport() / "BriseledOrvo";
    // a.json and d/e.json could each be merged without trouble. Whichever of them is handled
    // before the blocked b has to be taken back out, so the result doesn't depend on the order in
    // which the folder is walked.
    writeFile(legacy / "a.json", "a");
    writeFile(legacy / "b" / "c.json", "c");
    writeFile(legacy / "d" / "e.json", "e");
    // A plain file where the root needs the folder "b".
    writeFile(root() / "b", "in the way");

    EXPECT_FALSE(OrvoStorage::migrateLegacyStorage(applicationSupport(), root()));
    EXPECT_FALSE(std::filesystem::exists(root() / "a.json"));
    EXPECT_EQ(readFile(root() / "b"), "in the way");
    EXPECT_FALSE(std::filesystem::exists(root() / "d"));
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        lines[0].starts_with("Lumora storage migration failed, and nothing of it was kept: "))
        << lines[0];
}

TEST_F(OrvoStorageLegacyMigrationTests, SymbolicLinksInTheLegacyFolderAreNeverFollowed) {
    const auto legacy = applicationSupport() / "BriseledOrvo";
    writeFile(legacy / "settings.json", "legacy settings");
    writeFile(applicationSupport() / "elsewhere" / "private.txt", "not ours");
    // This link points at the folder that contains it, so a walk that followed links would descend
    // into the same files again and again.
    std::filesystem::create_directory_symlink(legacy, legacy / "loop");
    std::filesystem::create_directory_symlink(applicationSupport() / "elsewhere",
                                              legacy / "outside");
    std::filesystem::create_symlink(applicationSupport() / "elsewhere" / "private.txt",
                                    legacy / "linked.txt");

    migrate();
    EXPECT_EQ(readFile(root() / "settings.json"), "legacy settings");
    // symlink_status looks at the link itself. A plain exists() follows it and would report a
    // copied but dangling link as absent.
    for (auto name : {"loop", "outside", "linked.txt"}) {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root() / name)))
            << name;
    }
    EXPECT_TRUE(logLines().empty());
}

TEST_F(OrvoStorageLegacyMigrationTests, CopyCutShortIsRemovedAndMadeAgainWhole) {
    const auto legacy = applicationSupport() / "BriseledOrvo";
    writeFile(legacy / "lightSettingsTables" / "set-2.json", "legacy 2");
    // What a start killed in the middle of this copy leaves: its temporary file, no target.
    writeFile(root() / "lightSettingsTables" / ".set-2.json.k3Yq9Z", "leg");
    // Same random ending, but another target's name: leftovers are matched by the file being
    // copied, so a temporary file that belongs to a different target has to survive.
    writeFile(root() / "lightSettingsTables" / ".unrelated.json.k3Yq9Z", "another writer's");

    migrate();
    EXPECT_EQ(readFile(root() / "lightSettingsTables" / "set-2.json"), "legacy 2");
    EXPECT_FALSE(std::filesystem::exists(root() / "lightSettingsTables" / ".set-2.json.k3Yq9Z"));
    EXPECT_TRUE(std::filesystem::exists(root() / "lightSettingsTables" / ".unrelated.json.k3Yq9Z"));
}

}  // namespace
}  // namespace lumora::testing
