/*
 * Saves, lists and restores named sets of slot folders through the store, with real folders on
 * disk behind it. A preset is a folder under Presets holding one folder per slot, and hidden
 * folders in the Scripter folder carry a change in progress, so a change that ended well leaves
 * none. The failure tests pick file steps by number, make them fail, and compare both the disk and
 * the published slot list with what stood before. Where the undo fails as well, a second makeStore
 * on the same folder plays the next start, which has to repair what was left.
 */
#include <gmock/gmock.h>

#include <functional>

#include "scripter/ScripterStoreFixture.h"
#include "text/Text.h"

namespace lumora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ScripterPresetTest : public ScripterStoreFixture {
protected:
    // The numbers of the operation's steps of that name, counted on a copy of the Scripter
    // folder.
    std::vector<int> stepsNamed(const std::string& name,
                                const std::function<void(ScripterStore&)>& operation) {
        const auto original = scripterFolder;
        // makeStore takes its folder from this fixture member, so pointing it at the copy keeps
        // the counted run away from the folder under test.
        scripterFolder = folder / "counted" / "Scripter";
        // The copy creates its target folder but not that folder's parent.
        std::filesystem::create_directories(scripterFolder.parent_path());
        std::filesystem::copy(original, scripterFolder, std::filesystem::copy_options::recursive);
        {
            auto store = makeStore();
            // Called after the store has started, so that numbering begins with the operation's
            // own first step. The caller has to arm its failures at the same point, right before
            // the operation.
            files.failSteps({});
            operation(*store);
        }
        // The path helpers and later makeStore calls need the real folder again. The counting
        // store is already destroyed here.
        scripterFolder = original;
        std::vector<int> numbers;
        for (std::size_t index = 0; index < files.log.size(); ++index) {
            if (files.log[index] == name) {
                // Steps are numbered from 1 and the log from 0: a match at index 4 is step 5.
                numbers.push_back(static_cast<int>(index) + 1);
            }
        }
        return numbers;
    }
};

std::vector<std::string> presetNames(const ScripterStore& store) {
    std::vector<std::string> names;
    for (const auto& preset : store.presets()) {
        names.push_back(preset.name);
    }
    return names;
}

