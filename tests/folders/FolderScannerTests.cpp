/*
 * Tests the counting side of FolderScanner: totals of one folder or subtree, trees of folder
 * nodes, select counts, the path helpers and the byte size of a session. The two fixtures build
 * small trees on disk whose sizes and names make a wrongly counted file show in the totals. The
 * helper tests at the end work on plain path strings, and the last test checks sizes on a tree of
 * its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <numeric>

#include "folders/FolderScanner.h"
#include "folders/FolderTree.h"

namespace lumora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds up the values of a map of counts, whatever its key type.
int sum(const auto& counts) {
    return std::accumulate(counts.begin(), counts.end(), 0,
                           [](int total, const auto& entry) { return total + entry.second; });
}

// Holds for any count: each file falls under exactly one extension, while ratings and colour tags
// are kept for images alone. An image without metadata must land under 0, or the last two sums
// would fall short.
void expectInvariants(const FolderCount& count) {
    EXPECT_EQ(sum(count.extensionCounts), count.fileCount);
    EXPECT_EQ(sum(count.ratingCounts), count.imageCount);
    EXPECT_EQ(sum(count.colorTagCounts), count.imageCount);
}

// Images, a note, a file without extension, hidden entries, links to a file and a folder, and
// a Proxies folder.
class FolderCountingTest : public ::testing::Test {
protected:
    // Sizes differ from file to file, so a wrong total hints at what slipped in. The three visible
    // images of Shoot make 5 + 7 + 11 = 23; counting the hidden .B.CR3 would make 36.
    FolderCountingTest() {
        tree.file("Shoot/A.CR3", 5);
        tree.file("Shoot/A.JPG", 7);
        tree.file("Shoot/IMG_1.TIFF", 11);
        tree.file("Shoot/notes.txt", 3);
        tree.file("Shoot/README", 2);
        tree.file("Shoot/.B.CR3", 13);
        tree.file("Shoot/Proxies/X.CR3", 17);
        tree.file("Shoot/.cache/Y.CR3", 19);
        tree.file("Elsewhere/Z.CR3", 23);
        tree.link("Shoot/Linked.CR3", tree.path("Shoot/A.CR3"));
        tree.link("Shoot/Linked Folder", tree.path("Elsewhere"));
    }

    FolderTree tree;
    FolderScanner scanner;
};

TEST_F(FolderCountingTest, CountsOnlyVisibleRegularFilesOfTheChosenKinds) {
    const auto shoot = tree.path("Shoot");
    // The key is the lower-case stem, which A.CR3 and A.JPG share.
    const MetadataByStem metadata{{"a", {.rating = 3, .colorTag = 2}}};
    struct Case {
        const char* name;
        FolderCount count;
        int files;
        std::int64_t bytes;
        int folders;
        std::map<std::string, int> extensions;
        std::string label;
    };
    // Raw only gives 5 + 11 = 16, as the JPG drops out. The subtree adds the 17 of Proxies/X.CR3
    // to reach 40, and all files of Shoot make 28 with the note and README. A file without
    // extension is listed as FILE. Image counts report the visible subfolder, Proxies; counts of
    // all files leave the folder count at 0.
    for (const auto& row : {
             Case{"images of the folder",
                  scanner.folderCount(shoot, false, false, {}),
                  3,
                  23,
                  1,
                  {{"CR3", 1}, {"JPG", 1}, {"TIFF", 1}},
                  "images"},
             Case{"raw only keeps TIFF",
                  scanner.folderCount(shoot, true, false, {}),
                  2,
                  16,
                  1,
                  {{"CR3", 1}, {"TIFF", 1}},
                  ""},
             Case{"whole subtree",
                  scanner.folderCount(shoot, false, true, {}),
                  4,
                  40,
                  1,
                  {{"CR3", 2}, {"JPG", 1}, {"TIFF", 1}},
                  "images"},
             Case{"all files",
                  scanner.allFilesCount(shoot, false, {}),
                  5,
                  28,
                  0,
                  {{"CR3", 1}, {"FILE", 1}, {"JPG", 1}, {"TIFF", 1}, {"TXT", 1}},
                  "files"},
             Case{"all files of the subtree",
                  scanner.allFilesCount(shoot, true, {}),
                  6,
                  45,
                  0,
                  {{"CR3", 2}, {"FILE", 1}, {"JPG", 1}, {"TIFF", 1}, {"TXT", 1}},
                  "files"},
             Case{"with metadata",
                  scanner.folderCount(shoot, false, false, metadata),
                  3,
                  23,
                  1,
                  {{"CR3", 1}, {"JPG", 1}, {"TIFF", 1}},
                  "images"},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.count.fileCount, row.files);
        EXPECT_EQ(row.count.byteCount, row.bytes);
        EXPECT_EQ(row.count.folderCount, row.folders);
        EXPECT_EQ(row.count.extensionCounts, row.extensions);
        EXPECT_EQ(row.count.formatLabel, row.label);
        expectInvariants(row.count);
    }
    // Both files of the stem "a" pick up its rating and tag; the TIFF has none.
    const auto rated = scanner.folderCount(shoot, false, false, metadata);
    EXPECT_EQ(rated.ratingCounts, (std::map<int, int>{{0, 1}, {3, 2}}));
    EXPECT_EQ(rated.colorTagCounts, (std::map<int, int>{{0, 1}, {2, 2}}));
    // Of the five files counted here, three are images; the note and README raise the file count
    // only.
    EXPECT_EQ(scanner.allFilesCount(shoot, false, {}).imageCount, 3);
}

// A blank or missing path gives the empty count. A folder that exists but holds nothing has 0
// files and still carries the label of its kind.
TEST_F(FolderCountingTest, MissingAndEmptyFoldersCountDifferently) {
    EXPECT_EQ(scanner.folderCount("", false, true, {}), FolderCount::empty());
    EXPECT_EQ(scanner.folderCount(tree.path("Missing"), false, true, {}), FolderCount::empty());
    EXPECT_EQ(scanner.allFilesCount(tree.path("Missing"), true, {}), FolderCount::empty());
    const auto empty = scanner.folderCount(tree.folder("Empty"), false, false, {});
    EXPECT_EQ(empty.fileCount, 0);
    EXPECT_EQ(empty.formatLabel, "images");
}

TEST_F(FolderCountingTest, AFileListCountsEachExistingImageOnce) {
    // Only A.CR3 remains, with its 5 bytes: the repeat, the blank entry, the note, the missing
    // file and the link to A.CR3 itself all drop out.
    const auto count = scanner.fileListCount(
        {tree.path("Shoot/A.CR3"), tree.path("Shoot/A.CR3"), "", tree.path("Shoot/notes.txt"),
         tree.path("Shoot/Gone.CR3"), tree.path("Shoot/Linked.CR3")},
        false, {});
    EXPECT_EQ(count.imageCount, 1);
    EXPECT_EQ(count.byteCount, 5);
    EXPECT_EQ(count.folderCount, 0);
}

TEST_F(FolderCountingTest, AnUnreadableFolderIsLeftOut) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "folder permissions do not bind root";
    }
    tree.file("Shoot/Locked/L.CR3");
    chmod(tree.path("Shoot/Locked").c_str(), 0);
    const auto count = scanner.folderCount(tree.path("Shoot"), false, true, {});
    chmod(tree.path("Shoot/Locked").c_str(), 0755);
    // The four images outside Locked. The folder count is 2 because Locked is still seen beside
    // Proxies, though its contents are not.
    EXPECT_EQ(count.imageCount, 4);
    EXPECT_EQ(count.folderCount, 2);
}

// A session's capture folder: two shots, a cache, three levels below.
class FolderTreeTest : public ::testing::Test {
protected:
    // Shot 10 and Shot 2 are there for the numeric order, the pair a.CR3 and a.JPG for stem
    // counts, and L3 to lie deeper than a default scan makes nodes.
    FolderTreeTest() {
        tree.file("Capture/top.CR3");
        tree.file("Capture/Shot 10/a.CR3");
        tree.file("Capture/Shot 10/a.JPG");
        tree.file("Capture/Shot 2/b.CR3");
        tree.file("Capture/Shot 2/L1/L2/L3/deep.CR3");
        tree.file("Capture/Cache/c.CR3");
        tree.file("Capture/.hidden/h.CR3");
    }

    FolderTree tree;
    FolderScanner scanner;
};

std::vector<std::string> names(const std::vector<FolderNode>& nodes) {
    std::vector<std::string> result;
    for (const auto& node : nodes) {
        result.push_back(node.name);
    }
    return result;
}

TEST_F(FolderTreeTest, SessionTreesLeaveIgnoredFoldersOutButCountThem) {
    const auto root = scanner.scanFolderTree(tree.path("Capture"), 0, FolderTreeRequest{});
    EXPECT_THAT(names(root.children), ElementsAre("Shot 2", "Shot 10"));
    EXPECT_EQ(root.id, tree.path("Capture"));
    // Shot 10, Shot 2 and Cache: the ignored folder gets no node but is included in this number,
    // and the hidden one is not.
    EXPECT_EQ(root.directCount.folderCount, 3);
    // top, a.CR3, a.JPG, b and the deep file through the node at the limit; not the cache.
    EXPECT_EQ(root.count.imageCount, 5);
    // L2 is the third level below the root, where the default request stops making nodes. It has
    // no children, but its count takes in the file in L3, so nothing is lost from the totals.
    const auto& shot2 = root.children[0];
    const auto& level2 = shot2.children.at(0).children.at(0);
    EXPECT_EQ(level2.name, "L2");
    EXPECT_THAT(level2.children, IsEmpty());
    EXPECT_EQ(level2.count.imageCount, 1);
    expectInvariants(root.count);
}

// With all files counted, ignored names are no longer left out, so Cache has a node and c.CR3 is
// the sixth file; the hidden folder stays out. No metadata is given, so all six are rated 0.
TEST_F(FolderTreeTest, CompareTreesListEveryFolderAndCountEveryFile) {
    const auto root = scanner.scanFolderTree(
        tree.path("Capture"), 0, FolderTreeRequest{.maxDepth = 8, .countsAllFiles = true});
    EXPECT_THAT(names(root.children), ElementsAre("Cache", "Shot 2", "Shot 10"));
    EXPECT_EQ(root.count.fileCount, 6);
    EXPECT_EQ(root.count.folderCount, 0);
    EXPECT_EQ(root.count.ratingCounts, (std::map<int, int>{{0, 6}}));
}

// Without nodes the root counts its subtree as a whole, and the cache is included: 6 images,
// against 5 in the session tree above. The selects are a.CR3, a.JPG and deep.CR3.
TEST_F(FolderTreeTest, DepthZeroGivesTheWholeSubtreeInTheRoot) {
    const auto root = scanner.scanFolderTree(
        tree.path("Capture"), 0, FolderTreeRequest{.maxDepth = 0, .selectStems = {"a", "deep"}});
    EXPECT_THAT(root.children, IsEmpty());
    EXPECT_EQ(root.count.imageCount, 6);
    EXPECT_EQ(root.matchedSelectCount, 3);
}

// The first half counts from a map of paths, and nothing is created at /S. Directly in Capture
// only A.CR3 counts, with 2; the subtree adds B.JPG for 3; raw only takes it away again. The XMP
// is no image, and /S/Cap is not a parent of /S/Capture though their text begins alike.
TEST_F(FolderTreeTest, SelectCountsComeFromPathsOrStems) {
    const SelectPathCounts selects{
        {"/S/Capture/A.CR3", 2}, {"/S/Capture/Day 1/B.JPG", 1}, {"/S/Capture/A.XMP", 1}};
    EXPECT_EQ(scanner.selectPathCount("/S/Capture", selects, false, false), 2);
    EXPECT_EQ(scanner.selectPathCount("/S/Capture/", selects, false, true), 3);
    EXPECT_EQ(scanner.selectPathCount("/S/Cap", selects, false, true), 0);
    EXPECT_EQ(scanner.selectPathCount("/S/Capture", selects, true, true), 2);

    const auto shot = tree.path("Capture/Shot 10");
    EXPECT_EQ(scanner.stemMatchCount(shot, {"a"}, false, false), 2);
    // Raw only keeps a.CR3 and drops a.JPG.
    EXPECT_EQ(scanner.stemMatchCount(shot, {"a"}, true, false), 1);
    EXPECT_EQ(scanner.stemMatchCount(shot, {}, false, true), 0);
}

TEST(FolderPathHelpersTest, DocumentFoldersAreTrimmedStandardizedAndAbsolute) {
    auto folderOf = [](std::optional<std::string> path) {
        return FolderScanner::standardizedDocumentFolderPath(
            CaptureOneSessionDescriptor{.documentFolderPath = std::move(path)});
    };
    EXPECT_EQ(folderOf(" /Volumes/Shoot/Session/ "), "/Volumes/Shoot/Session");
    EXPECT_EQ(folderOf("/S/./x/../Session"), "/S/Session");
    // A relative path, a blank one and the file system root are no document folder. The last case
    // becomes the root only once its .. is resolved, so the test for it must come after that step.
    for (const auto* refused : {"Session", "", "/", "/Volumes/.."}) {
        EXPECT_EQ(folderOf(refused), std::nullopt) << refused;
    }
    EXPECT_EQ(folderOf(std::nullopt), std::nullopt);
    EXPECT_EQ(FolderScanner::standardizedDocumentFolderPath(std::nullopt), std::nullopt);
}

TEST(FolderPathHelpersTest, SessionRootsAreTheTopMostDistinctFolders) {
    // The folder /S covers the capture path, /S/Cap and its own repeat with a slash, and the
    // relative path is ignored. The second session has no document folder, so its output path
    // stands in.
    const std::vector<CaptureOneSessionDescriptor> sessions{
        {.documentFolderPath = "/S", .capturePath = "/S/Capture"},
        {.outputPath = "/T/Output"},
        {.documentFolderPath = "/S/Cap", .capturePath = "relative", .selectsPath = "/S/"}};
    EXPECT_THAT(FolderScanner::sessionFolderRootPaths(sessions), ElementsAre("/S", "/T/Output"));
    // Neither folder holds the other, so both stay; comparing bare text would wrongly drop
    // /S/Capture.
    EXPECT_THAT(FolderScanner::sessionFolderRootPaths(
                    {{.documentFolderPath = "/S/Cap"}, {.documentFolderPath = "/S/Capture"}}),
                ElementsAre("/S/Cap", "/S/Capture"));
    // The optional second argument adds a root even when there are no sessions.
    EXPECT_THAT(FolderScanner::sessionFolderRootPaths({}, std::string("/X/")), ElementsAre("/X"));
}

TEST(FolderPathHelpersTest, ComponentsRelativePathsAndDepthOrder) {
    // Empty parts between or after slashes do not count.
    for (const auto& [path, count] : std::vector<std::pair<std::string, int>>{
             {"/a/b/", 2}, {"a//b", 2}, {"/", 0}, {"", 0}, {"/x", 1}}) {
        EXPECT_EQ(FolderScanner::pathComponentCount(path), count) << path;
    }
    EXPECT_EQ(FolderScanner::relativePath("/x/y/z", "/x/y"), "z");
    EXPECT_EQ(FolderScanner::relativePath("/x/y/z", "/x/y/"), "z");
    EXPECT_EQ(FolderScanner::relativePath("/x/y", "/x/y"), "");
    // A path outside the base falls back to its last component.
    EXPECT_EQ(FolderScanner::relativePath("/q/r", "/x/y"), "r");
    // Two components come before three, and within a depth case is ignored, so A precedes b.
    std::vector<std::string> paths{"/S/B/x", "/S/b", "/S/A"};
    FolderScanner::sortByDepthOrder(paths);
    EXPECT_THAT(paths, ElementsAre("/S/A", "/S/b", "/S/B/x"));
}

TEST(SessionByteSizeTest, CountsEveryFileOnceHiddenOnesIncluded) {
    FolderTree tree;
    // Each size is double another, 5, 10, 20, 40 and 80, so a total tells exactly which files were
    // added.
    tree.file("S/Capture/a.CR3", 10);
    tree.file("S/Capture/Selects/b.CR3", 20);
    tree.file("S/Output/c.JPG", 40);
    tree.file("S/.DS_Store", 5);
    tree.file("Other/d.CR3", 80);
    tree.link("S/Output/link.JPG", tree.path("Other/d.CR3"));
    const FolderScanner scanner;
    const auto capture = tree.path("S/Capture");
    const auto selects = tree.path("S/Capture/Selects");
    const auto output = tree.path("S/Output");

    // The document folder exists and is enough: 10 + 20 + 40 + 5 = 75. Neither the 80 of Other nor
    // the link to it is added.
    EXPECT_EQ(scanner.sessionByteSize(" " + tree.path("S") + "\n", {tree.path("Other")}), 75);
    // With the document folder gone, the listed folders are used. Selects lies inside Capture and
    // is counted once, so the sum is 70, not 90.
    EXPECT_EQ(scanner.sessionByteSize(tree.path("Gone"), {capture, selects, output}), 70);
    // The same folder with and without a trailing slash counts once.
    EXPECT_EQ(scanner.sessionByteSize(std::nullopt, {output, output + "/", std::nullopt}), 40);
    EXPECT_EQ(scanner.sessionByteSize(std::nullopt, {std::nullopt, std::string(" ")}),
              std::nullopt);
    // No folder to measure gives no value, which keeps an unknown size apart from a size of 0.
    EXPECT_EQ(scanner.sessionByteSize(std::nullopt, {tree.path("Gone")}), std::nullopt);
    EXPECT_THAT(
        FolderScanner::topLevelFolderPaths({"/S/Capture/Selects", "/S/Capture", "/S/Output"}),
        ElementsAre("/S/Output", "/S/Capture"));
}

}  // namespace
}  // namespace lumora::testing
