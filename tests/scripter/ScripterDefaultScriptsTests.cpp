/*
 * Starts the script store again and again over the same folder and checks what a start installs:
 * default scripts in empty slots, and a helper script in the Support folder. The work is done
 * while the store is being built, so a makeStore() call stands for one start of the program. Tests
 * change the files or the resource map between starts and then read the slots and the disk. Two
 * tests put in a file manager whose writes fail, to show what stays behind.
 */
#include <gmock/gmock.h>

#include "scripter/ScripterStoreFixture.h"

namespace lumora::testing {
namespace {

using ::testing::ElementsAre;

class ScripterDefaultScriptsTest : public ScripterStoreFixture {
protected:
    // The resources must be in place before the first makeStore(), since the store reads them
    // while it starts. A default's content is built from its own name, so the bytes in a slot tell
    // which resource went there.
    ScripterDefaultScriptsTest() {
        for (const auto name : scripterDefaultScriptNames) {
            resources[std::string(name)] = "-- " + std::string(name);
        }
        resources[std::string(scripterSupportScriptName)] = std::string("helper v2");
    }

    // An empty slot shows as "Slot 6" or the like, so one list proves both which slots are filled
    // and which are empty.
    static std::vector<std::string> names(const ScripterStore& store) {
        std::vector<std::string> shown;
        for (const auto& slot : store.slotList()) {
            shown.push_back(slot.displayName());
        }
        return shown;
    }

