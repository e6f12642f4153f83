/*
 * Checks that a data folder is held by one run at a time, whatever path leads to it and whatever
 * lies inside it. Each test keeps a first lock in a local variable and tries a second take in the
 * same process, by another spelling or after a change on disk. A refusal must tell a folder in use
 * from one that cannot be made or locked. The lock lasts as long as the object that owns it, so
 * the first result has to stay in scope while the others are tried.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "app/InstanceLock.h"
#include "support/TemporaryDirectory.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;

// take() makes a missing folder, so probing a path that is not there creates it and answers false.
// A lock won here is released on return.
bool heldByAnother(const fs::path& folder) {
    const auto lock = InstanceLock::take(folder);
    return !lock && lock.error().heldByAnother;
}

TEST(InstanceLockTest, EveryWayToTheRunningOnesFolderMeetsItsLock) {
    TemporaryDirectory work;
    const auto data = fs::canonical(work.path()) / "data";
    fs::create_directories(work / "elsewhere");
    // Neither `data` nor `Lumora` exists yet; take() makes both. The result is not const because
    // it is overwritten further down to release the lock.
    auto running = InstanceLock::take(data / "Lumora");
    ASSERT_TRUE(running) << running.error().description;
    fs::create_directory_symlink(data, work / "linked");
    fs::create_directory_symlink(data / "Lumora", work / "linkedRoot");

    // The relative spelling climbs out of the current folder with `..` steps; that works because
    // both paths are free of links, so each step up lands on the parent the text names.
    const fs::path spellings[] = {
        data / "Lumora",
        work / "linked" / "Lumora",
        work / "linkedRoot",
        data / "." / "Lumora",
        (data / "Lumora").string() + "/",
        "/" + (data / "Lumora").string(),
        work / "elsewhere" / ".." / "linked" / "." / "Lumora" / "",
        (data / "Lumora").lexically_relative(fs::current_path()),
        // Through a folder that is not there: the folder is made, and locked, by the same
        // normal spelling.
        data / "nope" / ".." / "Lumora",
    };
    for (const auto& spelling : spellings) {
        EXPECT_TRUE(heldByAnother(spelling)) << spelling;
        EXPECT_EQ(dataFolderIdentity(spelling), dataFolderIdentity(data / "Lumora")) << spelling;
    }
    EXPECT_NE(dataFolderIdentity(work / "elsewhere"), dataFolderIdentity(data / "Lumora"));
    // A lock on one folder does not stand in the way of another: the first is still held here.
    EXPECT_TRUE(InstanceLock::take(work / "elsewhere"));

    // A run that ends, however it ends, lets the next one in.
    running = std::unexpected(InstanceLockFailure{});
    EXPECT_TRUE(InstanceLock::take(work / "linkedRoot"));

    // A first run by a spelling through a folder that is not there locks the folder it makes.
    const auto throughNothing = InstanceLock::take(work / "nope" / ".." / "new2" / "Lumora");
    ASSERT_TRUE(throughNothing) << throughNothing.error().description;
    // `nope/..` cancels out in the text, so only `new2` and `Lumora` are made.
    EXPECT_FALSE(fs::exists(work / "nope"));
    EXPECT_TRUE(heldByAnother(work / "new2" / "Lumora"));
}

TEST(InstanceLockTest, AFolderBehindALinkNotMadeYetIsMadeWhereTheLinkPoints) {
    TemporaryDirectory work;
    // Neither `disk` nor `share` exists, so the link made next points at nothing until the lock is
    // taken.
    const auto target = fs::canonical(work.path()) / "disk" / "share";
    fs::create_symlink(target, work / "data");
    // And a link to that link, relative to where it lies.
    fs::create_symlink("data", work / "again");

    // Followed step by step, `again` leads to `data`, and `data` to `disk/share`, so the folder
    // made is `disk/share/Lumora`. Both the link and the real path must then meet the same lock.
    const auto running = InstanceLock::take(work / "again" / "Lumora");
    ASSERT_TRUE(running) << running.error().description;
    EXPECT_TRUE(fs::is_directory(target / "Lumora"));
    EXPECT_TRUE(heldByAnother(work / "data" / "Lumora"));
    EXPECT_TRUE(heldByAnother(target / "Lumora"));
}

TEST(InstanceLockTest, AFolderThatCannotBeMadeOrLockedIsNoRunningOne) {
    TemporaryDirectory work;
    // A plain file where a parent folder is needed: nothing can be made below it.
    writeFile(work / "file", "in the way");
    // The link points at itself, so following it never arrives at a folder.
    fs::create_symlink("loop", work / "loop");
    std::vector<fs::path> folders{work / "file" / "Lumora", work / "loop" / "Lumora"};
    // Root is not bound by permission bits and could open the barred folder, so this case only
    // counts for ordinary users.
    if (::geteuid() != 0) {
        fs::create_directories(work / "barred" / "Lumora");
        fs::permissions(work / "barred" / "Lumora", fs::perms::none);
        folders.push_back(work / "barred" / "Lumora");
    }
    for (const auto& folder : folders) {
        const auto lock = InstanceLock::take(folder);
        ASSERT_FALSE(lock) << folder;
        EXPECT_FALSE(lock.error().heldByAnother) << folder;
        EXPECT_FALSE(lock.error().description.empty()) << folder;
    }
    if (::geteuid() != 0) {
        // Gives access back so that the folder can be opened when the temporary directory is
        // cleaned up.
        fs::permissions(work / "barred" / "Lumora", fs::perms::owner_all);
    }
}

// Whatever stands in the folder, or happens to what stands there, two runs never hold one
// folder: the lock is the folder's own, not a file's inside it.
TEST(InstanceLockTest, NothingInsideTheFolderLetsASecondRunIn) {
    // Either step may be left empty, in which case nothing is done at that point.
    struct Layout {
        std::string name;
        // Before the first run, and while it runs.
        std::function<void(const fs::path& folder)> before;
        std::function<void(const fs::path& folder)> during;
    };
    const auto lockFile = [](const fs::path& folder) { return folder / ".instance.lock"; };
    // Without write permission no file can be created in the folder, so the lock has to work
    // without one.
    const auto readOnly = [](const fs::path& item) {
        fs::permissions(item, fs::perms::owner_read | fs::perms::owner_exec);
    };
    const std::vector<Layout> layouts{
        {"the old lock file a link",
         [&](const fs::path& folder) { fs::create_symlink("/nowhere", lockFile(folder)); },
         {}},
        {"the old lock file a folder",
         [&](const fs::path& folder) { fs::create_directory(lockFile(folder)); },
         {}},
        {"the old lock file read-only",
         [&](const fs::path& folder) {
             writeFile(lockFile(folder), "");
             fs::permissions(lockFile(folder), fs::perms::owner_read);
         },
         {}},
        {"the old lock file removed while the first runs",
         [&](const fs::path& folder) { writeFile(lockFile(folder), ""); },
         [&](const fs::path& folder) { fs::remove(lockFile(folder)); }},
        {"the folder renamed and another made in its place while the first runs",
         {},
         [&](const fs::path& folder) {
             // The rename carries the held folder to the `-moved` name and leaves an unlocked one
             // at the old path.
             fs::rename(folder, folder.string() + "-moved");
             fs::create_directory(folder);
         }},
        {"a read-only folder", readOnly, {}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        TemporaryDirectory work;
        const auto folder = fs::canonical(work.path()) / "Lumora";
        fs::create_directory(folder);
        if (layout.before) {
            layout.before(folder);
        }
        const auto first = InstanceLock::take(folder);
        ASSERT_TRUE(first) << first.error().description;
        if (layout.during) {
            layout.during(folder);
        }
        // After the rename layout the locked folder is the `-moved` one; probing the old path
        // would win the lock on the new, empty folder. In the other layouts it is still `folder`.
        const auto folderNow =
            fs::exists(folder.string() + "-moved") ? fs::path(folder.string() + "-moved") : folder;
        EXPECT_EQ(first->identity(), dataFolderIdentity(folderNow));
        EXPECT_TRUE(heldByAnother(folderNow));
        // Undoes the read-only layout so that cleanup can remove what is inside; the other layouts
        // do not need it.
        fs::permissions(folder, fs::perms::owner_all);
    }
}

}  // namespace
}  // namespace lumora::testing