// Surrounding white space goes first, then a slash, colon or control character becomes a hyphen: "
// Studio/Day:1 \n" is trimmed to "Studio/Day:1" and ends as "Studio-Day-1". The two bytes c2 85
// are one character and give one hyphen. What trims to nothing, "." or ".." is refused, since the
// last two name the folder itself and its parent, while "..." is an ordinary name.
TEST(ScripterPresetName, TypedNamesAreCleanedIntoFolderNames) {
    struct Case {
        std::string typed;
        // Empty for a name that has to be refused.
        std::optional<std::string> name;
    };
    const std::vector<Case> cases = {
        {"  Studio/Day:1 \n", "Studio-Day-1"},
        {"Tab\tInside", "Tab-Inside"},
        {"Bell\x07", "Bell-"},
        {"C1 \xc2\x85 line", "C1 - line"},
        {"Été / 2", "Été - 2"},
        {"...", "..."},
        {".test", ".test"},
        {"   ", std::nullopt},
        {"\n", std::nullopt},
        {".", std::nullopt},
        {" .. ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [typed, name] : cases) {
        const auto cleaned = ScripterStore::validatedPresetName(typed);
        if (name) {
            EXPECT_EQ(cleaned, *name) << typed;
        } else {
            ASSERT_FALSE(cleaned) << typed;
            EXPECT_EQ(cleaned.error(),
                      (ScripterError{"Lumora.Scripter", 1, "Enter a name for this preset."}));
        }
    }
}

TEST_F(ScripterPresetTest, PresetsAreListedByNameIgnoringCaseAndHiddenOnesAreLeftOut) {
    // Sorting names depends on the locale, so it is fixed here rather than taken from the machine.
    text::LocaleScope locale("en_US");
    auto store = makeStore();
    for (const auto* name : {"beta", "gamma", "Alpha", ".test"}) {
        store->savePreset(name);
    }
    // A plain file among the presets must not be listed as one.
    writeFile(scripterFolder / "Presets" / "loose file", "x");
    EXPECT_FALSE(store->presentedError());
    EXPECT_THAT(presetNames(*store), ElementsAre("Alpha", "beta", "gamma"));
    // A name with a leading dot is saved like the others and just not listed.
    EXPECT_TRUE(std::filesystem::is_directory(scripterFolder / "Presets" / ".test"));

    store->savePreset(" .. ");
    ASSERT_TRUE(store->presentedError());
    EXPECT_EQ(store->presentedError()->title, "Preset Wasn't Saved");
    EXPECT_EQ(store->presentedError()->message, "Enter a name for this preset.");
    EXPECT_THAT(presetNames(*store), ElementsAre("Alpha", "beta", "gamma"));
}

TEST_F(ScripterPresetTest, SavingOverANameReplacesThePresetAndRestoringBringsItsSlotsBack) {
    auto store = makeStore();
    store->importScript(userScript("First.scpt", "1"), 0);
    store->savePreset("Look");
    store->importScript(userScript("Second.scpt", "2"), 0);
    store->importScript(userScript("Third.applescript", "3"), 2);
    store->savePreset("Look");
    EXPECT_THAT(presetNames(*store), ElementsAre("Look"));
    const auto preset = scripterFolder / "Presets" / "Look";
    // Only the second save's script is there: the folder was replaced, not merged with the first
    // save's First.scpt.
    EXPECT_THAT(entries(preset / "Slot 1"), ElementsAre("Second.scpt"));
    // Slots that never had a folder are saved as empty folders.
    EXPECT_TRUE(std::filesystem::is_directory(preset / "Slot 6"));
    EXPECT_THAT(entries(preset / "Slot 6"), IsEmpty());
    EXPECT_THAT(hiddenEntries(), IsEmpty());

    // The slots now differ from the preset both ways: two that it fills are empty, and one that it
    // has empty is filled. Loading must therefore also empty index 5.
    store->clearSlot(0);
    store->clearSlot(2);
    store->importScript(userScript("Other.scpt"), 5);
    store->loadPreset("Look");
    EXPECT_FALSE(store->presentedError());
    EXPECT_EQ(store->slotList()[0].displayName(), "Second");
    EXPECT_EQ(store->slotList()[2].displayName(), "Third");
    EXPECT_FALSE(store->slotList()[5].scriptURL);
    EXPECT_THAT(hiddenEntries(), IsEmpty());
}

TEST_F(ScripterPresetTest, AMissingPresetIsReportedWithTheScripterDomainAndChangesNothing) {
    auto store = makeStore();
    store->importScript(userScript("Keep.scpt"), 1);
    store->savePreset("Gone");
    // Deleted on disk without going through the store, so the loss comes to light when the restore
    // looks for the folder.
    std::filesystem::remove_all(scripterFolder / "Presets" / "Gone");
    const auto before = store->slotList();

    // restorePreset hands the error back to its caller, while loadPreset turns the same failure
    // into the alert checked below.
    const auto restored = store->restorePreset("Gone");
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.error().domain, "Lumora.Scripter");
    EXPECT_EQ(restored.error().code, 2);
    store->loadPreset("Gone");
    ASSERT_TRUE(store->presentedError());
    EXPECT_EQ(store->presentedError()->title, "Preset Wasn't Loaded");
    EXPECT_EQ(store->presentedError()->message, "The saved preset could not be found.");
    EXPECT_EQ(store->slotList(), before);
    // Slot indexes start at 0 and folder numbers at 1, so the script imported at index 1 is in
    // folder 2.
    EXPECT_TRUE(std::filesystem::exists(slotFolder(2) / "Keep.scpt"));
}

// Each round fails one step later than the round before, so the restore is cut short at every step
// it has.
TEST_F(ScripterPresetTest, ARestoreFailingAtAnyStepLeavesTheOldSlotsOnDiskAndPublished) {
    auto store = makeStore();
    store->importScript(userScript("Preset One.scpt", "p1"), 0);
    store->importScript(userScript("Preset Three.scpt", "p3"), 2);
    store->savePreset("Saved");
    store->clearSlot(2);
    store->importScript(userScript("Current One.scpt", "c1"), 0);
    store->importScript(userScript("Current Two.scpt", "c2"), 1);
    store->importScript(userScript("Current Five.scpt", "c5"), 4);
    const auto before = store->slotList();
    const auto onDisk = [&] {
        std::vector<std::set<std::string>> folders;
        for (int number = 1; number <= 6; ++number) {
            folders.push_back(entries(slotFolder(number)));
        }
        return folders;
    };
    const auto diskBefore = onDisk();

    for (int step = 1;; ++step) {
        files.failStep(step);
        store->loadPreset("Saved");
        // Nothing failed, so the step number is past the restore's last step. This round's
        // complete restore is what the checks after the loop look at.
        if (!files.failed) {
            break;
        }
        SCOPED_TRACE(files.failedStep);
        if (files.failedStep.starts_with("remove .restore")) {
            // Only the clean-up failed: the preset is in place.
            EXPECT_EQ(store->slotList()[2].displayName(), "Preset Three");
        } else {
            ASSERT_TRUE(store->presentedError());
            EXPECT_EQ(store->presentedError()->title, "Preset Wasn't Loaded");
            // The published list and the folders are compared separately, because an undo could
            // put back one and miss the other.
            EXPECT_EQ(store->slotList(), before);
            EXPECT_EQ(onDisk(), diskBefore);
            EXPECT_THAT(hiddenEntries(), IsEmpty());
            // The undo has left the starting state in place, so the next round needs no
            // preparation.
            continue;
        }
        // Put the current slots back for the next step.
        for (const auto& hidden : hiddenEntries()) {
            // A leftover from this round would break the check for hidden folders in the next one.
            std::filesystem::remove_all(scripterFolder / hidden);
        }
        // The preset filled index 2 and emptied 1 and 4, so the first is cleared and the others
        // are assigned again. Index 0 is simply assigned over.
        store->clearSlot(2);
        store->importScript(userScript("Current One.scpt", "c1"), 0);
        store->importScript(userScript("Current Two.scpt", "c2"), 1);
        store->importScript(userScript("Current Five.scpt", "c5"), 4);
    }
    EXPECT_EQ(store->slotList()[0].displayName(), "Preset One");
    EXPECT_FALSE(store->slotList()[1].scriptURL);
    EXPECT_EQ(store->slotList()[2].displayName(), "Preset Three");
    EXPECT_THAT(hiddenEntries(), IsEmpty());
}