    std::filesystem::path helper() const {
        return scripterFolder / "Support" / "Auto Export Latest Capture Helper.scpt";
    }
};

TEST_F(ScripterDefaultScriptsTest, AFirstStartFillsFiveSlotsAndInstallsTheHelper) {
    auto store = makeStore();
    EXPECT_THAT(names(*store),
                ElementsAre("New Capture Folder", "New Capture Subfolder", "Filter by Adjustment",
                            "Auto Export Latest Capture", "Rename Before Counter", "Slot 6"));
    // slotFolder() takes the slot's number from 1, while slotList(), clearSlot() and
    // importScript() count from 0: this is the fourth script in the list.
    EXPECT_EQ(readFile(slotFolder(4) / "Auto Export Latest Capture.applescript"),
              "-- Auto Export Latest Capture.applescript");
    EXPECT_EQ(readFile(helper()), "helper v2");
    EXPECT_FALSE(store->presentedError());
    EXPECT_THAT(hiddenEntries(), ::testing::IsEmpty());
}

TEST_F(ScripterDefaultScriptsTest, AClearedDefaultReturnsToTheLowestEmptySlotUnlessItsNameIsTaken) {
    // The temporary store is gone at the end of this statement, so the next makeStore() is a
    // separate start that finds only what is on disk.
    makeStore()->clearSlot(1);
    {
        auto store = makeStore();
        EXPECT_EQ(store->slotList()[1].displayName(), "New Capture Subfolder");
        store->clearSlot(1);
        store->clearSlot(2);
        // A user's file named like a default, in another case, keeps that default out.
        store->importScript(userScript("FILTER BY ADJUSTMENT.APPLESCRIPT"), 5);
    }
    // Slots 2 and 3 were cleared. The subfolder script returns to slot 2, but slot 3 stays empty
    // because the user's file in slot 6 holds the name of the default that would go there.
    auto store = makeStore();
    EXPECT_THAT(names(*store), ElementsAre("New Capture Folder", "New Capture Subfolder", "Slot 3",
                                           "Auto Export Latest Capture", "Rename Before Counter",
                                           "FILTER BY ADJUSTMENT"));
}

TEST_F(ScripterDefaultScriptsTest, SixUserScriptsKeepEveryDefaultOut) {
    {
        auto store = makeStore();
        // The first start put defaults in slots 1 to 5, so five of these imports replace a default
        // and the last one fills the empty slot.
        for (int index = 0; index < 6; ++index) {
            store->importScript(userScript("Mine " + std::to_string(index) + ".scpt"), index);
        }
    }
    auto store = makeStore();
    EXPECT_EQ(store->slotList()[0].displayName(), "Mine 0");
    EXPECT_EQ(store->slotList()[5].displayName(), "Mine 5");
}

TEST_F(ScripterDefaultScriptsTest, TheHelperIsRewrittenOnlyWhenItDiffers) {
    makeStore();
    // Drops the writes of the first install from the count, so that the check below sees the
    // second start alone.
    files.writes = 0;
    makeStore();
    EXPECT_EQ(files.writes, 0);

    // An edited or unreadable copy is brought back; a missing Support folder is made again.
    writeFile(helper(), "edited");
    makeStore();
    EXPECT_EQ(readFile(helper()), "helper v2");
    std::filesystem::remove_all(scripterFolder / "Support");
    makeStore();
    EXPECT_EQ(readFile(helper()), "helper v2");
}

TEST_F(ScripterDefaultScriptsTest, AnUnreadableResourceOrAFailedWriteLeavesTheInstalledHelper) {
    makeStore();
    // A resource that can't be read is passed over without an error for the user. A failed write,
    // further down, does present one.
    resources[std::string(scripterSupportScriptName)] =
        std::unexpected(std::string("Permission denied"));
    auto store = makeStore();
    EXPECT_EQ(readFile(helper()), "helper v2");
    EXPECT_FALSE(store->presentedError());

    // The update is written beside the helper and renamed over it, so a write that fails leaves
    // the old helper whole and nothing else in "Support".
    resources[std::string(scripterSupportScriptName)] = std::string("helper v3");
    // Replaces just the write; folder creation, moves and removals stay real.
    class FailingWrite final : public ScripterFileManager {
    public:
        std::expected<void, std::string> writeFile(const std::filesystem::path& file,
                                                   std::string_view) override {
            return std::unexpected("“" + file.filename().string() + "” couldn’t be saved.");
        }
    } failingWrite;
    store = std::make_unique<ScripterStore>(ScripterStoreServices{
        .scripterFolder = scripterFolder,
        .runLoop = runLoop,
        .runnerQueue = std::make_unique<platform::InlineSerialQueue>("scripter"),
        .scripts = scripts,
        .fileChooser = fileChooser,
        .resources = [](std::string_view name) -> std::optional<ScripterResourceBytes> {
            // Offers the helper alone. The default scripts are already in their slots from the
            // first start, so the failing write meets nothing but the helper update.
            if (name == scripterSupportScriptName) {
                return std::string("helper v3");
            }
            return std::nullopt;
        },
        .fileManager = &failingWrite,
    });
    // Must hold before the next line reads the error's title.
    ASSERT_TRUE(store->presentedError());
    EXPECT_EQ(store->presentedError()->title, "Scripter Support Wasn't Updated");
    EXPECT_EQ(readFile(helper()), "helper v2");
    EXPECT_THAT(entries(scripterFolder / "Support"),
                ElementsAre("Auto Export Latest Capture Helper.scpt"));

    // With the real writer the new helper replaces the old one in one step.
    makeStore();
    // This start reads "helper v3" from the shared resource map, which was changed above; the
    // store with the failing writer had its own lambda.
    EXPECT_EQ(readFile(helper()), "helper v3");
    EXPECT_THAT(entries(scripterFolder / "Support"),
                ElementsAre("Auto Export Latest Capture Helper.scpt"));
}

TEST_F(ScripterDefaultScriptsTest, AFailedDefaultAssignmentLeavesItsSlotToTheNextDefault) {
    // The first default's staging write fails; the second takes slot 1.
    class FirstWriteFails final : public ScripterFileManager {
    public:
        std::expected<void, std::string> writeFile(const std::filesystem::path& file,
                                                   std::string_view bytes) override {
            // Matches by file name, so the folder in which the store stages the script doesn't
            // matter. Other files go to the real writer.
            if (file.filename() == "New Capture Folder.applescript") {
                return std::unexpected(std::string("refused"));
            }
            // The class name in front is needed: a plain writeFile() would call this override
            // again without end.
            return ScripterFileManager::writeFile(file, bytes);
        }
    } firstWriteFails;
    ScripterStore store(ScripterStoreServices{
        .scripterFolder = scripterFolder,
        .runLoop = runLoop,
        .runnerQueue = std::make_unique<platform::InlineSerialQueue>("scripter"),
        .scripts = scripts,
        .fileChooser = fileChooser,
        .resources = [this](std::string_view name) -> std::optional<ScripterResourceBytes> {
            // at() throws for a name that the fixture didn't supply, so an unexpected request
            // can't pass as a missing resource.
            return resources.at(std::string(name));
        },
        .fileManager = &firstWriteFails,
    });
    // The remaining four defaults move up by one, which leaves slots 5 and 6 empty instead of a
    // gap at slot 1.
    EXPECT_THAT(names(store), ElementsAre("New Capture Subfolder", "Filter by Adjustment",
                                          "Auto Export Latest Capture", "Rename Before Counter",
                                          "Slot 5", "Slot 6"));
    // A default that can't be installed is skipped without an error for the user, unlike a failed
    // helper update.
    EXPECT_FALSE(store.presentedError());
    // The refused script must not leave its hidden staging folder behind.
    EXPECT_THAT(hiddenEntries(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace lumora::testing
