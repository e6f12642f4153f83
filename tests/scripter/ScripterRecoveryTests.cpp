#include <gmock/gmock.h>

#include <chrono>

#include "platform/Log.h"
#include "scripter/ScripterStoreFixture.h"

namespace lumora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a start does with the hidden folders that a crash left in the Scripter folder. Every
// test starts the store with the default scripts available, so that a slot the start failed
// to give back would be taken by one of them.
class ScripterRecoveryTest : public ScripterStoreFixture {
protected:
    ScripterRecoveryTest() {
        log::setEchoToStandardOutput(false);
        log::clearForTests();
        for (const auto name : scripterDefaultScriptNames) {
            resources[std::string(name)] = "-- " + std::string(name);
        }
    }

    void place(const std::filesystem::path& relative, const std::string& bytes) {
        writeFile(scripterFolder / relative, bytes);
    }

    std::string slotScript(int number) const {
        const auto names = entries(slotFolder(number));
        if (names.size() != 1) {
            return "(" + std::to_string(names.size()) + " items)";
        }
        return *names.begin() + ": " + readFile(slotFolder(number) / *names.begin());
    }

    static constexpr const char* uuidA = "0A7A2E6C-1D53-4C77-9F0B-6E2D3B1C4A01";
    static constexpr const char* uuidB = "0A7A2E6C-1D53-4C77-9F0B-6E2D3B1C4A02";
    static constexpr const char* uuidC = "0A7A2E6C-1D53-4C77-9F0B-6E2D3B1C4A03";
    static constexpr const char* uuidD = "0A7A2E6C-1D53-4C77-9F0B-6E2D3B1C4A04";
};

TEST_F(ScripterRecoveryTest, AStartFinishesPairedSwitchesAndGivesSlotsBackTheirSetAsideFolders) {
    // An assignment to slot 1 with the old folder moved aside: its staging folder is finished.
    place(std::string(".slot-1-") + uuidA + "/New 1.scpt", "new 1");
    place(std::string(".slot-1-backup-") + uuidA + "/Old 1.scpt", "old 1");
    // A restore with slot 2 moved aside and slot 3 not yet: both get the preset's.
    place(std::string(".restore-") + uuidB + "/Slot 2/Preset 2.scpt", "preset 2");
    place(std::string(".restore-") + uuidB + "/Slot 3/Preset 3.scpt", "preset 3");
    place(std::string(".restore-backup-") + uuidB + "/Slot 2/Old 2.scpt", "old 2");
    place("Slot 3/Old 3.scpt", "old 3");
    // A preset saved over "Look" with the old one moved aside: the new one goes in.
    for (int number = 1; number <= 6; ++number) {
        place(std::string(".preset-") + uuidC + "/Slot " + std::to_string(number) + "/New.scpt",
              "new look");
    }
    place(std::string(".preset-backup-") + uuidC + "/Look/Slot 1/Old.scpt", "old look");
    // Of an earlier release, whose backup and staging never share a UUID: slot 4 takes its
    // backup back, the newest of two.
    place(std::string(".slot-4-backup-") + uuidA + "/Older 4.scpt", "older 4");
    place(std::string(".slot-4-backup-") + uuidB + "/Old 4.scpt", "old 4");
    place(std::string(".slot-4-") + uuidC + "/Half 4.scpt", "half");
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(scripterFolder / (std::string(".slot-4-backup-") + uuidA),
                                     now - std::chrono::hours(1));
    std::filesystem::last_write_time(scripterFolder / (std::string(".slot-4-backup-") + uuidB),
                                     now);
    // Slot 5 takes the slot that a restore of an earlier release moved aside.
    place(std::string(".restore-backup-") + uuidD + "/Slot 5/Old 5.scpt", "old 5");
    place(std::string(".restore-") + uuidA + "/Slot 5/Half 5.scpt", "half");
    // Slot 6 is in place: what was set aside for it is left over and goes.
    place("Slot 6/Kept 6.scpt", "kept 6");
    place(std::string(".slot-6-backup-") + uuidD + "/Old 6.scpt", "old 6");
    place(std::string(".preset-backup-") + uuidD + "/Slot 1/Old.scpt", "old preset, no name");
    place(".DS_Store", "not ours");

    auto store = makeStore();

    EXPECT_EQ(slotScript(1), "New 1.scpt: new 1");
    EXPECT_EQ(slotScript(2), "Preset 2.scpt: preset 2");
    EXPECT_EQ(slotScript(3), "Preset 3.scpt: preset 3");
    EXPECT_EQ(slotScript(4), "Old 4.scpt: old 4");
    EXPECT_EQ(slotScript(5), "Old 5.scpt: old 5");
    EXPECT_EQ(slotScript(6), "Kept 6.scpt: kept 6");
    EXPECT_EQ(readFile(scripterFolder / "Presets" / "Look" / "Slot 6" / "New.scpt"), "new look");
    EXPECT_THAT(hiddenEntries(), ElementsAre(".DS_Store"));
    EXPECT_EQ(store->slotList(), store->loadSlots());
    EXPECT_FALSE(store->presentedError());
}

TEST_F(ScripterRecoveryTest, ASlotThatCannotBeGivenBackIsHeldFromTheDefaultsUntilAStartCan) {
    place(std::string(".slot-2-backup-") + uuidA + "/Mine.scpt", "mine");
    place(std::string(".slot-5-") + uuidB + "/Half.scpt", "half");
    // The start's first step is putting slot 2 back.
    files.failStep(1);
    {
        auto store = makeStore();
        EXPECT_EQ(files.failedStep, std::string("move Slot 2"));
        EXPECT_FALSE(store->slotList()[1].scriptURL);
        // The defaults go to the slots that nothing left behind is for; slot 2 waits for its
        // own script, and slot 5 for the next start to drop what was left for it.
        std::vector<std::string> names;
        for (const auto& slot : store->slotList()) {
            names.push_back(slot.displayName());
        }
        EXPECT_THAT(names,
                    ElementsAre("New Capture Folder", "Slot 2", "New Capture Subfolder",
                                "Filter by Adjustment", "Slot 5", "Auto Export Latest Capture"));
        EXPECT_FALSE(std::filesystem::exists(slotFolder(2)));
        EXPECT_EQ(hiddenEntries().size(), 2u);
        EXPECT_THAT(
            log::recentEntries().back().text,
            ::testing::StartsWith("Lumora could not recover a Scripter change cut short: "));
    }

    files.failStep(std::nullopt);
    auto store = makeStore();
    EXPECT_EQ(slotScript(2), "Mine.scpt: mine");
    EXPECT_EQ(store->slotList()[1].displayName(), "Mine");
    EXPECT_THAT(hiddenEntries(), IsEmpty());
}

}  // namespace
}  // namespace lumora::testing
