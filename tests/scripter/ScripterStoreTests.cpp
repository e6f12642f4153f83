/*
 * Checks how the store maps six slots to folders on disk, and how assigning, clearing, dropping
 * and choosing a script change them. The tests act through the store and then look at both sides,
 * the slot list and the real folders, because the two must agree after a success and after a
 * failure. Failures are forced by step number through the fixture's file manager. Slot arguments
 * are indexes from 0, while folder names and titles count from 1.
 */
#include <gmock/gmock.h>

#include "references/DroppedFileURL.h"
#include "scripter/ScripterStoreFixture.h"

namespace lumora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using ScripterStoreTest = ScripterStoreFixture;

TEST_F(ScripterStoreTest, SlotsAreReadFromTheirFoldersByExtensionIgnoringCase) {
    // Slot 1: two scripts, of which the first listed is used and the other stays.
    std::filesystem::create_directories(slotFolder(1));
    writeFile(slotFolder(1) / "A.scpt", "a");
    writeFile(slotFolder(1) / "B.applescript", "b");
    // Slot 2: only a hidden script and a text file: empty, and the folder stays.
    std::filesystem::create_directories(slotFolder(2));
    writeFile(slotFolder(2) / ".Hidden.scpt", "h");
    writeFile(slotFolder(2) / "notes.txt", "n");
    // Slot 3: an upper-case extension.
    std::filesystem::create_directories(slotFolder(3));
    writeFile(slotFolder(3) / "Export.SCPT", "e");

    auto store = makeStore();
    const auto& slots = store->slotList();
    ASSERT_EQ(slots.size(), 6u);
    // Six slots are listed whether or not they have a folder; here slots 4 to 6 have none.
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(slots[index].id, index);
    }
    ASSERT_TRUE(slots[0].scriptURL);
    // Directory iteration has no specified order, so either script may be the first one listed.
    EXPECT_TRUE(slots[0].scriptURL->filename() == "A.scpt" ||
                slots[0].scriptURL->filename() == "B.applescript");
    // Reading the slots must not tidy up: the script that wasn't picked is still there.
    EXPECT_EQ(entries(slotFolder(1)).size(), 2u);
    EXPECT_FALSE(slots[1].scriptURL);
    // An empty slot shows its number, counted from 1, while a filled one shows the script's name
    // without the extension, as "Export" does below.
    EXPECT_EQ(slots[1].displayName(), "Slot 2");
    EXPECT_TRUE(std::filesystem::exists(slotFolder(2) / "notes.txt"));
    EXPECT_EQ(slots[2].displayName(), "Export");
    EXPECT_EQ(slots[5].displayName(), "Slot 6");
}

TEST_F(ScripterStoreTest, AssigningReplacesTheWholeSlotFolderForAFileAndABundle) {
    auto store = makeStore();
    // The folder is filled after the store was built, so the store's list doesn't know these
    // files. Assigning must clear them out all the same.
    std::filesystem::create_directories(slotFolder(2));
    writeFile(slotFolder(2) / "Old.scpt", "old");
    writeFile(slotFolder(2) / "readme.txt", "left over");

    // A link to the script is followed: the slot holds the file itself, under the link's name.
    const auto target = userScript("Target.applescript", "tell me");
    const auto link = folder / "user" / "Linked.applescript";
    std::filesystem::create_symlink(target, link);
    store->importScript(link, 1);
    EXPECT_FALSE(store->presentedError());
    EXPECT_EQ(store->slotList()[1].scriptURL, slotFolder(2) / "Linked.applescript");
    EXPECT_THAT(entries(slotFolder(2)), ElementsAre("Linked.applescript"));
    EXPECT_FALSE(std::filesystem::is_symlink(slotFolder(2) / "Linked.applescript"));
    EXPECT_EQ(readFile(slotFolder(2) / "Linked.applescript"), "tell me");

    // A bundle is copied whole; a link inside it stays a link.
    const auto bundle = folder / "user" / "Batch.scptd";
    std::filesystem::create_directories(bundle / "Contents" / "Resources");
    writeFile(bundle / "Contents" / "Resources" / "main.scpt", "main");
    // The link's target is relative, so it still points to main.scpt inside the copy.
    std::filesystem::create_symlink("main.scpt", bundle / "Contents" / "Resources" / "alias.scpt");
    // Appending an empty name adds a trailing slash, which leaves the path without a file name of
    // its own. The slot must still end up holding "Batch.scptd".
    store->importScript(bundle / "", 1);
    EXPECT_FALSE(store->presentedError());
    EXPECT_EQ(store->slotList()[1].scriptURL, slotFolder(2) / "Batch.scptd");
    EXPECT_EQ(store->slotList()[1].displayName(), "Batch");
    EXPECT_THAT(entries(slotFolder(2)), ElementsAre("Batch.scptd"));
    EXPECT_EQ(readFile(slotFolder(2) / "Batch.scptd" / "Contents" / "Resources" / "main.scpt"),
              "main");
    EXPECT_TRUE(std::filesystem::is_symlink(slotFolder(2) / "Batch.scptd" / "Contents" /
                                            "Resources" / "alias.scpt"));
    // Two successful assignments leave no staging or backup folder behind.
    EXPECT_THAT(hiddenEntries(), IsEmpty());
}

