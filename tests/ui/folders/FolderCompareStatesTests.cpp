/*
 * Pins down how one compare row is reduced to a visual state, which issue filters it answers to,
 * and how a single file name gets its status. A row has one state, the first that applies in a
 * fixed precedence, but it can match several filters at once. The tests therefore build rows with
 * overlapping problems and check both answers side by side. The last test ties filters, states,
 * labels and raw values together.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/folders/FolderCompareStates.h"

namespace lumora {
namespace {

using State = FolderCompareVisualState;
using Filter = FolderCompareIssueFilter;

// Gives a row whose two folders exist and hold nothing, so a case states only what sets it apart.
// Left unchanged, such a row counts as empty.
FolderCompareRow bothExist() {
    FolderCompareRow row;
    row.captureFolderExists = true;
    row.outputFolderExists = true;
    return row;
}

TEST(FolderCompareStatesTest, RowStatesAndTheFiltersEachRowMatches) {
    struct Case {
        const char* name;
        FolderCompareRow row;
        State state;
        std::set<Filter> filters;
    };
    auto missingWithNames = bothExist();
    // An absent output folder outranks the file names listed as missing: the state is missing, not
    // mismatched, yet the mismatch filter still matches because of the names.
    missingWithNames.outputFolderExists = false;
    missingWithNames.missingFilenames = {"a.CR3"};
    auto missingAndDuplicate = bothExist();
    // With two problems in one row the missing file decides the state, while the duplicates filter
    // finds the row all the same.
    missingAndDuplicate.captureFileCount = 2;
    missingAndDuplicate.missingFilenames = {"a.CR3"};
    missingAndDuplicate.duplicateFilenames = {"b.CR3"};
    auto duplicate = bothExist();
    duplicate.captureFileCount = 2;
    duplicate.duplicateFilenames = {"b.CR3"};
    auto withFiles = bothExist();
    withFiles.outputFileCount = 1;
    auto withChild = bothExist();
    // A subfolder alone is enough to keep a folder without files from counting as empty.
    withChild.hasChildFolders = true;
    const std::vector<Case> cases = {
        {"output missing with names",
         missingWithNames,
         State::missing,
         {Filter::missing, Filter::mismatch}},
        {"missing file and duplicate",
         missingAndDuplicate,
         State::mismatched,
         {Filter::mismatch, Filter::duplicates}},
        {"duplicate only", duplicate, State::duplicate, {Filter::duplicates}},
        {"files on one side", withFiles, State::matched, {Filter::matched}},
        {"no files, no subfolders", bothExist(), State::empty, {Filter::empty}},
        {"no files, a subfolder", withChild, State::matched, {Filter::matched}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareRowVisualState(c.row), c.state) << c.name;
        std::set<Filter> matched;
        // Asking all the filters, and not just the expected ones, also catches a filter that
        // matches too much.
        for (const auto filter : allFolderCompareIssueFilters()) {
            if (issueFilterMatches(filter, c.row)) {
                matched.insert(filter);
            }
        }
        EXPECT_EQ(matched, c.filters) << c.name;
    }
    FolderCompareReport report;
    report.rows = {missingWithNames, missingAndDuplicate, duplicate};
    // Rows are counted once per filter, not once overall: missingAndDuplicate is in both totals,
    // with missingWithNames in the first and duplicate in the second.
    EXPECT_EQ(issueRowCount(report, Filter::mismatch), 2);
    EXPECT_EQ(issueRowCount(report, Filter::duplicates), 2);
    EXPECT_EQ(issueRowCount(report, Filter::empty), 0);
}

TEST(FolderCompareStatesTest, FileStatusFollowsTheSidesOwnListsInPrecedence) {
    auto row = bothExist();
    // a.CR3 stands in two capture lists on purpose: duplicate wins over missing.
    row.captureDuplicateFilenames = {"a.CR3"};
    row.missingFilenames = {"a.CR3", "b.CR3"};
    row.sizeMismatchedFilenames = {"c.CR3"};
    row.outputOnlyFilenames = {"x.JPG"};
    row.outputSizeMismatchedFilenames = {"c.CR3"};
    using Status = CompareFileStatus;
    const auto left = CompareColumnSide::left;
    const auto right = CompareColumnSide::right;
    EXPECT_EQ(compareFileStatus(row, left, "a.CR3"), Status::duplicate);
    EXPECT_EQ(compareFileStatus(row, left, "b.CR3"), Status::missing);
    EXPECT_EQ(compareFileStatus(row, left, "c.CR3"), Status::sizeMismatch);
    EXPECT_EQ(compareFileStatus(row, left, "x.JPG"), Status::matched)
        << "the capture side reads only its own lists";
    EXPECT_EQ(compareFileStatus(row, right, "x.JPG"), Status::extra);
    // b.CR3 is missing from the output, but that is recorded in the capture side's list, so the
    // right column reports it as matched.
    EXPECT_EQ(compareFileStatus(row, right, "b.CR3"), Status::matched);
    EXPECT_EQ(compareFileStatusLook(Status::extra).label, "extra");
    EXPECT_EQ(compareFileStatusLook(Status::sizeMismatch).symbol, "exclamationmark.circle.fill");
    EXPECT_EQ(compareFileStatusLook(Status::matched).label, "");
}

TEST(FolderCompareStatesTest, IssueFiltersRoundTripTheirRawValuesAndShareTheStatesLook) {
    for (const auto filter : allFolderCompareIssueFilters()) {
        // A filter whose raw value is not read back, or is shared with another filter, fails here.
        EXPECT_EQ(issueFilterFromRawValue(issueFilterRawValue(filter)), filter);
    }
    // An unknown string yields no filter instead of falling back to a default one.
    EXPECT_FALSE(issueFilterFromRawValue("Missing"));
    EXPECT_EQ(issueFilterState(Filter::duplicates), State::duplicate);
    EXPECT_EQ(issueFilterState(Filter::mismatch), State::mismatched);
    EXPECT_EQ(issueFilterLabel(Filter::duplicates), "Duplicates");
    EXPECT_EQ(visualStateLabel(State::mismatched), "Mismatch");
    EXPECT_EQ(visualStateLabel(State::duplicate), "Duplicates");
    EXPECT_EQ(visualStateLook(State::empty).symbol, "exclamationmark.triangle.fill");
    EXPECT_DOUBLE_EQ(visualStateLook(State::empty).colour.opacity, 0.88);
}

}  // namespace
}  // namespace lumora
