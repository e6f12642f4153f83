/*
 * Turns a select filter and its image counts into the rows and texts of a folder tile.
 * sideFolderTileChips fetches the rating and colour tag rows, passes both through
 * sideFolderTileColumn, and sets a text only when neither column has a row.
 */
#include "ui/side/SideFolderTileRows.h"

#include "ui/folders/CompareMetadata.h"

namespace lumora {

namespace {

std::vector<FilterMetadataRow> sideFolderTileColumn(std::vector<FilterMetadataRow> rows) {
    // Cutting from the end keeps the rows that were given first.
    if (rows.size() > SideFolderTileChips::rowsPerColumn) {
        rows.resize(SideFolderTileChips::rowsPerColumn);
    }
    for (auto& row : rows) {
        // The prefix turns an id such as "rating-5" into "side-rating-5".
        row.id = "side-" + row.id;
    }
    return rows;
}

}  // namespace

bool isSelectFilterChosen(const SelectFilter& filter) {
    return !filter.ratings.empty() || !filter.colorTags.empty();
}

SideFolderTileChips sideFolderTileChips(const SelectFilter& filter,
                                        const std::optional<FolderCount>& metadataCount) {
    SideFolderTileChips chips;
    if (isSelectFilterChosen(filter)) {
        const FolderCount& counts = metadataCount ? *metadataCount : FolderCount::empty();
        chips.ratingRows = sideFolderTileColumn(folderTileRatingRows(counts, filter));
        chips.colorTagRows = sideFolderTileColumn(folderTileColorTagRows(counts, filter));
    }
    if (chips.ratingRows.empty() && chips.colorTagRows.empty()) {
        chips.emptyText = isSelectFilterChosen(filter) ? "No matches" : "No filters";
    }
    return chips;
}

std::string_view sideFolderTileSummaryText(std::string_view summary) {
    // Without a separator, find returns npos and substr keeps everything. The result points into
    // the caller's characters, which must outlive it.
    return summary.substr(0, summary.find(" \u2022 "));
}

std::string sideFolderTileHelpText(std::string_view title, std::string_view summary) {
    return std::string(title) + ": " + std::string(summary);
}

std::string sideFolderTileRatingText(int rating, RatingFilterComparison comparison) {
    return ratingComparisonSign(comparison) + starText(rating);
}

}  // namespace lumora
