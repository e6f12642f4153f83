/*
 * Checks the helpers behind the folder tree: which folders start expanded, which rows that leaves
 * visible, how tall the list gets and which counts are displayed. The nodes are built in memory by
 * sampleFolder. The expanded IDs that one helper returns are passed to the next, whose entries are
 * then flattened to text for comparison.
 */
#include <gtest/gtest.h>

#include "ui/folders/FolderNodeSamples.h"
#include "ui/folders/FolderTreeRows.h"

namespace lumora {
namespace {

using testing::sampleFolder;

// Writes an entry as id@depth, so one list comparison covers order, identity and nesting together:
// /S/Day directly under the root reads /S/Day@1.
std::vector<std::string> rows(const std::vector<FolderTreeEntry>& entries) {
    std::vector<std::string> list;
    for (const auto& entry : entries) {
        list.push_back(entry.id() + "@" + std::to_string(entry.depth));
    }
    return list;
}

TEST(FolderTreeRowsTest, DefaultExpansionOpensMatchingFoldersWithTheirAncestors) {
    const std::vector<FolderNode> roots = {sampleFolder(
        "/S", {sampleFolder("/S/Day",
                            {sampleFolder("/S/Day/Capture", {sampleFolder("/S/Day/Capture/A")})}),
               sampleFolder("/S/Other", {sampleFolder("/S/Other/B")})})};
    const auto expanded = defaultExpandedFolderNodeIDs(roots, {"capture"});
    EXPECT_EQ(expanded, (std::set<std::string>{"/S", "/S/Day", "/S/Day/Capture"}));
    EXPECT_EQ(rows(visibleFolderTreeEntries(roots, expanded)),
              (std::vector<std::string>{"/S@0", "/S/Day@1", "/S/Day/Capture@2",
                                        "/S/Day/Capture/A@3", "/S/Other@1"}));
    // No folder matches here, yet the root still opens, so its expansion does not depend on a
    // match.
    EXPECT_EQ(defaultExpandedFolderNodeIDs(roots, {"Capture"}), (std::set<std::string>{"/S"}))
        << "only the folder's name is lower-cased";
    EXPECT_EQ(rows(visibleFolderTreeEntries(roots, {"/S/Day"})), (std::vector<std::string>{"/S@0"}))
        << "a collapsed root hides everything below";
    EXPECT_EQ(folderTreeRootNodeIDsKey({sampleFolder("/A"), sampleFolder("/B")}), "/A\n/B");
}

TEST(FolderTreeRowsTest, ViewportHeight) {
    // Twenty rows give 540 both with 900 and with no value as the last argument, while 400 brings
    // them down to 220.
    EXPECT_EQ(folderTreeViewportHeight(1, true, 900), 132);
    EXPECT_EQ(folderTreeViewportHeight(10, true, 900), 384);
    EXPECT_EQ(folderTreeViewportHeight(20, true, 900), 540);
    EXPECT_EQ(folderTreeViewportHeight(20, false, 400), 220);
    EXPECT_EQ(folderTreeViewportHeight(20, false, std::nullopt), 540);
}

TEST(FolderTreeRowsTest, FormatRowsLeaveOutTmpAndSortByName) {
    FolderCount count;
    // TIF drops out for its zero count and tmp for its name, which leaves 10 + 5 = 15 for the
    // total.
    count.extensionCounts = {{"JPG", 5}, {"CR3", 10}, {"tmp", 2}, {"TIF", 0}};
    const auto formats = folderRootFormatRows(count);
    EXPECT_EQ(formats, (std::vector<std::pair<std::string, int>>{{"CR3", 10}, {"JPG", 5}}));
    EXPECT_EQ(folderRootFormatTotal(formats), 15);
    count.extensionCounts = {{"Tmp", 4}};
    EXPECT_TRUE(folderRootFormatRows(count).empty());
}

TEST(FolderTreeRowsTest, SelectCountPrefersTheSubtreesSelects) {
    auto node = sampleFolder("/S");
    node.selectCount = 2;
    EXPECT_EQ(displayedSelectCount(node), 2);
    // Once set, the matched count replaces the node's own 2; adding them would give 7.
    node.matchedSelectCount = 5;
    EXPECT_EQ(displayedSelectCount(node), 5);
}

}  // namespace
}  // namespace lumora
