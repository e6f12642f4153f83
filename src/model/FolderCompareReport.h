#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/FieldVisualState.h"
#include "model/FolderCount.h"

namespace lumora {

// File matching totals over every row of a comparison.
struct FolderCompareOverview {
    // Files paired one to one with a file of the other side.
    int captureCleanMatchFiles = 0;
    int outputCleanMatchFiles = 0;
    // Files paired where the same stem occurs more than once on a side.
    int captureMultiMatchFiles = 0;
    int outputMultiMatchFiles = 0;

    bool operator==(const FolderCompareOverview&) const = default;
};

// One compared file.
struct FolderCompareFileItem {
    std::string filename;
    // The stem by which files of the two sides are paired.
    std::string normalizedStem;
    std::int64_t byteCount = 0;
    int rating = 0;
    int colorTag = 0;

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const FolderCompareFileItem& other) const;
};

// One folder present in either compared tree; its identity in lists is captureFolderPath.
struct FolderCompareRow {
    std::string folderName;
    // Relative to both roots; empty for the roots' own row.
    std::string relativePath;
    std::string captureFolderPath;
    std::optional<std::string> outputFolderPath;
    int depth = 0;
    int captureFileCount = 0;
    int outputFileCount = 0;
    int matchedFileCount = 0;
    std::int64_t captureFolderSize = 0;
    std::int64_t outputFolderSize = 0;
    std::map<std::string, int> captureExtensionCounts;
    std::map<std::string, int> outputExtensionCounts;
    std::map<int, int> captureRatingCounts;
    std::map<int, int> outputRatingCounts;
    std::map<int, int> captureColorTagCounts;
    std::map<int, int> outputColorTagCounts;
    std::vector<FolderCompareFileItem> captureFiles;
    std::vector<FolderCompareFileItem> outputFiles;
    // Capture files without a counterpart in the output, and the reverse.
    std::vector<std::string> missingFilenames;
    std::vector<std::string> outputOnlyFilenames;
    // Both files of each pair whose sizes differ.
    std::vector<std::string> sizeMismatchedFilenames;
    std::vector<std::string> outputSizeMismatchedFilenames;
    // The names of both sides that occur more than once, and each side's own.
    std::vector<std::string> duplicateFilenames;
    std::vector<std::string> captureDuplicateFilenames;
    std::vector<std::string> outputDuplicateFilenames;
    bool captureFolderExists = false;
    bool outputFolderExists = false;
    bool hasChildFolders = false;

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const FolderCompareRow& other) const;
};

// The result of comparing a capture folder tree with an output folder tree.
struct FolderCompareReport {
    std::string sessionName;
    std::optional<std::string> captureRootPath;
    std::optional<std::string> outputRootPath;
    FolderCount captureRootCount;
    FolderCount outputRootCount;
    int captureFolderCount = 0;
    int outputFolderCount = 0;
    int captureSelectCount = 0;
    int outputSelectCount = 0;
    // The description of the select filter in force.
    std::string selectFilterDescription;
    FolderCompareOverview overview;
    // Listing some folder failed during the comparison.
    bool scanHadErrors = false;
    std::vector<FolderCompareRow> rows;

    // Totals over all rows.
    int missingFileCount() const;
    int outputOnlyFileCount() const;
    // Capture-side names only.
    int sizeMismatchCount() const;
    int captureDuplicateCount() const;
    int outputDuplicateCount() const;
    // Rows present on both sides with no file on either side and no subfolder.
    int emptyFolderCount() const;

    // Some row lacks a side, or has content and lists a missing, output-only, size-mismatched
    // or duplicate name.
    bool hasIssues() const;
    // `unknown` after a failed scan or without both roots; else `fail` with issues, `pass`
    // without.
    FieldVisualState visualState() const;

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const FolderCompareReport& other) const;
};

// How the views and the status line name a verdict: "Perfect Match", "Issues Detected",
// "Comparison Incomplete".
std::string_view folderCompareVerdictName(FieldVisualState state);

}  // namespace lumora
