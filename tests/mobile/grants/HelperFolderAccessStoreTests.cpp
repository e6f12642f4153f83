/*
 * Runs a store of folder grants against a real temporary folder tree: grants are saved per device
 * into one JSON file, matched by the digest of the device's token, and turned into leases that
 * hold the approved folders open. Stores made within one test work on the same file and the same
 * bookmarks, so two of them can stand for two writers. The last two tests leave the store aside
 * and check how approved roots are listed as a folder tree for a device.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "mobile/grants/ApprovedFolderListing.h"
#include "mobile/grants/HelperFolderAccessStore.h"
#include "platform/Bookmarks.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::mobile {
namespace {

using lumora::testing::readFile;
using lumora::testing::TemporaryDirectory;
using lumora::testing::writeFile;
namespace fs = std::filesystem;

const OrvoHelperClientDevice kPhone{"PHONE-1", "Studio iPhone", "iPhone", "phone token"};
const OrvoHelperClientDevice kTablet{"TABLET-1", "Studio iPad", "iPad", "tablet token"};

class HelperFolderAccessStoreTest : public ::testing::Test {
protected:
    // Builds the tree the tests read. Shoot2 begins with the same letters as Shoot, so a plain
    // text prefix check would wrongly place it inside. Day 10 is made beside Day 2 because byte
    // order and Finder order sort them differently.
    HelperFolderAccessStoreTest() {
        for (const auto* folder : {"Shoot", "Shoot2", "Output", "Shoot/Day 10", "Shoot/Day 2",
                                   "Shoot/.hidden", "Shoot/Day 2/Raw"}) {
            fs::create_directories(root / folder);
        }
        writeFile(root / "Shoot/notes.txt", "x");
        // The link's target is a real folder, so a listing that followed links would show it as
        // one more subfolder.
        fs::create_directory_symlink(root / "Output", root / "Shoot/Link to Output");
    }

    // Each call opens a fresh store on the same path, as a restart or a second process would. What
    // a new store knows of earlier grants can only come from the file.
    HelperFolderAccessStore makeStore() { return {file(), bookmarks, clock}; }
    fs::path file() const { return root / "helperFolderAccess.json"; }
    // Canonical because the temporary folder may itself be reached through a symbolic link, while
    // leases and listings are compared here by their resolved paths.
    std::string shoot() const { return fs::canonical(root / "Shoot").string(); }

    TemporaryDirectory root;
    platform::FileIdentityBookmarks bookmarks;
    platform::TestClock clock;
};

TEST_F(HelperFolderAccessStoreTest, TheDigestIsTheTokensSha256InLowerCaseHex) {
    EXPECT_EQ(HelperFolderAccessStore::credentialDigest("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // An empty token still gives a full digest, 32 bytes as 64 hex digits. Refusing empty tokens
    // is therefore left to saveGrant.
    EXPECT_EQ(HelperFolderAccessStore::credentialDigest("").size(), 64u);
}

TEST_F(HelperFolderAccessStoreTest, SavesReplacesAndRemovesGrantsInAnOwnerOnlyFile) {
    auto store = makeStore();
    ASSERT_TRUE(store.saveGrant({root / "Shoot", root / "Output"}, kPhone).has_value());
    EXPECT_EQ(store.currentRevision(), 1u);
    EXPECT_TRUE(store.hasValidGrant(kPhone));
    EXPECT_FALSE(store.hasValidGrant(kTablet));

    struct stat status {};
    ASSERT_EQ(::stat(file().c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner, nothing for group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const auto stored = nlohmann::json::parse(readFile(file()));
    ASSERT_TRUE(stored.contains("PHONE-1"));
    // The file holds the digest under the device's ID. Validity is decided by hashing the token a
    // device presents and comparing it with this value.
    EXPECT_EQ(stored["PHONE-1"]["credentialDigest"],
              HelperFolderAccessStore::credentialDigest("phone token"));
    EXPECT_EQ(stored["PHONE-1"]["bookmarks"].size(), 2u);
    EXPECT_TRUE(stored["PHONE-1"]["approvedAt"].is_number());
    // The JSON is written compactly, on a single line.
    EXPECT_EQ(readFile(file()).find('\n'), std::string::npos);

    // Replaced whole; a new token makes the grant invalid while it stays in the file.
    ASSERT_TRUE(store.saveGrant({root / "Output"}, kPhone).has_value());
    EXPECT_EQ(store.grants().at("PHONE-1").bookmarks.size(), 1u);
    auto reinstalled = kPhone;
    reinstalled.authorizationToken = "new token";
    EXPECT_FALSE(store.hasValidGrant(reinstalled));

    // Refusals write nothing.
    const auto before = readFile(file());
    // No folder at all, the root of the file system, a file, and a good folder beside a missing
    // one. The last shows that a selection is refused whole rather than cut down to its usable
    // part.
    for (const auto& selection : std::vector<std::vector<fs::path>>{
             {}, {"/"}, {root / "Shoot/notes.txt"}, {root / "Shoot", root / "missing"}}) {
        EXPECT_FALSE(store.saveGrant(selection, kTablet).has_value());
    }
    auto anonymous = kTablet;
    anonymous.authorizationToken.clear();
    EXPECT_FALSE(store.saveGrant({root / "Shoot"}, anonymous).has_value());
    // Compares the bytes of the file, so even a rewrite that changed only the approval time would
    // show.
    EXPECT_EQ(readFile(file()), before);

    // Removing a grant that is not there still writes and moves the revision.
    const auto revision = store.currentRevision();
    ASSERT_TRUE(store.removeGrant("TABLET-1").has_value());
    EXPECT_EQ(store.currentRevision(), revision + 1);
    ASSERT_TRUE(store.removeGrant("PHONE-1").has_value());
    EXPECT_TRUE(store.grants().empty());
}

TEST_F(HelperFolderAccessStoreTest, AnotherStoresChangeMovesTheRevisionAtTheNextReload) {
    auto first = makeStore();
    auto second = makeStore();
    ASSERT_TRUE(first.saveGrant({root / "Shoot"}, kPhone).has_value());
    // The revision belongs to each store and is kept in memory. The second store was made before
    // the file existed, so it stays at 0 until it reloads.
    EXPECT_EQ(second.currentRevision(), 0u);
    second.reload();
    EXPECT_EQ(second.currentRevision(), 1u);
    // A reload that finds the same content must leave the revision alone, otherwise each reload
    // would look like a change of grants.
    second.reload();
    EXPECT_EQ(second.currentRevision(), 1u);
    EXPECT_TRUE(second.hasValidGrant(kPhone));
}

TEST_F(HelperFolderAccessStoreTest, OneDamagedGrantCostsOnlyItsDeviceAndAnUnreadableFileIsKept) {
    {
        auto store = makeStore();
        ASSERT_TRUE(store.saveGrant({root / "Shoot"}, kPhone).has_value());
        ASSERT_TRUE(store.saveGrant({root / "Output"}, kTablet).has_value());
    }
    auto document = nlohmann::json::parse(readFile(file()));
    // Without its approval time the tablet's entry is incomplete and is dropped while loading. The
    // phone's entry in the same document stays valid.
    document["TABLET-1"].erase("approvedAt");
    writeFile(file(), document.dump());
    auto store = makeStore();
    EXPECT_TRUE(store.hasValidGrant(kPhone));
    EXPECT_FALSE(store.grants().contains("TABLET-1"));

    writeFile(file(), "not json {");
    store.reload();
    EXPECT_TRUE(store.grants().empty());
    // After unreadable content the store starts empty, and a save would overwrite what was there.
    // The old bytes must therefore be set aside by the time this save is done.
    ASSERT_TRUE(store.saveGrant({root / "Output"}, kTablet).has_value());
    // The += operator joins without a separator, giving helperFolderAccess.json.unreadable beside
    // the original; /= would have made a child path.
    EXPECT_EQ(readFile(fs::path(file()) += ".unreadable"), "not json {");
    EXPECT_EQ(store.grants().size(), 1u);
}

TEST_F(HelperFolderAccessStoreTest, ALeaseHoldsTheReadableFoldersAndStopsAccessWhenReleased) {
    auto store = makeStore();
    ASSERT_TRUE(store.saveGrant({root / "Shoot", root / "Output"}, kPhone).has_value());
    {
        const auto lease = store.lease(kPhone);
        EXPECT_EQ(lease.roots,
                  (std::vector<std::string>{shoot(), fs::canonical(root / "Output").string()}));
        EXPECT_EQ(lease.revision, store.currentRevision());
        EXPECT_EQ(bookmarks.openAccessCount(), 2);
        // A copy shares the access already opened: the count stays at 2 and falls to 0 only once
        // both the lease and its copy are gone.
        const auto copy = lease;
        EXPECT_EQ(bookmarks.openAccessCount(), 2);
    }
    EXPECT_EQ(bookmarks.openAccessCount(), 0);

    // A folder moved away (a drive unplugged) or replaced leaves the lease; the grant stays.
    fs::rename(root / "Output", root / "Unplugged");
    // This lease is a temporary, so the access it opens ends with the statement and does not build
    // up over the following checks.
    EXPECT_EQ(store.lease(kPhone).roots, std::vector<std::string>{shoot()});
    fs::rename(root / "Unplugged", root / "Output");
    EXPECT_EQ(store.lease(kPhone).roots.size(), 2u);
    // Made while the old one still exists, so it cannot reuse its inode.
    fs::rename(root / "Output", root / "Old Output");
    fs::create_directory(root / "Output");
    // A folder stands at the approved path again, but it is another one. The grant follows the
    // folder's identity, not its path, so the newcomer gains no access.
    EXPECT_EQ(store.lease(kPhone).roots, std::vector<std::string>{shoot()});

    auto stranger = kPhone;
    stranger.authorizationToken = "other";
    EXPECT_TRUE(store.lease(stranger).roots.empty());
}

std::vector<std::string> names(const std::vector<OrvoHelperFolderNode>& nodes) {
    std::vector<std::string> listed;
    for (const auto& node : nodes) {
        listed.push_back(node.name);
    }
    return listed;
}

TEST_F(HelperFolderAccessStoreTest, TheListingShowsRootsTheirSubfoldersAndTheWayToTheTarget) {
    // Only the first entry can become a node. The file system root and the relative path are
    // skipped, which is why each case expects exactly one.
    const std::vector<std::string> roots{shoot(), "/", "relative"};
    struct Case {
        const char* what;
        std::optional<std::string> path;
        bool expandsDay2;
    };
    const Case cases[] = {
        {"no path", std::nullopt, false},
        {"a path outside the roots", fs::canonical(root / "Shoot2").string(), false},
        {"a path with ..", shoot() + "/Day 2/../Day 2", false},
        {"the target inside", shoot() + "/Day 2", true},
    };
    for (const auto& entry : cases) {
        // The target only decides how far the tree is opened. A path outside the roots, or one
        // with .. in it that would lead to Day 2, leaves the listing as if no path was given.
        const auto nodes = listApprovedFolder(roots, entry.path);
        ASSERT_EQ(nodes.size(), 1u) << entry.what;
        const auto& top = nodes[0];
        EXPECT_EQ(top.path, shoot()) << entry.what;
        EXPECT_EQ(top.childrenLoaded, true) << entry.what;
        EXPECT_EQ(top.countsAvailable, false) << entry.what;
        // Finder order; no hidden folder, file or symbolic link.
        EXPECT_EQ(names(top.children), (std::vector<std::string>{"Day 2", "Day 10"})) << entry.what;
        const auto& day2 = top.children[0];
        // childrenLoaded tells a folder that was not read from one that was read: without a
        // matching target, Day 2 has no children listed although Raw exists.
        EXPECT_EQ(day2.childrenLoaded, entry.expandsDay2) << entry.what;
        EXPECT_EQ(names(day2.children),
                  entry.expandsDay2 ? std::vector<std::string>{"Raw"} : std::vector<std::string>{})
            << entry.what;
        EXPECT_EQ(top.children[1].childrenLoaded, false) << entry.what;
    }
}

TEST_F(HelperFolderAccessStoreTest, TheListingStopsReadingAt64LevelsBelowARoot) {
    fs::path deep = root / "Shoot";
    // Makes one level more than the listing will read: 65 folders below Shoot, all named d.
    for (int level = 1; level <= 65; ++level) {
        deep /= "d";
    }
    fs::create_directories(deep);
    const auto nodes = listApprovedFolder({shoot()}, fs::canonical(deep).string());
    const OrvoHelperFolderNode* node = &nodes[0];
    int depth = 0;
    while (!node->children.empty()) {
        const auto next =
            std::ranges::find(node->children, std::string("d"), &OrvoHelperFolderNode::name);
        ASSERT_NE(next, node->children.end());
        node = &*next;
        ++depth;
    }
    EXPECT_EQ(depth, 64);
    // The folder at level 64 counts as loaded and has no children in the listing, although level
    // 65 exists on disk. An empty loaded node at this depth is thus no proof of an empty folder.
    EXPECT_EQ(node->childrenLoaded, true);
}

}  // namespace
}  // namespace lumora::mobile
