/*
 * Checks the functions that turn a select filter and a folder's image counts into the chips and
 * texts of the sidebar's folder tiles. A table pairs filters and counts with the rows and the
 * fallback text they should give, and sideRows cuts the resulting rows down to comparable pairs.
 * The last part covers the rating symbols, the shortened summary and the help text.
 */
#include <gtest/gtest.h>

#include "ui/side/SideFolderTileRows.h"

namespace lumora {
namespace {

// Keeps just the ID and count of each row, in the order given, so that a comparison checks the
// order as well.
std::vector<std::pair<std::string, int>> sideRows(const std::vector<FilterMetadataRow>& rows) {
    std::vector<std::pair<std::string, int>> shown;
    for (const auto& row : rows) {
        shown.emplace_back(row.id, row.count);
    }
    return shown;
}

TEST(SideFolderTileRowsTest, ChipsCountTheMatchingImagesThreeAColumn) {
    using Rows = std::vector<std::pair<std::string, int>>;
    FolderCount counts;
    // Keys are star ratings with 0 for unrated, values are image counts. At least 2 thus gives 3 +
    // 1 + 2 = 6, leaving out the 4 unrated images.
    counts.ratingCounts = {{0, 4}, {2, 3}, {4, 1}, {5, 2}};
    // Tag 7 has more images than tags 1 and 2, yet it is the one dropped when 1, 2, 4 and 7 are
    // chosen: the limit of three goes by tag number, not by count.
    counts.colorTagCounts = {{1, 2}, {2, 1}, {4, 5}, {6, 1}, {7, 3}};
    const auto filter = [](std::set<int> ratings, std::set<int> tags) {
        SelectFilter chosen;
        chosen.ratings = std::move(ratings);
        chosen.colorTags = std::move(tags);
        return chosen;
    };
    auto atLeastTwo = filter({2, 5}, {});
    // Only rating 2 gets a comparison. Rating 5 has none and counts exact matches, which gives 2.
    atLeastTwo.ratingComparisons = {{2, RatingFilterComparison::atLeast}};
    struct Case {
        const char* name;
        SelectFilter filter;
        std::optional<FolderCount> counts;
        Rows ratings;
        Rows colours;
        // Empty when at least one chip is shown. Otherwise it tells a filter that chooses nothing
        // from one whose choices match no image.
        std::optional<std::string> emptyText;
    };
    const std::vector<Case> cases = {
        {"nothing chosen", SelectFilter{}, counts, {}, {}, "No filters"},
        {"comparisons alone choose nothing",
         [] {
             SelectFilter only;
             only.ratingComparisons = {{3, RatingFilterComparison::atMost}};
             return only;
         }(),
         counts,
         {},
         {},
         "No filters"},
        {"highest rating first, at least counting upwards",
         atLeastTwo,
         counts,
         {{"side-rating-5", 2}, {"side-rating-2", 6}},
         {},
         std::nullopt},
        {"unrated images", filter({0}, {}), counts, {{"side-rating-0", 4}}, {}, std::nullopt},
        {"no unrated image",
         filter({0, 3}, {}),
         [] {
             // Only rating 2 has an image here, so choosing 0 and 3 leaves no row.
             FolderCount rated;
             rated.ratingCounts = {{2, 1}};
             return rated;
         }(),
         {},
         {},
         "No matches"},
        {"the three lowest colour tags",
         filter({}, {1, 2, 4, 7}),
         counts,
         {},
         {{"side-color-1", 2}, {"side-color-2", 1}, {"side-color-4", 5}},
         std::nullopt},
        {"a tag without images", filter({}, {3}), counts, {}, {}, "No matches"},
        {"no counts", filter({5}, {1}), std::nullopt, {}, {}, "No matches"},
    };
    for (const auto& c : cases) {
        const auto chips = sideFolderTileChips(c.filter, c.counts);
        EXPECT_EQ(sideRows(chips.ratingRows), c.ratings) << c.name;
        EXPECT_EQ(sideRows(chips.colorTagRows), c.colours) << c.name;
        EXPECT_EQ(chips.emptyText, c.emptyText) << c.name;
    }
    // Rows come highest rating first, so index 0 is the exact 5 and index 1 is the at least 2.
    const auto chips = sideFolderTileChips(atLeastTwo, counts);
    EXPECT_EQ(sideFolderTileRatingText(chips.ratingRows[0].indicator.value,
                                       chips.ratingRows[0].indicator.comparison),
              "=\u2605\u2605\u2605\u2605\u2605");
    EXPECT_EQ(sideFolderTileRatingText(chips.ratingRows[1].indicator.value,
                                       chips.ratingRows[1].indicator.comparison),
              "\u2265\u2605\u2605");
}

TEST(SideFolderTileRowsTest, SummaryStopsAtTheFirstBulletAndHelpNamesTheTile) {
    // Without a bullet the text passes whole, line break included.
    EXPECT_EQ(sideFolderTileSummaryText("12 CR3\n3 JPG"), "12 CR3\n3 JPG");
    EXPECT_EQ(sideFolderTileSummaryText("12 CR3 \u2022 3 JPG \u2022 1 TIF"), "12 CR3");
    EXPECT_EQ(sideFolderTileSummaryText(""), "");
    EXPECT_EQ(sideFolderTileHelpText("Filters", "Any / 5 star"), "Filters: Any / 5 star");
}

}  // namespace
}  // namespace lumora
