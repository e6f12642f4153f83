/*
 * Defines the wire form of a folder comparison as four nested records: a report holds file totals
 * and a list of rows, and a row holds the files of its capture and output side. Each record has a
 * static from that copies the matching model value, a default equality, and a recordFields
 * overload that names its members for the wire. Data flows one way here, from model to wire. A new
 * member has to be added in three places: the struct, its recordFields list and its from.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "mobile/wire/OrvoHelperFolderCount.h"
#include "model/FolderCompareReport.h"
#include "model/StoredFields.h"

namespace lumora {

// File totals of a comparison.
struct OrvoHelperFolderCompareOverview {
    // Capture and output are counted separately, and the two numbers are copied as given, with no
    // check that they agree.
    std::int64_t captureCleanMatchFiles = 0;
    std::int64_t outputCleanMatchFiles = 0;
    std::int64_t captureMultiMatchFiles = 0;
    std::int64_t outputMultiMatchFiles = 0;

    // Copies the four totals; nothing is summed from the rows.
    static OrvoHelperFolderCompareOverview from(const FolderCompareOverview& overview);

    bool operator==(const OrvoHelperFolderCompareOverview&) const = default;
};

// The type_identity argument is only a tag that selects the overload by type, so the list can be
// had without creating a record.
inline auto recordFields(std::type_identity<OrvoHelperFolderCompareOverview>) {
    using Overview = OrvoHelperFolderCompareOverview;
    return std::tuple{
        requiredField("captureCleanMatchFiles", &Overview::captureCleanMatchFiles),
        requiredField("outputCleanMatchFiles", &Overview::outputCleanMatchFiles),
        requiredField("captureMultiMatchFiles", &Overview::captureMultiMatchFiles),
        requiredField("outputMultiMatchFiles", &Overview::outputMultiMatchFiles),
    };
}

// One file of a compared folder.
struct OrvoHelperFolderCompareFileItem {
    std::string filename;
    // Taken over from the model item, not derived from filename here.
    std::string normalizedStem;
    std::int64_t byteCount = 0;
    std::int64_t rating = 0;
    // A number here, unlike the bracket settings, where the colour tag is a text.
    std::int64_t colorTag = 0;

    static OrvoHelperFolderCompareFileItem from(const FolderCompareFileItem& item);

    // Two items are equal only if name, stem, size, rating and tag all agree, so a changed rating
    // alone makes them differ.
    bool operator==(const OrvoHelperFolderCompareFileItem&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperFolderCompareFileItem>) {
    using Item = OrvoHelperFolderCompareFileItem;
    return std::tuple{
        requiredField("filename", &Item::filename),
        requiredField("normalizedStem", &Item::normalizedStem),
        requiredField("byteCount", &Item::byteCount),
        requiredField("rating", &Item::rating),
        requiredField("colorTag", &Item::colorTag),
    };
}

// One compared folder. Identity: captureFolderPath.
struct OrvoHelperFolderCompareRow {
    std::string folderName;
    std::string relativePath;
    std::string captureFolderPath;
    // Absent when the model row has no path; outputFolderExists is a separate flag and is not
    // derived from it.
    std::optional<std::string> outputFolderPath;
    std::int64_t depth = 0;
    std::int64_t captureFileCount = 0;
    std::int64_t outputFileCount = 0;
    // Copied like the other counts, not worked out from the file lists below.
    std::int64_t matchedFileCount = 0;
    std::int64_t captureFolderSize = 0;
    std::int64_t outputFolderSize = 0;
    // File counts keyed by extension. std::map keeps the keys sorted, so the order does not depend
    // on how the files were found.
    std::map<std::string, std::int64_t> captureExtensionCounts;
    std::map<std::string, std::int64_t> outputExtensionCounts;
    // Keyed by the rating number: three files rated 5 appear as the entry 5 to 3. A rating without
    // an entry should be looked up with find, since operator[] would add it.
    std::map<std::int64_t, std::int64_t> captureRatingCounts;
    std::map<std::int64_t, std::int64_t> outputRatingCounts;
    // Keyed by the colour tag number, in the same way as the rating counts.
    std::map<std::int64_t, std::int64_t> captureColorTagCounts;
    std::map<std::int64_t, std::int64_t> outputColorTagCounts;
    // Owned copies of the items, so a row stays valid after the model report is gone.
    std::vector<OrvoHelperFolderCompareFileItem> captureFiles;
    std::vector<OrvoHelperFolderCompareFileItem> outputFiles;
    std::vector<std::string> missingFilenames;
    std::vector<std::string> outputOnlyFilenames;
    // Three separate lists of duplicates are carried, this one and one for each side; from copies
    // them independently and does not merge them.
    std::vector<std::string> duplicateFilenames;
    std::vector<std::string> captureDuplicateFilenames;
    std::vector<std::string> outputDuplicateFilenames;
    bool captureFolderExists = false;
    bool outputFolderExists = false;
    bool hasChildFolders = false;
    // Absent rather than empty.
    std::optional<std::vector<std::string>> sizeMismatchedFilenames;
    // Absent rather than empty.
    std::optional<std::vector<std::string>> outputSizeMismatchedFilenames;

    // Every field copied; the size-mismatch lists only when they hold a name.
    static OrvoHelperFolderCompareRow from(const FolderCompareRow& row);

    // Compares the file lists and maps in full, so its cost grows with the row's size. An absent
    // mismatch list is not equal to an empty one, which is why rows should be built through from.
    bool operator==(const OrvoHelperFolderCompareRow&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperFolderCompareRow>) {
    using Row = OrvoHelperFolderCompareRow;
    // The output path and the two size-mismatch lists are the optional members and so use field;
    // the rest use requiredField.
    return std::tuple{
        requiredField("folderName", &Row::folderName),
        requiredField("relativePath", &Row::relativePath),
        requiredField("captureFolderPath", &Row::captureFolderPath),
        field("outputFolderPath", &Row::outputFolderPath),
        requiredField("depth", &Row::depth),
        requiredField("captureFileCount", &Row::captureFileCount),
        requiredField("outputFileCount", &Row::outputFileCount),
        requiredField("matchedFileCount", &Row::matchedFileCount),
        requiredField("captureFolderSize", &Row::captureFolderSize),
        requiredField("outputFolderSize", &Row::outputFolderSize),
        requiredField("captureExtensionCounts", &Row::captureExtensionCounts),
        requiredField("outputExtensionCounts", &Row::outputExtensionCounts),
        requiredField("captureRatingCounts", &Row::captureRatingCounts),
        requiredField("outputRatingCounts", &Row::outputRatingCounts),
        requiredField("captureColorTagCounts", &Row::captureColorTagCounts),
        requiredField("outputColorTagCounts", &Row::outputColorTagCounts),
        requiredField("captureFiles", &Row::captureFiles),
        requiredField("outputFiles", &Row::outputFiles),
        requiredField("missingFilenames", &Row::missingFilenames),
        requiredField("outputOnlyFilenames", &Row::outputOnlyFilenames),
        requiredField("duplicateFilenames", &Row::duplicateFilenames),
        requiredField("captureDuplicateFilenames", &Row::captureDuplicateFilenames),
        requiredField("outputDuplicateFilenames", &Row::outputDuplicateFilenames),
        requiredField("captureFolderExists", &Row::captureFolderExists),
        requiredField("outputFolderExists", &Row::outputFolderExists),
        requiredField("hasChildFolders", &Row::hasChildFolders),
        field("sizeMismatchedFilenames", &Row::sizeMismatchedFilenames),
        field("outputSizeMismatchedFilenames", &Row::outputSizeMismatchedFilenames),
    };
}

// The result of one comparison of a capture root with an output root.
struct OrvoHelperFolderCompareReport {
    std::string sessionName;
    // Either root may be absent independently of the other.
    std::optional<std::string> captureRootPath;
    std::optional<std::string> outputRootPath;
    // Built by its own from, out of the model's root count, and separate from captureFolderCount,
    // which is a plain number.
    OrvoHelperFolderCount captureRootCount;
    OrvoHelperFolderCount outputRootCount;
    std::int64_t captureFolderCount = 0;
    std::int64_t outputFolderCount = 0;
    std::int64_t captureSelectCount = 0;
    std::int64_t outputSelectCount = 0;
    std::string selectFilterDescription;
    OrvoHelperFolderCompareOverview overview;
    // In the model's order, with depth and relativePath telling where a row stands; the list
    // itself is flat, not a tree.
    std::vector<OrvoHelperFolderCompareRow> rows;
    // The computer always writes it.
    std::optional<bool> scanHadErrors;

    // Every field and every row copied in order, nothing recomputed.
    static OrvoHelperFolderCompareReport from(const FolderCompareReport& report);

    // Row order counts: the same rows in another order make two reports unequal.
    bool operator==(const OrvoHelperFolderCompareReport&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperFolderCompareReport>) {
    using Report = OrvoHelperFolderCompareReport;
    // The nested counts, overview and rows are listed like plain values; their own recordFields
    // overloads describe what is inside them.
    return std::tuple{
        requiredField("sessionName", &Report::sessionName),
        field("captureRootPath", &Report::captureRootPath),
        field("outputRootPath", &Report::outputRootPath),
        requiredField("captureRootCount", &Report::captureRootCount),
        requiredField("outputRootCount", &Report::outputRootCount),
        requiredField("captureFolderCount", &Report::captureFolderCount),
        requiredField("outputFolderCount", &Report::outputFolderCount),
        requiredField("captureSelectCount", &Report::captureSelectCount),
        requiredField("outputSelectCount", &Report::outputSelectCount),
        requiredField("selectFilterDescription", &Report::selectFilterDescription),
        requiredField("overview", &Report::overview),
        requiredField("rows", &Report::rows),
        field("scanHadErrors", &Report::scanHadErrors),
    };
}

}  // namespace lumora
