/*
 * Derives totals, an overall verdict and equality from the rows of a finished folder comparison.
 * Nothing is cached: each total and check walks the rows again, so the answers follow changes to
 * them. visualState() first decides whether the comparison is complete enough to judge and only
 * then asks hasIssues(), and folderCompareVerdictName() turns that state into text. The equality
 * operators pass matching tuples of fields to one shared helper.
 */
#include "model/FolderCompareReport.h"

#include <algorithm>
#include <tuple>

#include "model/detail/EquivalentValues.h"

namespace lumora {
namespace {

// The pointer to member selects which name list is counted, so one loop serves the five totals.
// Rows listing 2, 0 and 3 names give 5; no rows give 0. A name listed in two rows counts twice.
int sumOver(const std::vector<FolderCompareRow>& rows,
            std::vector<std::string> FolderCompareRow::*names) {
    int total = 0;
    for (const auto& row : rows) {
        total += int((row.*names).size());
    }
    return total;
}

}  // namespace

bool FolderCompareFileItem::operator==(const FolderCompareFileItem& other) const {
    // The two ties must list the same fields in the same order. A new field takes part in equality
    // only once it is added to both.
    return detail::equivalentFields(std::tie(filename, normalizedStem, byteCount, rating, colorTag),
                                    std::tie(other.filename, other.normalizedStem, other.byteCount,
                                             other.rating, other.colorTag));
}

bool FolderCompareRow::operator==(const FolderCompareRow& other) const {
    // The fields are split over two calls, and both must report equality. The file and name lists
    // sit in the second call, so they are compared only when the counts, sizes and tallies already
    // agree.
    return detail::equivalentFields(
               std::tie(folderName, relativePath, captureFolderPath, outputFolderPath, depth,
                        captureFileCount, outputFileCount, matchedFileCount, captureFolderSize,
                        outputFolderSize, captureExtensionCounts, outputExtensionCounts,
                        captureRatingCounts, outputRatingCounts, captureColorTagCounts,
                        outputColorTagCounts),
               std::tie(other.folderName, other.relativePath, other.captureFolderPath,
                        other.outputFolderPath, other.depth, other.captureFileCount,
                        other.outputFileCount, other.matchedFileCount, other.captureFolderSize,
                        other.outputFolderSize, other.captureExtensionCounts,
                        other.outputExtensionCounts, other.captureRatingCounts,
                        other.outputRatingCounts, other.captureColorTagCounts,
                        other.outputColorTagCounts)) &&
           detail::equivalentFields(
               std::tie(captureFiles, outputFiles, missingFilenames, outputOnlyFilenames,
                        sizeMismatchedFilenames, outputSizeMismatchedFilenames, duplicateFilenames,
                        captureDuplicateFilenames, outputDuplicateFilenames, captureFolderExists,
                        outputFolderExists, hasChildFolders),
               std::tie(other.captureFiles, other.outputFiles, other.missingFilenames,
                        other.outputOnlyFilenames, other.sizeMismatchedFilenames,
                        other.outputSizeMismatchedFilenames, other.duplicateFilenames,
                        other.captureDuplicateFilenames, other.outputDuplicateFilenames,
                        other.captureFolderExists, other.outputFolderExists,
                        other.hasChildFolders));
}

int FolderCompareReport::missingFileCount() const {
    return sumOver(rows, &FolderCompareRow::missingFilenames);
}

int FolderCompareReport::outputOnlyFileCount() const {
    return sumOver(rows, &FolderCompareRow::outputOnlyFilenames);
}

int FolderCompareReport::sizeMismatchCount() const {
    // Counting one side keeps a mismatched pair from being counted twice.
    return sumOver(rows, &FolderCompareRow::sizeMismatchedFilenames);
}

int FolderCompareReport::captureDuplicateCount() const {
    return sumOver(rows, &FolderCompareRow::captureDuplicateFilenames);
}

int FolderCompareReport::outputDuplicateCount() const {
    return sumOver(rows, &FolderCompareRow::outputDuplicateFilenames);
}

int FolderCompareReport::emptyFolderCount() const {
    // A folder that exists on one side only is not counted here, even without files; hasIssues()
    // reports it instead.
    return int(std::ranges::count_if(rows, [](const FolderCompareRow& row) {
        return row.captureFolderExists && row.outputFolderExists && row.captureFileCount == 0 &&
               row.outputFileCount == 0 && !row.hasChildFolders;
    }));
}

// Stops at the first row with an issue. Without rows the result is false, which alone does not
// mean a match; visualState() covers that case by requiring a root row.
bool FolderCompareReport::hasIssues() const {
    return std::ranges::any_of(rows, [](const FolderCompareRow& row) {
        // A missing side is an issue by itself, whatever the row's counts and lists say.
        if (!row.captureFolderExists || !row.outputFolderExists) {
            return true;
        }
        // Names listed for a folder with nothing in it are left-overs, not issues.
        const bool hasContent =
            row.captureFileCount > 0 || row.outputFileCount > 0 || row.hasChildFolders;
        // The output-side size list is not tested because each mismatched pair also has its
        // capture file in sizeMismatchedFilenames. duplicateFilenames covers the names of both
        // sides.
        const bool listsNames = !row.missingFilenames.empty() || !row.outputOnlyFilenames.empty() ||
                                !row.sizeMismatchedFilenames.empty() ||
                                !row.duplicateFilenames.empty();
        return hasContent && listsNames;
    });
}

FieldVisualState FolderCompareReport::visualState() const {
    // Checked first because a folder that could not be listed can make files look missing; neither
    // a pass nor a fail could be relied on.
    if (scanHadErrors) {
        return FieldVisualState::unknown;
    }
    const auto root = std::ranges::find_if(
        rows, [](const FolderCompareRow& row) { return row.relativePath.empty(); });
    // The end test must stay in front, since root may only be dereferenced when a row was found.
    // An empty report therefore gives unknown, not pass.
    if (root == rows.end() || !root->captureFolderExists || !root->outputFolderExists) {
        return FieldVisualState::unknown;
    }
    return hasIssues() ? FieldVisualState::fail : FieldVisualState::pass;
}

bool FolderCompareReport::operator==(const FolderCompareReport& other) const {
    return detail::equivalentFields(
        std::tie(sessionName, captureRootPath, outputRootPath, captureRootCount, outputRootCount,
                 captureFolderCount, outputFolderCount, captureSelectCount, outputSelectCount,
                 selectFilterDescription, overview, scanHadErrors, rows),
        std::tie(other.sessionName, other.captureRootPath, other.outputRootPath,
                 other.captureRootCount, other.outputRootCount, other.captureFolderCount,
                 other.outputFolderCount, other.captureSelectCount, other.outputSelectCount,
                 other.selectFilterDescription, other.overview, other.scanHadErrors, other.rows));
}

std::string_view folderCompareVerdictName(FieldVisualState state) {
    switch (state) {
        case FieldVisualState::pass:
            return "Perfect Match";
        case FieldVisualState::fail:
            return "Issues Detected";
        case FieldVisualState::unknown:
            // Leaves the switch for the shared return below, which also serves a value outside the
            // enumerators.
            break;
    }
    return "Comparison Incomplete";
}

}  // namespace lumora
