/*
 * Checks folder bookmarks that recognise the folder itself and not just its path. Creating one
 * yields data that resolves to the path plus a flag telling whether another folder has taken its
 * place. Data that cannot be read, or a path without a folder, resolves to nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Bookmarks.h"
#include "support/TemporaryDirectory.h"

namespace lumora::platform {
namespace {

using testing::TemporaryDirectory;
using testing::writeFile;

TEST(FileIdentityBookmarksTest, ResolvesWhileTheFolderIsThereAndIsStaleOnceItWasReplaced) {
    TemporaryDirectory root;
    const auto shoot = root / "Shoot";
    std::filesystem::create_directory(shoot);
    FileIdentityBookmarks bookmarks;
    const auto data = bookmarks.create(shoot);
    ASSERT_TRUE(data.has_value()) << data.error();
    EXPECT_EQ(bookmarks.resolve(*data), (ResolvedBookmark{shoot, false}));

    // Moved away: nothing at the path.
    std::filesystem::rename(shoot, root / "Moved");
    EXPECT_EQ(bookmarks.resolve(*data), std::nullopt);
    // Another folder under the old name: found, but not the one bookmarked.
    std::filesystem::create_directory(shoot);
    // The flag is true for stale: the path is still handed back, and the caller decides whether to
    // accept the new folder.
    EXPECT_EQ(bookmarks.resolve(*data), (ResolvedBookmark{shoot, true}));
    // A file under the old name.
    std::filesystem::remove(shoot);
    writeFile(shoot, "not a folder");
    EXPECT_EQ(bookmarks.resolve(*data), std::nullopt);
}

TEST(FileIdentityBookmarksTest, RefusesWhatIsNoFolderAndReadsNoForeignData) {
    TemporaryDirectory root;
    writeFile(root / "file.txt", "x");
    FileIdentityBookmarks bookmarks;
    EXPECT_FALSE(bookmarks.create(root / "file.txt").has_value());
    EXPECT_FALSE(bookmarks.create(root / "missing").has_value());
    // Covers empty text, text that is not JSON, JSON that is not an object, missing keys, and keys
    // of the wrong type, such as device as text or path as a number.
    for (const auto* data :
         {"", "not json", "[]", R"({"path":"/tmp"})", R"({"path":"/tmp","device":"1","inode":2})",
          R"({"path":5,"device":1,"inode":2})"}) {
        EXPECT_EQ(bookmarks.resolve(data), std::nullopt) << data;
    }
}

TEST(FileIdentityBookmarksTest, AccessOnlyCounts) {
    FileIdentityBookmarks bookmarks;
    EXPECT_TRUE(bookmarks.startAccess("/a"));
    EXPECT_TRUE(bookmarks.startAccess("/b"));
    bookmarks.stopAccess("/a");
    // Two starts less one stop leave one. Neither path was bookmarked here first.
    EXPECT_EQ(bookmarks.openAccessCount(), 1);
}

}  // namespace
}  // namespace lumora::platform
