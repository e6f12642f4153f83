/*
 * Searches a small temporary folder tree for files by extension or by name, and checks the order
 * of the results, the limits on a search and its treatment of hidden entries, links and missing
 * folders. The tree is rebuilt for each test, and styles() supplies the base query that most tests
 * then narrow.
 */
#include <gtest/gtest.h>

#include "platform/linux/FilesystemFileSearch.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::platform {
namespace {

using testing::TemporaryDirectory;
using testing::writeFile;

class FilesystemFileSearchTest : public ::testing::Test {
protected:
    FilesystemFileSearchTest() {
        writeFile(root / "b.costyle", "b");
        writeFile(root / "A.COSTYLE", "a");
        writeFile(root / "notes.txt", "n");
        writeFile(root / "Client" / "Portrait.costyle", "p");
        // Five files have the wanted extension, but two are hidden: one by its folder, and the
        // next by its own name. That leaves three to find.
        writeFile(root / ".hidden" / "Secret.costyle", "s");
        writeFile(root / "Client" / ".Draft.costyle", "d");
    }

    FileSearchQuery styles() const {
        FileSearchQuery query;
        query.folders = {root.path()};
        query.extensions = {"costyle"};
        return query;
    }

    TemporaryDirectory root;
    TestClock clock;
    // Members are built in the order declared, so clock must stay above search.
    FilesystemFileSearch search{clock};
};

TEST_F(FilesystemFileSearchTest, FindsByExtensionIgnoringCaseInNameOrderAndSkipsHidden) {
    // Capitals sort before small letters, which puts Client ahead of b.costyle.
    EXPECT_EQ(search.search(styles()),
              (std::vector<std::filesystem::path>{
                  root / "A.COSTYLE", root / "Client/Portrait.costyle", root / "b.costyle"}));
}

TEST_F(FilesystemFileSearchTest, FindsAnExactFileName) {
    FileSearchQuery query;
    query.folders = {root.path()};
    // No extension is given, and the name differs in case from the stored Portrait.costyle, so
    // matching by name ignores case too.
    query.fileName = "portrait.costyle";
    EXPECT_EQ(search.search(query),
              std::vector<std::filesystem::path>{root / "Client/Portrait.costyle"});
}

TEST_F(FilesystemFileSearchTest, KeepsWithinItsBounds) {
    FileSearchQuery shallow = styles();
    // Depth 0 means the folder's own files, A.COSTYLE and b.costyle, without entering Client.
    shallow.maximumDepth = 0;
    EXPECT_EQ(search.search(shallow).size(), 2u);

    FileSearchQuery few = styles();
    few.maximumResults = 1;
    EXPECT_EQ(search.search(few), std::vector<std::filesystem::path>{root / "A.COSTYLE"});

    FileSearchQuery expired = styles();
    // A timeout of 0 has already run out when the search begins, so it returns empty although
    // files match.
    expired.timeout = 0;
    EXPECT_TRUE(search.search(expired).empty());
}

TEST_F(FilesystemFileSearchTest, DoesNotFollowALinkCycleOrFailOnAMissingFolder) {
    // The link points back to the root; following it would find the same files again under
    // Client/loop, or not end.
    std::filesystem::create_directory_symlink(root.path(), root / "Client" / "loop");
    FileSearchQuery query = styles();
    query.folders.push_back(root / "missing");
    EXPECT_EQ(search.search(query).size(), 3u);
}

}  // namespace
}  // namespace lumora::platform
