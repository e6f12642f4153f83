#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/FolderCount.h"
#include "model/SelectFilter.h"
#include "ui/folders/FolderTileLayout.h"

// What a sidebar folder tile shows: its summary line, its help text, whether it is tinted and,
// for the Filters tile, the select filter's rating and colour-tag chips.
namespace lumora {

// The chips of a filter tile: at most three rows a column, ratings highest first, colour tags
// ascending, each with the images that match ("side-rating-<n>", "side-color-<n>"); with no
// row at all, the text shown instead ("No matches" when something is chosen, else "No
// filters").
struct SideFolderTileChips {
    static constexpr std::size_t rowsPerColumn = 3;

    std::vector<FilterMetadataRow> ratingRows;
    std::vector<FilterMetadataRow> colorTagRows;
    std::optional<std::string> emptyText;

    bool operator==(const SideFolderTileChips&) const = default;
};
// An absent count counts every image as none.
SideFolderTileChips sideFolderTileChips(const SelectFilter& filter,
                                        const std::optional<FolderCount>& metadataCount);

// A rating or colour tag is chosen (rating comparisons alone do not count).
bool isSelectFilterChosen(const SelectFilter& filter);

// The summary up to its first " • ", or all of it.
std::string_view sideFolderTileSummaryText(std::string_view summary);
// "<title>: <summary>".
std::string sideFolderTileHelpText(std::string_view title, std::string_view summary);

// The chip's rating sign and stars: "≥★★", "=★★★★★".
std::string sideFolderTileRatingText(int rating, RatingFilterComparison comparison);

}  // namespace lumora
