/*
 * Checks how a folder comparison report turns its rows into a verdict, totals and an equality
 * test. Rows start from a helper that builds a folder whose two sides agree, and a test then
 * spoils one aspect of such a row, so a changed result can be traced to that edit. Reports are
 * built by value from lists of rows, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "model/FolderCompareReport.h"

namespace lumora {
namespace {

// An empty relative path makes the root row, which the verdict depends on; other paths make
// subfolder rows. Passing zero files gives a folder that exists on both sides but holds nothing.
FolderCompareRow cleanRow(std::string relativePath, int files = 2) {
    FolderCompareRow row;
    row.relativePath = std::move(relativePath);
    // Reads the row's field rather than the parameter, which has been moved from by now.
    row.folderName = row.relativePath.empty() ? "Shoot" : row.relativePath;
    row.captureFolderExists = true;
    row.outputFolderExists = true;
    row.captureFileCount = files;
    row.outputFileCount = files;
    row.matchedFileCount = files;
    return row;
}

FolderCompareReport reportOf(std::vector<FolderCompareRow> rows) {
    FolderCompareReport report;
    report.sessionName = "Shoot";
    report.rows = std::move(rows);
    return report;
}

TEST(FolderCompareReport, CleanTreesPass) {
    const auto report = reportOf({cleanRow(""), cleanRow("Day 1")});
    EXPECT_FALSE(report.hasIssues());
    EXPECT_EQ(report.visualState(), FieldVisualState::pass);
    EXPECT_EQ(folderCompareVerdictName(report.visualState()), "Perfect Match");
}

// Four things leave the verdict open: scan errors even with clean rows, no rows, rows without a
// root, and a root whose output folder is absent.
TEST(FolderCompareReport, VerdictIsUnknownWithoutACompleteRootRow) {
    auto scanFailed = reportOf({cleanRow("")});
    scanFailed.scanHadErrors = true;
    EXPECT_EQ(scanFailed.visualState(), FieldVisualState::unknown);

    EXPECT_EQ(reportOf({}).visualState(), FieldVisualState::unknown);
    EXPECT_EQ(reportOf({cleanRow("Day 1")}).visualState(), FieldVisualState::unknown);

    auto rootWithoutOutput = cleanRow("");
    rootWithoutOutput.outputFolderExists = false;
    EXPECT_EQ(reportOf({rootWithoutOutput}).visualState(), FieldVisualState::unknown);
    EXPECT_EQ(folderCompareVerdictName(FieldVisualState::unknown), "Comparison Incomplete");
}

TEST(FolderCompareReport, IssuesNeedAMissingSideOrListedNamesInAFolderWithContent) {
    // The same absent output folder that makes a root row inconclusive is a definite failure on a
    // subfolder.
    auto subfolderWithoutOutput = cleanRow("Day 1");
    subfolderWithoutOutput.outputFolderExists = false;
    EXPECT_EQ(reportOf({cleanRow(""), subfolderWithoutOutput}).visualState(),
              FieldVisualState::fail);
    EXPECT_EQ(folderCompareVerdictName(FieldVisualState::fail), "Issues Detected");

    // With no files and no child folders a listed name does not count as an issue. Setting the
    // child folder flag on the same row is enough to make it count.
    auto missingInEmptyFolder = cleanRow("", 0);
    missingInEmptyFolder.missingFilenames = {"a.IIQ"};
    EXPECT_FALSE(reportOf({missingInEmptyFolder}).hasIssues());
    missingInEmptyFolder.hasChildFolders = true;
    EXPECT_TRUE(reportOf({missingInEmptyFolder}).hasIssues());

    // Pointers to members let each list be filled alone on a fresh row, which proves that one
    // entry in one list is sufficient.
    for (auto names :
         {&FolderCompareRow::missingFilenames, &FolderCompareRow::outputOnlyFilenames,
          &FolderCompareRow::sizeMismatchedFilenames, &FolderCompareRow::duplicateFilenames}) {
        auto row = cleanRow("");
        row.*names = {"x.JPG"};
        EXPECT_TRUE(reportOf({row}).hasIssues());
    }

    // Duplicates recorded for one side are counted but do not fail the report, unlike the shared
    // duplicate list in the loop above.
    auto sideDuplicatesOnly = cleanRow("");
    sideDuplicatesOnly.captureDuplicateFilenames = {"a.IIQ", "a.iiq"};
    const auto report = reportOf({sideDuplicatesOnly});
    EXPECT_FALSE(report.hasIssues());
    EXPECT_EQ(report.captureDuplicateCount(), 2);
}

TEST(FolderCompareReport, TotalsSumEveryRow) {
    auto root = cleanRow("");
    root.missingFilenames = {"a", "b"};
    root.outputOnlyFilenames = {"c"};
    root.sizeMismatchedFilenames = {"d"};
    root.outputSizeMismatchedFilenames = {"d"};
    root.outputDuplicateFilenames = {"e", "e"};
    auto day = cleanRow("Day 1");
    day.missingFilenames = {"f"};
    day.captureDuplicateFilenames = {"g"};
    auto empty = cleanRow("Empty", 0);
    auto emptyWithChild = cleanRow("Parent", 0);
    emptyWithChild.hasChildFolders = true;
    auto outputOnlyFolder = cleanRow("Extra", 0);
    outputOnlyFolder.captureFolderExists = false;

    // Missing files add up as 2 + 1 = 3. The name listed as mismatched on the output side does not
    // raise the mismatch total, and "e" listed twice counts as 2. Of the three rows without files,
    // "Empty" alone counts as an empty folder: "Parent" has children and "Extra" has no capture
    // side.
    const auto report = reportOf({root, day, empty, emptyWithChild, outputOnlyFolder});
    EXPECT_EQ(report.missingFileCount(), 3);
    EXPECT_EQ(report.outputOnlyFileCount(), 1);
    EXPECT_EQ(report.sizeMismatchCount(), 1);
    EXPECT_EQ(report.captureDuplicateCount(), 1);
    EXPECT_EQ(report.outputDuplicateCount(), 2);
    EXPECT_EQ(report.emptyFolderCount(), 1);
    EXPECT_EQ(reportOf({}).missingFileCount(), 0);
}

TEST(FolderCompareReport, RowsCompareTextsAsCanonicallyEquivalent) {
    auto composed = cleanRow("Caf\u00e9");
    composed.captureFiles = {{.filename = "\u00e9.IIQ", .normalizedStem = "\u00e9"}};
    auto decomposed = cleanRow("Cafe\u0301");
    // The folder name is copied so that the two rows differ in the spelling of the path, file name
    // and stem alone.
    decomposed.folderName = composed.folderName;
    decomposed.captureFiles = {{.filename = "e\u0301.IIQ", .normalizedStem = "e\u0301"}};
    EXPECT_EQ(reportOf({composed}), reportOf({decomposed}));
    // A differing byte count shows that file details take part in equality, not just their texts.
    decomposed.captureFiles[0].byteCount = 1;
    EXPECT_NE(reportOf({composed}), reportOf({decomposed}));
}

}  // namespace
}  // namespace lumora