TEST_F(ScripterPresetTest, ASaveThatCannotPutTheOldPresetBackLeavesTheNextStartOneWholePreset) {
    auto store = makeStore();
    store->importScript(userScript("Old.scpt", "old"), 0);
    store->savePreset("Look");
    store->importScript(userScript("New.scpt", "new"), 0);
    // Moved aside, moved in, moved back.
    const auto moves =
        stepsNamed("move Look", [](ScripterStore& counted) { counted.savePreset("Look"); });
    // A run without failures moves aside and moves in. The move back follows a failure and so is
    // not in the count.
    ASSERT_EQ(moves.size(), 2u);

    // The new preset cannot be moved in, nor the old one back.
    files.failSteps({moves[1], moves[1] + 1});
    // The undo comes directly after the failed move, hence the consecutive numbers: with moves at
    // steps 8 and 10, steps 10 and 11 fail.
    store->savePreset("Look");
    ASSERT_TRUE(store->presentedError());
    EXPECT_EQ(store->presentedError()->title, "Preset Wasn't Saved");
    // Neither version is under its name now, which is the state the next start has to repair.
    EXPECT_FALSE(std::filesystem::exists(scripterFolder / "Presets" / "Look"));

    files.failSteps({});
    store = makeStore();
    // The start completes the save with the new preset instead of returning to the old one.
    EXPECT_EQ(readFile(scripterFolder / "Presets" / "Look" / "Slot 1" / "New.scpt"), "new");
    EXPECT_THAT(hiddenEntries(), IsEmpty());
}

TEST_F(ScripterPresetTest, ARestoreThatCannotPutASlotBackLeavesItToTheNextStart) {
    auto store = makeStore();
    store->importScript(userScript("Preset.scpt", "preset"), 0);
    store->savePreset("Saved");
    store->importScript(userScript("Mine.scpt", "mine"), 0);
    store->importScript(userScript("Second.scpt", "second"), 1);
    // Slot 1 moved aside, slot 1 moved in, slot 1 moved back.
    const auto moves =
        stepsNamed("move Slot 1", [](ScripterStore& counted) { counted.loadPreset("Saved"); });
    // As with the save, the two counted moves are aside and in, so the second number plus one is
    // the move back.
    ASSERT_EQ(moves.size(), 2u);

    // The preset's slot 1 cannot be moved in, nor the user's moved back.
    files.failSteps({moves[1], moves[1] + 1});
    store->loadPreset("Saved");
    ASSERT_TRUE(store->presentedError());
    EXPECT_EQ(store->presentedError()->title, "Preset Wasn't Loaded");
    EXPECT_FALSE(std::filesystem::exists(slotFolder(1)));
    // One slot that cannot be put back must not cost the user the others.
    EXPECT_EQ(readFile(slotFolder(2) / "Second.scpt"), "second");

    files.failSteps({});
    store = makeStore();
    // Here the start goes back to the user's script, where the interrupted save above went forward
    // to the new preset.
    EXPECT_EQ(store->slotList()[0].displayName(), "Mine");
    EXPECT_EQ(readFile(slotFolder(1) / "Mine.scpt"), "mine");
    EXPECT_THAT(hiddenEntries(), IsEmpty());
}

}  // namespace
}  // namespace lumora::testing
