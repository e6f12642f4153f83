#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/FieldVisualState.h"
#include "model/FolderCompareReport.h"
#include "ui/ThemePalette.h"

// The comparison report card: its verdict badge, the issue and totals rows of its table and the
// chips of its two folder cards.
namespace lumora {

struct CompareVerdictLook {
    std::string_view title;
    std::string_view symbol;
    SrgbColor colour;
    // The badge's tooltip and accessibility hint.
    std::string_view explanation;
};
CompareVerdictLook compareVerdictLook(FieldVisualState verdict);

// "No folder" for an absent or empty root, else its last component ("/" for the root folder).
std::string compareRootDisplayName(const std::optional<std::string>& root);

struct CompareTableRow {
    std::string title;
    // Empty for the totals rows.
    std::string_view symbol;
    SrgbColor colour;
    std::string captureValue;
    std::string outputValue;

    bool operator==(const CompareTableRow&) const = default;
};
// "Matching Names", "Missing Files", "Size Differences" (only with one or more),
// "Duplicates", "Empty Folders".
std::vector<CompareTableRow> compareIssueRows(const FolderCompareReport& report);
// "Total files", "Total selects", "Total Size".
std::vector<CompareTableRow> compareTotalsRows(const FolderCompareReport& report);

struct CompareColorTagItem {
    int value = 0;
    std::string name;
    SrgbColor colour;
    int count = 0;

    bool operator==(const CompareColorTagItem&) const = default;
};
struct CompareRatingItem {
    int rating = 0;
    int count = 0;

    bool operator==(const CompareRatingItem&) const = default;
};
struct CompareFileTypeItem {
    // Upper case with a leading ".".
    std::string extensionName;
    int count = 0;

    bool operator==(const CompareFileTypeItem&) const = default;
};

// Tags 0 to 7 with a count, ascending; "No color" for 0.
std::vector<CompareColorTagItem> compareColorTagItems(const std::map<int, int>& counts);
// Ratings 0 to 5 with a count: 0 first, then 5 down to 1.
std::vector<CompareRatingItem> compareRatingItems(const std::map<int, int>& counts);
// By count, largest first; equal counts in file-manager order of their keys.
std::vector<CompareFileTypeItem> compareFileTypeItems(const std::map<std::string, int>& counts);
// The image extensions, and the others without Capture One's catalogue files.
std::map<std::string, int> imageExtensionCounts(const std::map<std::string, int>& counts);
std::map<std::string, int> otherExtensionCounts(const std::map<std::string, int>& counts);

}  // namespace lumora
