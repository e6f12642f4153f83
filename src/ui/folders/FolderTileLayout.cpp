/*
 * Turns a folder's counts into the plain values a tile draws or speaks: rows of text, column
 * widths, font sizes and finished strings. The functions share no state and none of them draws, so
 * a result depends on the arguments and, for sorted or grouped text, on the text helpers. The row
 * builders drop entries without images before anything is measured, so the length of their lists
 * is the number that suits the font-size functions.
 */
#include "ui/folders/FolderTileLayout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "text/Text.h"

namespace lumora {

std::vector<std::pair<std::string, int>> folderTileFormatLines(const FolderCount& count) {
    std::vector<std::pair<std::string, int>> lines;
    for (const auto& entry : count.extensionCounts) {
        if (entry.second > 0) {
            lines.push_back(entry);
        }
    }
    // Names are compared as stored and only decide between equal counts: TIF 40, JPG 12 and CR3 12
    // come out as TIF, CR3, JPG. The stable sort keeps the source order for names that compare as
    // equal.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) {
            return a.second > b.second;
        }
        return text::compareLocalizedStandard(a.first, b.first) < 0;
    });
    // Upper-casing only relabels the lines and merges nothing: entries "jpg" 3 and "JPG" 2 would
    // stay two lines, not one of 5.
    for (auto& line : lines) {
        line.first = text::uppercased(line.first);
    }
    return lines;
}

std::vector<FilterMetadataRow> folderTileRatingRows(const FolderCount& source,
                                                    const SelectFilter& filter) {
    std::vector<FilterMetadataRow> rows;
    for (auto rating = filter.ratings.rbegin(); rating != filter.ratings.rend(); ++rating) {
        const int count = source.ratingMatchCount(*rating, filter.ratingComparisons);
        if (count < 1) {
            continue;
        }
        // Only ratings from 1 up take their comparison from the filter. A rating of 0 or less
        // keeps the equal sign even if the map has an entry for it.
        auto comparison = RatingFilterComparison::equal;
        if (*rating >= 1) {
            if (const auto found = filter.ratingComparisons.find(*rating);
                found != filter.ratingComparisons.end()) {
                comparison = found->second;
            }
        }
        rows.push_back({"rating-" + std::to_string(*rating),
                        count,
                        {FilterMetadataRow::Indicator::Kind::rating, *rating, comparison}});
    }
    return rows;
}

std::vector<FilterMetadataRow> folderTileColorTagRows(const FolderCount& source,
                                                      const SelectFilter& filter) {
    std::vector<FilterMetadataRow> rows;
    for (const int tag : filter.colorTags) {
        // Looked up with find because the source is const and a tag may be absent; an absent tag
        // is skipped just like one with a count of 0.
        const auto found = source.colorTagCounts.find(tag);
        if (found == source.colorTagCounts.end() || found->second < 1) {
            continue;
        }
        rows.push_back({"color-" + std::to_string(tag),
                        found->second,
                        {FilterMetadataRow::Indicator::Kind::colorTag, tag}});
    }
    return rows;
}

// The outer columns are rounded down and the middle takes the rest. Width 100 without a filter
// gives a base of 88, so left 29, right 28 and middle 31; with a filter the base is 90, so right
// 28 and middle 62. In a very narrow tile the minimums win: a base of 72 gives 23 and 23, and the
// middle is raised from 26 to 28, so the columns add up to 74.
FolderTileColumns folderTileColumns(double width, bool hasMetadataFilter) {
    FolderTileColumns columns;
    if (hasMetadataFilter) {
        const double base = std::max(width - 10, 72.0);
        columns.right = std::floor(base * 0.32);
        columns.middle = std::max(base - columns.right, 40.0);
        return columns;
    }
    const double base = std::max(width - 12, 72.0);
    columns.left = std::floor(base * 0.33);
    columns.right = std::floor(base * 0.32);
    columns.middle = std::max(base - columns.left - columns.right, 28.0);
    return columns;
}

double folderTileFormatFontSize(long long rowCount, bool usesCompactTypography) {
    // The unsigned cast makes a negative count huge, so -1 gets the smallest size instead of
    // falling into the "fewer than 2" case. Compact type then scales the size but stops at 6.4:
    // 11.2 becomes about 9.4, while 7.6 would give 6.38 and is held at 6.4.
    const auto rows = static_cast<unsigned long long>(rowCount);
    double size = 7.6;
    if (rows < 2) {
        size = 11.2;
    } else if (rows == 2) {
        size = 10.2;
    } else if (rows == 3) {
        size = 9.2;
    } else if (rows == 4) {
        size = 8.3;
    }
    return usesCompactTypography ? std::max(size * 0.84, 6.4) : size;
}

double folderTileMetadataRowFontSize(std::size_t ratingRowCount, std::size_t colorTagRowCount) {
    if (colorTagRowCount > 2) {
        return 8.9;
    }
    // The longer list sets the size for both, so ratings and tags match: 2 ratings with 1 tag give
    // 9.8, and 4 ratings with 1 tag give 8.9.
    const auto most = std::max(std::min<std::size_t>(ratingRowCount, 3), colorTagRowCount);
    return most < 2 ? 10.6 : most == 2 ? 9.8 : 8.9;
}

std::string folderTileSizeText(std::int64_t byteCount) {
    // A point whatever the locale, like every size the strip shows.
    return fmt::format("{:.2f} GB",
                       static_cast<double>(std::max<std::int64_t>(byteCount, 0)) / 1e9);
}

std::string folderTileTooltip(const FolderCount& count, const std::string& helpText) {
    auto tooltip =
        text::groupedCount(count.imageCount) + " img\n" + folderTileSizeText(count.byteCount);
    if (!helpText.empty()) {
        tooltip += "\n" + helpText;
    }
    return tooltip;
}

std::string folderTileSpokenCounts(const FolderCount& count, bool withFormats) {
    auto spoken = text::groupedCount(count.imageCount) +
                  (count.imageCount == 1 ? " image, " : " images, ") +
                  folderTileSizeText(count.byteCount);
    if (withFormats) {
        // The order is the count's own, not that of folderTileFormatLines, and the format names
        // are spoken as stored, without upper-casing.
        for (const auto& [format, files] : count.sortedExtensionCounts()) {
            if (files > 0) {
                spoken += ", " + text::groupedCount(files) + " " + format +
                          (files == 1 ? " file" : " files");
            }
        }
    }
    return spoken;
}

std::string ratingComparisonSign(RatingFilterComparison comparison) {
    switch (comparison) {
        case RatingFilterComparison::atMost:
            return "\u2264";
        case RatingFilterComparison::equal:
            return "=";
        case RatingFilterComparison::atLeast:
            return "\u2265";
    }
    // Reached only by a value that matches none of the cases, which then reads as equal.
    return "=";
}

}  // namespace lumora
