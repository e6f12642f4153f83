#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/FolderCount.h"
#include "model/SelectFilter.h"

// What a folder tile shows: its format lines or the rating and colour-tag rows of a select
// filter, its column widths and font sizes, its size text and its tooltip.
namespace lumora {

// One rating or colour tag of a select filter with the images that carry it.
struct FilterMetadataRow {
    struct Indicator {
        enum class Kind { rating, colorTag };

        Kind kind = Kind::rating;
        int value = 0;
        // Ratings only.
        RatingFilterComparison comparison = RatingFilterComparison::equal;

        bool operator==(const Indicator&) const = default;
    };

    // "rating-<n>" or "color-<n>".
    std::string id;
    int count = 0;
    Indicator indicator;

    bool operator==(const FilterMetadataRow&) const = default;
};

// Extensions with a count, largest first, equal counts in file-manager order; upper case.
std::vector<std::pair<std::string, int>> folderTileFormatLines(const FolderCount& count);
// The filter's ratings, highest first, that match at least one image.
std::vector<FilterMetadataRow> folderTileRatingRows(const FolderCount& source,
                                                    const SelectFilter& filter);
// The filter's colour tags, ascending, that at least one image carries.
std::vector<FilterMetadataRow> folderTileColorTagRows(const FolderCount& source,
                                                      const SelectFilter& filter);

struct FolderTileColumns {
    // 0 in the metadata form, which has no left column.
    double left = 0;
    double middle = 0;
    double right = 0;

    bool operator==(const FolderTileColumns&) const = default;
};
FolderTileColumns folderTileColumns(double width, bool hasMetadataFilter);

// From the number of format lines (a tile row shares one); negative counts as very large.
double folderTileFormatFontSize(long long rowCount, bool usesCompactTypography);
double folderTileMetadataRowFontSize(std::size_t ratingRowCount, std::size_t colorTagRowCount);
// "%.2f GB" in decimal gigabytes; nothing below 0.
std::string folderTileSizeText(std::int64_t byteCount);
// "<images> img", the size text, then the help text when there is one, a line each.
std::string folderTileTooltip(const FolderCount& count, const std::string& helpText);
// The tile's counts as a screen reader says them, in words: "1,234 images, 2.50 GB", then each
// format's count ("12 CR3 files") when `withFormats`.
std::string folderTileSpokenCounts(const FolderCount& count, bool withFormats);
// "≤", "=" or "≥".
std::string ratingComparisonSign(RatingFilterComparison comparison);

}  // namespace lumora
