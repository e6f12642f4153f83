/*
 * Checks how a held data folder keeps its lock in step with its path when the folder there is
 * replaced, taken by another holder or moved away. The fixture takes the lock, hands it over and
 * counts the followed callbacks; each test then changes the disk and calls confirm(), which has to
 * notice. The other run is a second InstanceLock in the same process, since two takes exclude each
 * other even there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/HeldDataFolder.h"
#include "storage/StorageWriteFailure.h"
#include "support/TemporaryDirectory.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;

// Probes by trying to take the lock; one that is won is released on return. A failure for a
// different cause counts as not held.
bool heldByAnotherRun(const fs::path& folder) {
    const auto lock = InstanceLock::takeExisting(folder);
    return !lock && lock.error().heldByAnother;
}

class HeldDataFolderTest : public ::testing::Test {
protected:
    HeldDataFolderTest() {
        // Nothing has made `data` yet: take() creates the folder it locks, so the file below has
        // somewhere to go.
        auto lock = InstanceLock::take(data);
        EXPECT_TRUE(lock);
        held.emplace(data, std::move(*lock));
        held->setOnFollowed([this] { ++followed; });
        writeFile(data / "setNames.json", "FromFirst");
    }

    // As restoring a copy does: the folder moved aside, a copy put at its path.
    void replaceFolder() {
        // The lock belongs to the folder, not to its path, so it travels to `aside` and the new
        // folder at `data` starts out unlocked.
        fs::rename(data, aside);
        fs::create_directory(data);
        fs::copy(aside / "setNames.json", data / "setNames.json");
    }

    // Declared first because the paths below are built from it, and so destroyed last, after
    // `held` has let go of its lock.
    TemporaryDirectory work;
    fs::path data = work / "Lumora";
    fs::path aside = work / "Lumora.old";
    std::optional<HeldDataFolder> held;
    int followed = 0;
};

TEST_F(HeldDataFolderTest, AReplacedFolderIsFollowedBeforeTheNextWrite) {
    ASSERT_TRUE(held->confirm());
    EXPECT_EQ(followed, 0);
    replaceFolder();

    ASSERT_TRUE(held->confirm());
    EXPECT_EQ(followed, 1);
    EXPECT_EQ(held->identity(), dataFolderIdentity(data));
    EXPECT_TRUE(heldByAnotherRun(data));
    EXPECT_FALSE(heldByAnotherRun(aside)) << "the folder moved aside is let go";
    // The identity matches again, so a second confirm() has nothing to follow and the count stays
    // at 1.
    ASSERT_TRUE(held->confirm());
    EXPECT_EQ(followed, 1);
}

TEST_F(HeldDataFolderTest, ANewFolderAnotherRunHoldsEndsEveryWriteForGood) {
    replaceFolder();
    auto other = InstanceLock::takeExisting(data);
    ASSERT_TRUE(other);

    const auto refused = held->confirm();
    ASSERT_FALSE(refused);
    EXPECT_EQ(storageWriteProblem(refused.error()), StorageWriteProblem::heldByAnotherLumora);
    EXPECT_TRUE(held->isLost());
    EXPECT_EQ(followed, 0);
    // Even once the other run ends: what this run shows may be older than the folder now.
    other = std::unexpected(InstanceLockFailure{});
    EXPECT_FALSE(held->confirm());
    EXPECT_FALSE(held->confirm(false));
}

TEST_F(HeldDataFolderTest, AFolderMovedAwayIsOnlyMadeAgainForAWrite) {
    fs::rename(data, aside);
    // A missing folder is no loss: without a write to come, confirm(false) succeeds but neither
    // makes a folder nor calls back.
    EXPECT_TRUE(held->confirm(false));
    EXPECT_FALSE(fs::exists(data)) << "a copy may still be coming to the path";
    EXPECT_EQ(followed, 0);

    ASSERT_TRUE(held->confirm(true));
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(heldByAnotherRun(data));
    EXPECT_EQ(followed, 1);
}

}  // namespace
}  // namespace lumora::testing
