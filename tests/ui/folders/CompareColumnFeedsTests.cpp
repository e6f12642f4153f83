/*
 * Checks the functions that turn folder trees and a comparison report into the contents of two
 * columns: relative paths, visible and filtered entries, folder states, file rows and expansion.
 * Trees come from sampleFolder and report rows from row(), which puts the capture side under /C
 * and the output side under /O. The path relative to its root is what ties a tree node to its
 * report row.
 */
#include <gtest/gtest.h>

#include "text/Text.h"
#include "ui/folders/CompareColumnFeeds.h"
#include "ui/folders/FolderNodeSamples.h"

namespace lumora {
namespace {

using testing::sampleFolder;

// Builds a row whose folders exist on both sides with one file each, so a test changes only the
// fields it is about. The empty path means the root: row("") gives /C and /O, row("A/B") gives
// /C/A/B and /O/A/B.
FolderCompareRow row(const std::string& relativePath) {
    FolderCompareRow compared;
    compared.relativePath = relativePath;
    compared.captureFolderPath = "/C" + (relativePath.empty() ? "" : "/" + relativePath);
    compared.outputFolderPath = "/O" + (relativePath.empty() ? "" : "/" + relativePath);
    compared.captureFolderExists = true;
    compared.outputFolderExists = true;
    compared.captureFileCount = 1;
    compared.outputFileCount = 1;
    return compared;
}

// Joins id and depth, as in "/C/A@1", so one list comparison covers order, identity and nesting
// together.
std::vector<std::string> ids(const std::vector<CompareFolderEntry>& entries) {
    std::vector<std::string> list;
    for (const auto& entry : entries) {
        list.push_back(entry.id() + "@" + std::to_string(entry.depth));
    }
    return list;
}

TEST(CompareColumnFeedsTest, RelativePaths) {
    const std::optional<std::string> root = "/Volumes/A/Capture";
    // A missing root and a path equal to the root both give the empty string, the relative path of
    // the root row. A trailing slash makes no difference.
    EXPECT_EQ(compareRelativePath("/Volumes/A/Capture", std::nullopt), "");
    EXPECT_EQ(compareRelativePath("/Volumes/A/Capture/", root), "");
    // "x/.." is resolved before the root is taken off, which leaves "Day 1/B".
    EXPECT_EQ(compareRelativePath("/Volumes/A/Capture/x/../Day 1/B", root), "Day 1/B");
    // CaptureOld starts with the same characters as Capture, so the match has to end at a path
    // separator.
    EXPECT_EQ(compareRelativePath("/Volumes/A/CaptureOld/B", root), "B")
        << "outside the root only the last component counts";
    // The root "/" is itself the separator, so just one character may go; dropping a second would
    // lose the "a".
    EXPECT_EQ(compareRelativePath("/a/b", std::optional<std::string>("/")), "a/b");
}

TEST(CompareColumnFeedsTest, VisibleEntriesWalkOnlyExpandedFoldersAndFiltersKeepDepths) {
    const std::vector<FolderNode> tree = {
        sampleFolder("/C", {sampleFolder("/C/A", {sampleFolder("/C/A/B")}), sampleFolder("/C/Z")})};
    EXPECT_EQ(ids(visibleCompareEntries(tree, {"/C", "/C/A/B"})),
              (std::vector<std::string>{"/C@0", "/C/A@1", "/C/Z@1"}))
        << "a collapsed folder hides its children whatever their own expansion";
    // With /C and /C/A both open, all four nodes are visible and B sits at depth 2.
    const auto entries = visibleCompareEntries(tree, {"/C", "/C/A"});
    EXPECT_EQ(compareFolderNodeCount(tree), 4);

    FolderCompareReport report;
    // Zero files on both sides is what the empty filter looks for.
    auto empty = row("A/B");
    empty.captureFileCount = 0;
    empty.outputFileCount = 0;
    report.rows = {row(""), row("A"), empty, row("Z")};
    const std::optional<std::string> root = "/C";
    // An empty filter set lets all four entries through.
    EXPECT_EQ(ids(filteredCompareEntries(entries, root, &report, {})).size(), 4u);
    EXPECT_EQ(ids(filteredCompareEntries(entries, root, nullptr, {FolderCompareIssueFilter::empty}))
                  .size(),
              4u)
        << "no report, no filtering";
    // Only B matches. It keeps depth 2 although neither of its ancestors is left in the list.
    EXPECT_EQ(
        ids(filteredCompareEntries(entries, root, &report, {FolderCompareIssueFilter::empty})),
        (std::vector<std::string>{"/C/A/B@2"}));
}

// A folder takes the worst state among its own row and the rows below it. B lacks its output
// folder, so "missing" outranks A's own lack of files and rises to /C, while Z keeps its duplicate
// state.
TEST(CompareColumnFeedsTest, ResultStatesCarryTheWorstStateUpToTheRoot) {
    FolderCompareReport report;
    // The trailing slash must not reach the result: the states are looked up as /C and /C/A.
    report.captureRootPath = "/C/";
    auto a = row("A");
    a.captureFileCount = 0;
    a.outputFileCount = 0;
    auto b = row("A/B");
    b.outputFolderExists = false;
    auto z = row("Z");
    z.duplicateFilenames = {"x"};
    report.rows = {row(""), a, b, z};
    const auto states = compareResultStates(&report, CompareColumnSide::left);
    using State = FolderCompareVisualState;
    EXPECT_EQ(states.at("/C"), State::missing);
    EXPECT_EQ(states.at("/C/A"), State::missing);
    EXPECT_EQ(states.at("/C/A/B"), State::missing);
    EXPECT_EQ(states.at("/C/Z"), State::duplicate);
    EXPECT_TRUE(compareResultStates(&report, CompareColumnSide::right).empty()) << "no output root";
    // A root made of blanks counts as no root, just like the unset one above.
    report.outputRootPath = "   ";
    EXPECT_TRUE(compareResultStates(&report, CompareColumnSide::right).empty());
    EXPECT_TRUE(compareResultStates(nullptr, CompareColumnSide::left).empty());
}

TEST(CompareColumnFeedsTest, FileRowsAreFilteredSortedAndCarryTheirStatus) {
    // Fixes the locale for the length of the test, so the results do not depend on the machine's
    // settings.
    text::LocaleScope locale("en_US");
    FolderCompareReport report;
    auto root = row("");
    // The last two numbers are rating and colour tag: IMG_10 has rating 3 and no tag, img_2 has
    // neither, IMG_1 has tag 2.
    root.captureFiles = {{"IMG_10.CR3", "img_10", 10, 3, 0},
                         {"img_2.CR3", "img_2", 20, 0, 0},
                         {"IMG_1.CR3", "img_1", 30, 0, 2}};
    root.missingFilenames = {"img_2.CR3"};
    report.rows = {root};
    const auto rows = compareRowsByRelativePath(&report);
    const auto folder = sampleFolder("/C");
    const auto* found = compareRowForNode(rows, folder, std::optional<std::string>("/C"));
    ASSERT_NE(found, nullptr);
    const auto files = compareFileRows(found, CompareColumnSide::left, folder, std::nullopt);
    ASSERT_EQ(files.size(), 3u);
    // Numbers in names sort by value and case is ignored, giving 1, 2, 10. A bytewise sort would
    // put IMG_10 ahead of img_2.
    EXPECT_EQ(files[0].filename, "IMG_1.CR3");
    EXPECT_EQ(files[1].filename, "img_2.CR3");
    EXPECT_EQ(files[2].filename, "IMG_10.CR3");
    // The status comes from the row's missingFilenames, which lists this file.
    EXPECT_EQ(files[1].status, CompareFileStatus::missing);
    EXPECT_EQ(files[1].id, "/C/img_2.CR3");
    EXPECT_EQ(files[1].path, "/C/img_2.CR3");
    // Tag 0 selects files without a tag: IMG_10 and img_2.
    const auto untagged =
        compareFileRows(found, CompareColumnSide::left, folder, CompareMetadataFilter::colorTag(0));
    EXPECT_EQ(untagged.size(), 2u);
    EXPECT_EQ(
        compareFileRows(found, CompareColumnSide::left, folder, CompareMetadataFilter::rating(3))
            .size(),
        1u);
    EXPECT_TRUE(compareMetadataSummary(found, CompareColumnSide::left, "").ratingCounts.empty())
        << "a side's root gets an empty summary";
    EXPECT_EQ(counterpartFolderPath(found, CompareColumnSide::left), "/O");
    EXPECT_EQ(counterpartFolderPath(found, CompareColumnSide::right), "/C");
    // A folder outside the root is reduced to its last component, "A", and the only row here is
    // the root's, so nothing is found.
    EXPECT_FALSE(
        compareRowForNode(rows, sampleFolder("/Elsewhere/A"), std::optional<std::string>("/C")));
}

TEST(CompareColumnFeedsTest, TogglesOpenFileRowsWithTheFolderAndClearARepeatedFilter) {
    const std::vector<FolderNode> capture = {sampleFolder("/C", {sampleFolder("/C/A")})};
    const std::vector<FolderNode> output = {sampleFolder("/O")};
    CompareExpansion expansion;
    expansion.reset(capture, output);
    // A reset opens just the roots, so /C/A stays closed. The expanded folders are kept per side,
    // while the set of open file rows is shared and therefore holds /O as well.
    EXPECT_EQ(expansion.captureExpandedNodeIDs, (std::set<std::string>{"/C"}));
    EXPECT_EQ(expansion.expandedFileNodeIDs, (std::set<std::string>{"/C", "/O"}));

    expansion.toggleExpanded(CompareColumnSide::left, "/C/A");
    EXPECT_TRUE(expansion.expandedFileNodeIDs.contains("/C/A"));
    expansion.toggleExpanded(CompareColumnSide::left, "/C/A");
    EXPECT_FALSE(expansion.expandedFileNodeIDs.contains("/C/A"));
    expansion.toggleExpanded(CompareColumnSide::left, "/C/A");
    EXPECT_TRUE(expansion.expandedFileNodeIDs.contains("/C/A")) << "shown again";

    // Closes the file rows while the folder itself stays expanded, so the filter set next has to
    // open them again.
    expansion.toggleFileRows("/C/A");
    expansion.toggleMetadataFilter("/C/A", CompareMetadataFilter::colorTag(0));
    EXPECT_TRUE(expansion.expandedFileNodeIDs.contains("/C/A"));
    EXPECT_EQ(expansion.activeMetadataFilter("/C/A"), CompareMetadataFilter::colorTag(0));
    // Choosing the active filter a second time removes it.
    expansion.toggleMetadataFilter("/C/A", CompareMetadataFilter::colorTag(0));
    EXPECT_FALSE(expansion.activeMetadataFilter("/C/A"));
}

}  // namespace
}  // namespace lumora