// Makes step 1 fail, then step 2, and so on, so the test needs no knowledge of how many steps an
// assignment takes. If it takes N steps, run N + 1 meets no failure, and that ends the loop. Each
// run must start from the same folder holding Old.scpt, either because the failed assignment kept
// it or because the test put it back.
TEST_F(ScripterStoreTest, AFailureAtAnyStepOfAnAssignmentLeavesTheOldFolderAndNoStaging) {
    const auto script = userScript("New.scpt", "new");
    std::filesystem::create_directories(slotFolder(1));
    writeFile(slotFolder(1) / "Old.scpt", "old");
    auto store = makeStore();
    // A copy, so later changes in the store can't alter what the runs are compared with.
    const auto before = store->slotList();

    for (int step = 1;; ++step) {
        files.failStep(step);
        const auto assigned = store->assignScript(script, 0);
        if (!files.failed) {
            // Every step has been made to fail once; the last run went through.
            ASSERT_TRUE(assigned) << assigned.error().localizedDescription;
            break;
        }
        // Adds the name of the refused step to the message of any expectation that fails in this
        // round.
        SCOPED_TRACE(files.failedStep);
        if (files.failedStep.starts_with("remove .slot-1-backup-")) {
            // Past the point of no return: the new folder is in place and only the backup's
            // removal failed, which leaves a hidden folder behind.
            EXPECT_TRUE(assigned);
            EXPECT_EQ(readFile(slotFolder(1) / "New.scpt"), "new");
            // The clean-up uses the file system directly rather than the fixture's file manager,
            // so it is neither counted nor refused. It restores the starting state for the next
            // round.
            for (const auto& hidden : hiddenEntries()) {
                std::filesystem::remove_all(scripterFolder / hidden);
            }
            std::filesystem::remove_all(slotFolder(1));
            std::filesystem::create_directories(slotFolder(1));
            writeFile(slotFolder(1) / "Old.scpt", "old");
            continue;
        }
        EXPECT_FALSE(assigned);
        // Old.scpt must be the sole entry: a partly copied New.scpt beside it would fail here.
        EXPECT_THAT(entries(slotFolder(1)), ElementsAre("Old.scpt"));
        EXPECT_EQ(readFile(slotFolder(1) / "Old.scpt"), "old");
        EXPECT_THAT(hiddenEntries(), IsEmpty());
        EXPECT_EQ(store->slotList(), before);
    }
    EXPECT_THAT(entries(slotFolder(1)), ElementsAre("New.scpt"));
    EXPECT_THAT(hiddenEntries(), IsEmpty());
}

