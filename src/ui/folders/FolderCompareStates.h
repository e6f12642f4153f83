#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/FolderCompareReport.h"
#include "ui/ThemePalette.h"

// The compare views' vocabulary: the state of a compared folder, the five issue filters and the
// status of a compared file, each with the colour, symbol and text that stand for it.
namespace lumora {

enum class FolderCompareVisualState { matched, mismatched, missing, empty, duplicate };

enum class FolderCompareIssueFilter { matched, mismatch, missing, empty, duplicates };

// Which column of the compare: the left one compares the capture side, the right one the output.
enum class CompareColumnSide { left, right };

// The five filters in case order.
std::span<const FolderCompareIssueFilter> allFolderCompareIssueFilters();
// "matched", "mismatch", "missing", "empty", "duplicates".
std::string_view issueFilterRawValue(FolderCompareIssueFilter filter);
std::optional<FolderCompareIssueFilter> issueFilterFromRawValue(std::string_view raw);
// "Matched", "Mismatch", "Missing", "Empty", "Duplicates".
std::string_view issueFilterLabel(FolderCompareIssueFilter filter);
// The state whose colour and symbol the filter is drawn with.
FolderCompareVisualState issueFilterState(FolderCompareIssueFilter filter);
// The state in words: the label of the filter that shares its case ("Mismatch" for
// `mismatched`), where the screen shows only its symbol.
std::string_view visualStateLabel(FolderCompareVisualState state);

FolderCompareVisualState compareRowVisualState(const FolderCompareRow& row);
// missing 4, mismatched 3, duplicate 2, empty 1, matched 0.
int visualStateSeverity(FolderCompareVisualState state);
bool issueFilterMatches(FolderCompareIssueFilter filter, const FolderCompareRow& row);
// Over every row of the report, whatever is shown.
int issueRowCount(const FolderCompareReport& report, FolderCompareIssueFilter filter);

struct CompareStateLook {
    SrgbColor colour;
    std::string_view symbol;
};
CompareStateLook visualStateLook(FolderCompareVisualState state);

enum class CompareFileStatus { matched, missing, extra, duplicate, sizeMismatch };

struct CompareFileStatusLook {
    SrgbColor colour;
    std::string_view symbol;
    // Empty for a matched file.
    std::string_view label;
};
CompareFileStatusLook compareFileStatusLook(CompareFileStatus status);

// A file's status on one side of its row, by the side's own lists (names as exact texts).
CompareFileStatus compareFileStatus(const FolderCompareRow& row, CompareColumnSide side,
                                    std::string_view filename);

// One file line of an opened compare folder.
struct CompareFolderFileDisplayRow {
    // The folder's path, "/" and the file name.
    std::string id;
    std::string filename;
    std::string path;
    std::int64_t byteCount = 0;
    CompareFileStatus status = CompareFileStatus::matched;
    int rating = 0;
    int colorTag = 0;

    bool operator==(const CompareFolderFileDisplayRow&) const = default;
};

}  // namespace lumora
