/*
 * Checks the text that a comparison report is turned into: the verdict title, the issue and totals
 * rows with one value per side, and the ordered items for tags, ratings and file types. Reports
 * are put together by hand from rootRow(), and each test changes the fields it is about. Values
 * are compared as finished text, so the tests that expect grouped numbers or sizes fix the locale
 * first.
 */
#include <gtest/gtest.h>

#include "text/Text.h"
#include "ui/folders/CompareReportTables.h"

namespace lumora {
namespace {

// The path stays empty, which marks the row as the root, and no list of differing names is filled.
// The counts of 3 and 1 are unequal, yet the verdict for this row alone is "Perfect Match":
// unequal counts by themselves are not an issue.
FolderCompareRow rootRow() {
    FolderCompareRow row;
    row.captureFolderExists = true;
    row.outputFolderExists = true;
    row.captureFileCount = 3;
    row.outputFileCount = 1;
    return row;
}

std::vector<std::string> titles(const std::vector<CompareTableRow>& rows) {
    std::vector<std::string> list;
    for (const auto& row : rows) {
        list.push_back(row.title);
    }
    return list;
}

TEST(CompareReportTablesTest, VerdictTitlesAndRootNames) {
    // The name goes into the failure message, since several cases expect the same title.
    struct Case {
        const char* name;
        FolderCompareReport report;
        const char* title;
    };
    FolderCompareReport matching;
    matching.rows = {rootRow()};
    // The variants are copies of the matching report that depart from it in one respect, so a
    // different title can be traced to that change.
    auto scanErrors = matching;
    scanErrors.scanHadErrors = true;
    FolderCompareReport noRoot;
    noRoot.rows = {rootRow()};
    // Giving the only row a path leaves the report without a root row.
    noRoot.rows[0].relativePath = "A";
    auto rootLacksOutput = matching;
    // A folder lacking at the root makes the comparison incomplete; the same lack one level down,
    // in deeperLacks, is an ordinary issue.
    rootLacksOutput.rows[0].outputFolderExists = false;
    auto deeperLacks = matching;
    deeperLacks.rows.push_back(rootRow());
    deeperLacks.rows[1].relativePath = "A";
    deeperLacks.rows[1].captureFolderExists = false;
    auto onlyEmpty = matching;
    onlyEmpty.rows.push_back(rootRow());
    onlyEmpty.rows[1].relativePath = "Empty";
    onlyEmpty.rows[1].captureFileCount = 0;
    onlyEmpty.rows[1].outputFileCount = 0;
    auto duplicate = matching;
    duplicate.rows[0].duplicateFilenames = {"a.CR3"};
    const std::vector<Case> cases = {
        {"matching", matching, "Perfect Match"},
        {"scan errors", scanErrors, "Comparison Incomplete"},
        {"no root row", noRoot, "Comparison Incomplete"},
        {"root lacks output", rootLacksOutput, "Comparison Incomplete"},
        {"deeper row lacks a folder", deeperLacks, "Issues Detected"},
        {"only an empty folder", onlyEmpty, "Perfect Match"},
        {"one duplicate", duplicate, "Issues Detected"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareVerdictLook(c.report.visualState()).title, c.title) << c.name;
    }
    // The last issue row is "Empty Folders". It counts the one empty folder although the verdict
    // stays "Perfect Match".
    EXPECT_EQ(compareIssueRows(onlyEmpty).back().captureValue, "1");
    // An absent root and an empty one read alike; otherwise the last path component is the name.
    EXPECT_EQ(compareRootDisplayName(std::nullopt), "No folder");
    EXPECT_EQ(compareRootDisplayName(""), "No folder");
    EXPECT_EQ(compareRootDisplayName("/Volumes/Shoot/Output"), "Output");
}

TEST(CompareReportTablesTest, IssueAndTotalsRows) {
    text::LocaleScope locale("en_US");
    FolderCompareReport report;
    auto row = rootRow();
    row.missingFilenames = {"a", "b"};
    row.outputOnlyFilenames = {"c"};
    report.rows = {row};
    // "Matching Names" adds these up per side: 10 + 4 gives 14 for the capture and 11 + 0 gives 11
    // for the output.
    report.overview = {10, 11, 4, 0};
    report.captureRootCount.fileCount = 12345;
    report.captureRootCount.byteCount = 999;
    report.outputRootCount.byteCount = 2'000'000'000;
    auto issues = compareIssueRows(report);
    EXPECT_EQ(titles(issues), (std::vector<std::string>{"Matching Names", "Missing Files",
                                                        "Duplicates", "Empty Folders"}));
    EXPECT_EQ(issues[0].captureValue, "14");
    EXPECT_EQ(issues[0].outputValue, "11");
    // The capture value counts missingFilenames (a and b), the output value counts
    // outputOnlyFilenames (c).
    EXPECT_EQ(issues[1].captureValue, "2");
    EXPECT_EQ(issues[1].outputValue, "1");
    EXPECT_EQ(issues[3].captureValue, "0");

    // The row for size differences appears only when there are some. It goes in at index 2, so
    // "Duplicates" and "Empty Folders" move down by one, and both sides show the same 3 files.
    report.rows[0].sizeMismatchedFilenames = {"x", "y", "z"};
    issues = compareIssueRows(report);
    ASSERT_EQ(issues.size(), 5u);
    EXPECT_EQ(issues[2].title, "Size Differences");
    EXPECT_EQ(issues[2].captureValue, "3");
    EXPECT_EQ(issues[2].outputValue, "3");

    const auto totals = compareTotalsRows(report);
    EXPECT_EQ(titles(totals),
              (std::vector<std::string>{"Total files", "Total selects", "Total Size"}));
    EXPECT_EQ(totals[0].captureValue, "12,345");
    // Sizes step up in thousands: 999 stays in bytes, while 2'000'000'000 reads as "2.00 GB".
    EXPECT_EQ(totals[2].captureValue, "999 B");
    EXPECT_EQ(totals[2].outputValue, "2.00 GB");
}

TEST(CompareReportTablesTest, CardItems) {
    text::LocaleScope locale("en_US");
    // Tags 9 and -1 are out of range and tag 5 has no files, so just tags 0 and 2 remain.
    const auto tags = compareColorTagItems({{0, 4}, {2, 3}, {9, 1}, {-1, 2}, {5, 0}});
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].name, "No color");
    EXPECT_EQ(tags[0].count, 4);
    EXPECT_EQ(tags[1].name, "Orange");