TEST_F(ScripterStoreTest, ImportAndClearReportTheirFailuresAndIgnoreIndexesOutOfRange) {
    auto store = makeStore();
    const auto changesBefore = store->changes().changeCount();
    // Valid indexes run from 0 to 5, so 6 and -1 are the nearest ones outside. They must cause no
    // change notice and no "Slot 7" folder.
    store->importScript(userScript("Valid.scpt"), 6);
    store->importScript(userScript("Valid.scpt"), -1);
    store->clearSlot(6);
    store->clearSlot(-1);
    EXPECT_EQ(store->changes().changeCount(), changesBefore);
    EXPECT_FALSE(std::filesystem::exists(scripterFolder / "Slot 7"));

    store->importScript(userScript("Notes.txt"), 0);
    ASSERT_TRUE(store->presentedError());
    EXPECT_EQ(store->presentedError()->title, "Unsupported Script");
    EXPECT_EQ(store->presentedError()->message,
              "Choose an AppleScript file ending in .scpt, .scptd, or .applescript.");

    // The extension is accepted but the file was never created, so the failure has a different
    // title from the one above and its message names the file.
    store->importScript(folder / "user" / "Missing.scpt", 0);
    EXPECT_EQ(store->presentedError()->title, "Script Wasn't Assigned");
    EXPECT_THAT(store->presentedError()->message, HasSubstr("Missing.scpt"));
    EXPECT_FALSE(store->slotList()[0].scriptURL);

    store->importScript(userScript("Keep.scpt"), 0);
    ASSERT_TRUE(store->slotList()[0].scriptURL);
    // Arming also restarts the count, so step 1 is the first file step of the clearing and not one
    // of the import before it.
    files.failStep(1);
    store->clearSlot(0);
    EXPECT_EQ(store->presentedError()->title, "Script Wasn't Removed");
    // The script is still listed, so a failed clearing can be tried again, as the next lines do.
    EXPECT_TRUE(store->slotList()[0].scriptURL);
    files.failStep(std::nullopt);
    store->clearSlot(0);
    EXPECT_FALSE(store->slotList()[0].scriptURL);
    EXPECT_FALSE(std::filesystem::exists(slotFolder(1)));
    // Clearing an empty slot without a folder changes nothing on disk.
    store->clearSlot(0);
    EXPECT_FALSE(std::filesystem::exists(slotFolder(1)));
}

// The web address carries the path of a script that does exist, so a store that looked at the path
// alone would copy it. The same path dropped as text becomes a URL the store accepts, and the
// space in the name must survive the conversion.
TEST_F(ScripterStoreTest, OnlyALocalFileURLReachesACopy) {
    auto store = makeStore();
    const auto local = userScript("Local Script.scpt", "local");
    // A web URL whose path names the local file copies nothing.
    store->importScriptURL("https://example.com" + local.string(), 0);
    ASSERT_TRUE(store->presentedError());
    EXPECT_EQ(store->presentedError()->title, "Script Wasn't Assigned");
    EXPECT_FALSE(store->slotList()[0].scriptURL);
    EXPECT_FALSE(std::filesystem::exists(slotFolder(1)));

    store->importScriptURL(*droppedItemURL(DroppedItem{DroppedItem::Kind::text, local.string()},
                                           DroppedTextRule::absolutePath),
                           0);
    EXPECT_EQ(store->slotList()[0].scriptURL, slotFolder(1) / "Local Script.scpt");
}

TEST_F(ScripterStoreTest, TheOpenPanelAsksForOneScriptAndAssignsIt) {
    auto store = makeStore();
    const auto start = folder / "home" / "Library" / "Scripts";
    std::filesystem::create_directories(start);
    // Index 2 is the third slot, hence "Slot 3" in the title. The request is recorded and stays
    // open until answerOpen replies to it.
    store->chooseScript(2);
    ASSERT_EQ(fileChooser.shown().size(), 1u);
    const auto& request = fileChooser.shown()[0]->request;
    EXPECT_EQ(request.kind, platform::FileChooserRequest::Kind::file);
    EXPECT_EQ(request.title, "Choose Script for Slot 3");
    EXPECT_EQ(request.prompt, "Assign Script");
    // The Capture One scripts folder is missing, so the panel starts in its parent.
    EXPECT_EQ(request.startFolder, start);
    EXPECT_THAT(request.allowedExtensions, ElementsAre("applescript", "scpt", "scptd"));
    EXPECT_THAT(request.packageExtensions, ElementsAre("scptd"));
    // Once the folder exists, the same store returns it, so the start folder is worked out at each
    // request and not fixed when the store is built.
    std::filesystem::create_directories(start / "Capture One Scripts");
    EXPECT_EQ(store->scriptPanelStartFolderURL(), start / "Capture One Scripts");

    ASSERT_TRUE(fileChooser.answerOpen(userScript("Chosen.applescript")));
    EXPECT_EQ(store->slotList()[2].displayName(), "Chosen");
    // Cancel changes nothing.
    store->chooseScript(2);
    // An answer without a path stands for Cancel.
    ASSERT_TRUE(fileChooser.answerOpen(std::nullopt));
    EXPECT_EQ(store->slotList()[2].displayName(), "Chosen");
}

}  // namespace
}  // namespace lumora::testing
