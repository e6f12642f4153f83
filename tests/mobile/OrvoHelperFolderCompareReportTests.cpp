/*
 * Checks that a folder comparison keeps its content when it is turned into its wire form, and
 * which fields the encoded JSON leaves out. A helper builds filled rows, the tests convert them
 * and compare whole structures, and then encode the result to look at the JSON itself. The last
 * test does the same for empty values.
 */
#include <gtest/gtest.h>

#include "mobile/wire/OrvoHelperFolderCompareReport.h"
#include "mobile/wire/OrvoHelperFolderCompareState.h"
#include "mobile/wire/WireJson.h"

namespace lumora {
namespace {

// An empty path makes the root row, named "Capture" at depth 0 with child folders; any other path
// makes a row at depth 1 without them. The two lists of size mismatches stay empty for the tests
// to fill. Counts, sizes and lists need not agree with each other, since only their copying is
// checked.
FolderCompareRow rowWithEveryField(std::string relativePath) {
    FolderCompareRow row;
    row.folderName = relativePath.empty() ? "Capture" : relativePath;
    row.relativePath = relativePath;
    row.captureFolderPath = "/Shoot/Capture/" + relativePath;
    row.outputFolderPath = "/Shoot/Output/" + relativePath;
    row.depth = relativePath.empty() ? 0 : 1;
    row.captureFileCount = 3;
    row.outputFileCount = 2;
    row.matchedFileCount = 2;
    // Too large for 32 bits, so a narrower field anywhere on the way would change the number.
    row.captureFolderSize = 6'000'000'000;
    row.outputFolderSize = 4096;
    // In these maps the capture side differs from the output side, so mixing up the two in the
    // conversion fails the comparison.
    row.captureExtensionCounts = {{"IIQ", 3}};
    row.outputExtensionCounts = {{"JPG", 2}};
    row.captureRatingCounts = {{0, 2}, {5, 1}};
    row.outputRatingCounts = {{0, 2}};
    row.captureColorTagCounts = {{1, 1}};
    row.outputColorTagCounts = {{7, 2}};
    row.captureFiles = {{"A_0001.IIQ", "a_0001", 2'000'000'000, 5, 1}};
    row.outputFiles = {{"A_0001.jpg", "a_0001", 2048, 0, 7}, {"B.jpg", "b", 2048, 0, 0}};
    row.missingFilenames = {"A_0003.IIQ"};
    row.outputOnlyFilenames = {"B.jpg"};
    row.duplicateFilenames = {"A_0002.IIQ", "A_0002.jpg"};
    row.captureDuplicateFilenames = {"A_0002.IIQ"};
    row.outputDuplicateFilenames = {"A_0002.jpg"};
    row.captureFolderExists = true;
    row.outputFolderExists = true;
    row.hasChildFolders = relativePath.empty();
    return row;
}

TEST(OrvoHelperFolderCompareReport, CopiesEveryRowInOrderAndDropsTheFolderCounts) {
    FolderCompareReport report;
    report.sessionName = "Shoot";
    report.captureRootPath = "/Shoot/Capture";
    report.captureRootCount.fileCount = 3;
    report.captureRootCount.byteCount = 6'000'000'000;
    // The wire form of a root count has no place for this number; it is set to show that it is
    // dropped. The folder totals travel in the report's own fields.
    report.captureRootCount.folderCount = 4;
    report.captureRootCount.formatLabel = "IIQ";
    report.captureRootCount.ratingCounts = {{5, 1}};
    report.outputRootCount.folderCount = 2;
    report.captureFolderCount = 4;
    report.outputFolderCount = 2;
    report.captureSelectCount = 1;
    report.selectFilterDescription = "Any / 5";
    report.overview = {2, 2, 1, 0};
    // "Look 2" stands before "Look 1" on purpose: sorting the rows by name would show up below.
    report.rows = {rowWithEveryField(""), rowWithEveryField("Look 2"), rowWithEveryField("Look 1")};
    report.rows[1].sizeMismatchedFilenames = {"A_0001.IIQ"};
    report.rows[1].outputSizeMismatchedFilenames = {"A_0001.jpg"};

    const auto wire = OrvoHelperFolderCompareReport::from(report);
    EXPECT_EQ(wire.sessionName, "Shoot");
    EXPECT_EQ(wire.captureRootPath, "/Shoot/Capture");
    // The report was given no output root, and the field stays absent.
    EXPECT_FALSE(wire.outputRootPath);
    // In order: files, images, bytes, extensions, format label, ratings and colour tags. What the
    // report did not set stays 0 or empty.
    EXPECT_EQ(wire.captureRootCount,
              (OrvoHelperFolderCount{3, 0, 6'000'000'000, {}, "IIQ", {{5, 1}}, {}}));
    // Only the folder count was set on the output side, and once that is dropped nothing is left
    // to tell it from an empty count.
    EXPECT_EQ(wire.outputRootCount, OrvoHelperFolderCount::empty());
    EXPECT_EQ(wire.captureFolderCount, 4);
    EXPECT_EQ(wire.outputFolderCount, 2);
    EXPECT_EQ(wire.captureSelectCount, 1);
    EXPECT_EQ(wire.selectFilterDescription, "Any / 5");
    EXPECT_EQ(wire.overview, (OrvoHelperFolderCompareOverview{2, 2, 1, 0}));
    EXPECT_EQ(wire.scanHadErrors, false);
    ASSERT_EQ(wire.rows.size(), 3u);
    for (std::size_t index = 0; index < report.rows.size(); ++index) {
        // Compares with the row conversion itself, so this covers number and order of the rows;
        // the next test checks the fields.
        EXPECT_EQ(wire.rows[index], OrvoHelperFolderCompareRow::from(report.rows[index]));
    }
    EXPECT_EQ(wire.rows[2].relativePath, "Look 1");

    const auto encoded = encodeWireMessage(wire);
    ASSERT_TRUE(encoded);
    const auto json = Json::parse(*encoded);
    EXPECT_FALSE(json["captureRootCount"].contains("folderCount"));
    // A false value is written out, not left off as a default.
    EXPECT_EQ(json["scanHadErrors"], false);
}

TEST(OrvoHelperFolderCompareRow, CopiesEveryFieldAndSendsSizeMismatchesOnlyWhenThereAreSome) {
    const auto row = rowWithEveryField("Look 1");
    const auto wire = OrvoHelperFolderCompareRow::from(row);
    // Written out by hand so that a field forgotten in the conversion differs from it. The size
    // mismatch lists are not named here, so the comparison also requires them to be unset.
    OrvoHelperFolderCompareRow expected{
        .folderName = "Look 1",
        .relativePath = "Look 1",
        .captureFolderPath = "/Shoot/Capture/Look 1",
        .outputFolderPath = "/Shoot/Output/Look 1",
        .depth = 1,
        .captureFileCount = 3,
        .outputFileCount = 2,
        .matchedFileCount = 2,
        .captureFolderSize = 6'000'000'000,
        .outputFolderSize = 4096,
        .captureExtensionCounts = {{"IIQ", 3}},
        .outputExtensionCounts = {{"JPG", 2}},
        .captureRatingCounts = {{0, 2}, {5, 1}},
        .outputRatingCounts = {{0, 2}},
        .captureColorTagCounts = {{1, 1}},
        .outputColorTagCounts = {{7, 2}},
        .captureFiles = {{"A_0001.IIQ", "a_0001", 2'000'000'000, 5, 1}},
        .outputFiles = {{"A_0001.jpg", "a_0001", 2048, 0, 7}, {"B.jpg", "b", 2048, 0, 0}},
        .missingFilenames = {"A_0003.IIQ"},
        .outputOnlyFilenames = {"B.jpg"},
        .duplicateFilenames = {"A_0002.IIQ", "A_0002.jpg"},
        .captureDuplicateFilenames = {"A_0002.IIQ"},
        .outputDuplicateFilenames = {"A_0002.jpg"},
        .captureFolderExists = true,
        .outputFolderExists = true,
        .hasChildFolders = false,
    };
    EXPECT_EQ(wire, expected);
    const auto withoutMismatches = encodeWireMessage(wire);
    ASSERT_TRUE(withoutMismatches);
    EXPECT_EQ(withoutMismatches->find("SizeMismatchedFilenames"), std::string::npos);

    auto mismatched = row;
    mismatched.sizeMismatchedFilenames = {"A_0001.IIQ"};
    mismatched.outputSizeMismatchedFilenames = {"A_0001.jpg"};
    const auto wireMismatched = OrvoHelperFolderCompareRow::from(mismatched);
    // Once there are entries, both lists are carried over, each on its own side.
    EXPECT_EQ(wireMismatched.sizeMismatchedFilenames, std::vector<std::string>{"A_0001.IIQ"});
    EXPECT_EQ(wireMismatched.outputSizeMismatchedFilenames, std::vector<std::string>{"A_0001.jpg"});
}

TEST(OrvoHelperFolderCompareState, TheEmptyStateWritesOnlyTheNodeListsAndNotComparing) {
    const auto encoded = encodeWireMessage(OrvoHelperFolderCompareState::empty());
    ASSERT_TRUE(encoded);
    // Both sides are parsed first, so key order and spacing don't matter. Unset fields must be
    // missing altogether; a null in their place would fail.
    EXPECT_EQ(Json::parse(*encoded),
              Json::parse(R"({"availableNodes":[],"captureNodes":[],"outputNodes":[],)"
                          R"("isComparing":false})"));
    // An empty count, by contrast, writes all its fields, zeros and empty maps included.
    const auto count = encodeWireMessage(OrvoHelperFolderCount::empty());
    ASSERT_TRUE(count);
    EXPECT_EQ(Json::parse(*count),
              Json::parse(R"({"fileCount":0,"imageCount":0,"byteCount":0,"extensionCounts":{},)"
                          R"("formatLabel":"","ratingCounts":{},"colorTagCounts":{}})"));
}

}  // namespace
}  // namespace lumora