    // Unrated files come first, then the ratings from high to low. Rating 6 is out of range and is
    // dropped.
    const auto ratings = compareRatingItems({{1, 2}, {0, 5}, {5, 1}, {3, 4}, {6, 1}});
    EXPECT_EQ(ratings, (std::vector<CompareRatingItem>{{0, 5}, {5, 1}, {3, 4}, {1, 2}}));

    // CR3 and JPG count as images, while XMP and COS go to the other list, larger counts first.
    // The entries "cosessiondb" and "backup" end up in neither result.
    const std::map<std::string, int> extensions = {{"CR3", 40}, {"JPG", 40},        {"XMP", 40},
                                                   {"COS", 3},  {"cosessiondb", 1}, {"backup", 2}};
    EXPECT_EQ(compareFileTypeItems(imageExtensionCounts(extensions)),
              (std::vector<CompareFileTypeItem>{{".CR3", 40}, {".JPG", 40}}));
    EXPECT_EQ(compareFileTypeItems(otherExtensionCounts(extensions)),
              (std::vector<CompareFileTypeItem>{{".XMP", 40}, {".COS", 3}}));
    // Equal counts fall back to alphabetical order.
    EXPECT_EQ(compareFileTypeItems({{"TIF", 2}, {"ARW", 2}}),
              (std::vector<CompareFileTypeItem>{{".ARW", 2}, {".TIF", 2}}));
    EXPECT_TRUE(compareColorTagItems({}).empty());
}

}  // namespace
}  // namespace lumora
