/*
 * Converts a finished folder compare report into display rows: the verdict's look, the issue and
 * totals tables, and the lists of colour tags, ratings and file types. Table rows carry two value
 * cells, the capture side first and the output side second, already formatted as text. The list
 * builders take plain count maps, drop entries below 1 and put the rest in display order.
 * Extension counts can first be narrowed to image or other files and then passed to the file type
 * list. Nothing here changes the report or keeps state between calls.
 */
#include "ui/folders/CompareReportTables.h"

#include <algorithm>

#include "model/FileKinds.h"
#include "model/TrimmedText.h"
#include "text/Text.h"
#include "ui/ColorTagOptions.h"
#include "ui/FolderComparePopoverRules.h"
#include "ui/SystemColors.h"

namespace lumora {

CompareVerdictLook compareVerdictLook(FieldVisualState verdict) {
    switch (verdict) {
        case FieldVisualState::pass:
            return {"Perfect Match", "checkmark.circle.fill", systemGreen,
                    "Folder paths, filenames, and file sizes match. File contents were not "
                    "verified."};
        case FieldVisualState::fail:
            return {"Issues Detected", "exclamationmark.triangle.fill", systemOrange,
                    "Check the report for missing files or folders, duplicate names, or "
                    "different file sizes."};
        case FieldVisualState::unknown:
            return {"Comparison Incomplete", "exclamationmark.triangle.fill", systemOrange,
                    "One or more locations could not be read. Check access and run Compare "
                    "again."};
    }
    // Reached only for a value outside the three enumerators. The switch has no default, so a
    // compiler can warn when a new enumerator is left unhandled.
    return {};
}

std::string compareRootDisplayName(const std::optional<std::string>& root) {
    // A missing root and an empty path are treated alike, so the shared naming function is called
    // only with a non-empty path.
    if (!root || root->empty()) {
        return "No folder";
    }
    return compareFolderDisplayName(root);
}

std::vector<CompareTableRow> compareIssueRows(const FolderCompareReport& report) {
    const auto grouped = [](int count) { return text::groupedCount(count); };
    const auto& overview = report.overview;
    std::vector<CompareTableRow> rows;
    // Files with a single clean match and files with several matches both count as matching by
    // name, so the two are added for each side.
    rows.push_back({"Matching Names", "checkmark.circle.fill", withOpacity(systemGreen, 0.92),
                    grouped(overview.captureCleanMatchFiles + overview.captureMultiMatchFiles),
                    grouped(overview.outputCleanMatchFiles + overview.outputMultiMatchFiles)});
    // The two cells come from different counts: files missing from the output on the left, files
    // found only in the output on the right.
    rows.push_back({"Missing Files", "xmark.circle.fill", withOpacity(systemRed, 0.86),
                    grouped(report.missingFileCount()), grouped(report.outputOnlyFileCount())});
    // This row appears only when there is at least one mismatch, while the others stay even at 0,
    // so the table has four or five rows. The report gives a single mismatch count, which fills
    // both cells.
    if (const int mismatches = report.sizeMismatchCount(); mismatches >= 1) {
        rows.push_back({"Size Differences", "exclamationmark.circle.fill",
                        withOpacity(systemRed, 0.86), grouped(mismatches), grouped(mismatches)});
    }
    rows.push_back({"Duplicates", "plus.circle.fill", withOpacity(systemOrange, 0.86),
                    grouped(report.captureDuplicateCount()),
                    grouped(report.outputDuplicateCount())});
    // Also one count for the whole report, shown in both cells.
    const int empty = report.emptyFolderCount();
    rows.push_back({"Empty Folders", "exclamationmark.triangle.fill",
                    withOpacity(systemYellow, 0.88), grouped(empty), grouped(empty)});
    return rows;
}

std::vector<CompareTableRow> compareTotalsRows(const FolderCompareReport& report) {
    const auto white = withOpacity(whiteColour, 0.88);
    // The icon name is left empty in these rows. Files and selects are grouped counts, while the
    // size goes through the byte formatter.
    return {
        {"Total files", "", white, text::groupedCount(report.captureRootCount.fileCount),
         text::groupedCount(report.outputRootCount.fileCount)},
        {"Total selects", "", white, text::groupedCount(report.captureSelectCount),
         text::groupedCount(report.outputSelectCount)},
        {"Total Size", "", white, formattedByteCount(report.captureRootCount.byteCount),
         formattedByteCount(report.outputRootCount.byteCount)},
    };
}

std::vector<CompareColorTagItem> compareColorTagItems(const std::map<int, int>& counts) {
    std::vector<CompareColorTagItem> items;
    for (const auto& [value, count] : counts) {
        const auto option = colorTagOption(value);
        // Tags without a known option are skipped, which also makes the option safe to dereference
        // below. The items keep the map's ascending tag order.
        if (count < 1 || !option) {
            continue;
        }
        items.push_back({value, value == 0 ? "No color" : option->name, option->swatch, count});
    }
    return items;
}

std::vector<CompareRatingItem> compareRatingItems(const std::map<int, int>& counts) {
    std::vector<CompareRatingItem> items;
    for (const auto& [rating, count] : counts) {
        // Ratings outside 0 to 5 are dropped even when they have a count.
        if (count >= 1 && rating >= 0 && rating <= 5) {
            items.push_back({rating, count});
        }
    }
    // Unrated comes first, then the highest rating down: 0, 2, 5 becomes 0, 5, 2. Two zeros
    // compare as equal, which keeps the ordering valid for the sort.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return (a.rating == 0 && b.rating != 0) ||
               (a.rating != 0 && b.rating != 0 && a.rating > b.rating);
    });
    return items;
}

std::vector<CompareFileTypeItem> compareFileTypeItems(const std::map<std::string, int>& counts) {
    std::vector<std::pair<std::string, int>> entries;
    for (const auto& entry : counts) {
        if (entry.second >= 1) {
            entries.push_back(entry);
        }
    }
    // The most frequent type leads, and equal counts fall back to a localized comparison of the
    // keys. With jpg 4, tif 9 and dng 4, the order is tif, dng, jpg.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) {
            return a.second > b.second;
        }
        return text::compareLocalizedStandard(a.first, b.first) < 0;
    });
    std::vector<CompareFileTypeItem> items;
    for (const auto& [key, count] : entries) {
        const auto upper = text::uppercased(key);
        // Keys may come with or without a leading dot; "jpg" and ".jpg" both read ".JPG".
        items.push_back({upper.starts_with('.') ? upper : "." + upper, count});
    }
    return items;
}

// Selects by extension alone and copies counts unchanged, zeros included; compareFileTypeItems
// removes those later.
std::map<std::string, int> imageExtensionCounts(const std::map<std::string, int>& counts) {
    std::map<std::string, int> images;
    for (const auto& [key, count] : counts) {
        if (isImageFileExtension(key)) {
            images.emplace(key, count);
        }
    }
    return images;
}

// Uses its own test rather than the opposite of the image test, so don't assume that the two maps
// together add up to the input.
std::map<std::string, int> otherExtensionCounts(const std::map<std::string, int>& counts) {
    std::map<std::string, int> others;
    for (const auto& [key, count] : counts) {
        if (isOtherFileExtension(key)) {
            others.emplace(key, count);
        }
    }
    return others;
}

}  // namespace lumora
