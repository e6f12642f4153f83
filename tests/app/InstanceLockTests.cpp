#include <gtest/gtest.h>

#include "app/InstanceLock.h"
#include "support/TemporaryDirectory.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;

bool heldByAnother(const fs::path& folder) {
    const auto lock = InstanceLock::take(folder);
    return !lock && lock.error().heldByAnother;
}

TEST(InstanceLockTest, EveryWayToTheRunningOnesFolderMeetsItsLock) {
    TemporaryDirectory work;
    const auto data = fs::canonical(work.path()) / "data";
    fs::create_directories(work / "elsewhere");
    auto running = InstanceLock::take(data / "Lumora");
    ASSERT_TRUE(running) << running.error().description;
    fs::create_directory_symlink(data, work / "linked");
    fs::create_directory_symlink(data / "Lumora", work / "linkedRoot");

    const fs::path spellings[] = {
        data / "Lumora",
        work / "linked" / "Lumora",
        work / "linkedRoot",
        data / "." / "Lumora",
        (data / "Lumora").string() + "/",
        "/" + (data / "Lumora").string(),
        work / "elsewhere" / ".." / "linked" / "." / "Lumora" / "",
        (data / "Lumora").lexically_relative(fs::current_path()),
    };
    for (const auto& spelling : spellings) {
        EXPECT_TRUE(heldByAnother(spelling)) << spelling;
        EXPECT_EQ(dataFolderIdentity(spelling), dataFolderIdentity(data / "Lumora")) << spelling;
    }
    EXPECT_NE(dataFolderIdentity(work / "elsewhere"), dataFolderIdentity(data / "Lumora"));
    EXPECT_TRUE(InstanceLock::take(work / "elsewhere"));

    // A run that ends, however it ends, lets the next one in.
    running = std::unexpected(InstanceLockFailure{});
    EXPECT_TRUE(InstanceLock::take(work / "linkedRoot"));
}

TEST(InstanceLockTest, AFolderBehindALinkNotMadeYetIsMadeWhereTheLinkPoints) {
    TemporaryDirectory work;
    const auto target = fs::canonical(work.path()) / "disk" / "share";
    fs::create_symlink(target, work / "data");
    // And a link to that link, relative to where it lies.
    fs::create_symlink("data", work / "again");

    const auto running = InstanceLock::take(work / "again" / "Lumora");
    ASSERT_TRUE(running) << running.error().description;
    EXPECT_TRUE(fs::is_directory(target / "Lumora"));
    EXPECT_TRUE(fs::is_regular_file(InstanceLock::lockFile(target / "Lumora")));
    EXPECT_TRUE(heldByAnother(work / "data" / "Lumora"));
    EXPECT_TRUE(heldByAnother(target / "Lumora"));
}

TEST(InstanceLockTest, AFolderThatCannotBeMadeOrLockedIsNoRunningOne) {
    TemporaryDirectory work;
    writeFile(work / "file", "in the way");
    fs::create_directories(work / "data");
    fs::create_directory(InstanceLock::lockFile(work / "data"));
    fs::create_symlink("loop", work / "loop");

    for (const auto& folder : {work / "file" / "Lumora", work / "data", work / "loop" / "Lumora"}) {
        const auto lock = InstanceLock::take(folder);
        ASSERT_FALSE(lock) << folder;
        EXPECT_FALSE(lock.error().heldByAnother) << folder;
        EXPECT_FALSE(lock.error().description.empty()) << folder;
    }
}

}  // namespace
}  // namespace lumora::testing
