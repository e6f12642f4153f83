/*
 * Checks the pure functions behind a folder tile: they take counts, a filter or a width and return
 * lines, rows, column widths, font sizes and texts, with no widget involved. Counts of zero drop
 * out of the lists, and the number of lines left then decides the font size. Texts with numbers
 * are tested under a fixed locale because their digit grouping depends on it.
 */
#include <gtest/gtest.h>

#include "text/Text.h"
#include "ui/folders/FolderTileLayout.h"

namespace lumora {
namespace {

using Lines = std::vector<std::pair<std::string, int>>;

TEST(FolderTileLayoutTest, FormatLinesByCountThenName) {
    FolderCount count;
    // TIF has a count of zero and gets no line.
    count.extensionCounts = {{"JPG", 12}, {"CR3", 3}, {"TIF", 0}};
    EXPECT_EQ(folderTileFormatLines(count), (Lines{{"JPG", 12}, {"CR3", 3}}));
    // Both counts are 3, so the name decides and CR3 comes first; the lower-case jpg is shown as
    // JPG.
    count.extensionCounts = {{"jpg", 3}, {"CR3", 3}};
    EXPECT_EQ(folderTileFormatLines(count), (Lines{{"CR3", 3}, {"JPG", 3}}));
    EXPECT_TRUE(folderTileFormatLines(FolderCount{}).empty());
}

TEST(FolderTileLayoutTest, ColumnWidthsAndFontSizes) {
    EXPECT_EQ(folderTileColumns(60, false), (FolderTileColumns{23, 28, 23}));
    // With the flag set the first column is 0 wide and the middle one takes up its room: at 200 it
    // grows from 66 to 130, while the last stays at 60.
    EXPECT_EQ(folderTileColumns(60, true), (FolderTileColumns{0, 49, 23}));
    EXPECT_EQ(folderTileColumns(200, false), (FolderTileColumns{62, 66, 60}));
    EXPECT_EQ(folderTileColumns(200, true), (FolderTileColumns{0, 130, 60}));

    struct Case {
        long long rows;
        bool compact;
        double size;
    };
    // Sizes fall as rows are added. Compact scales them by 0.84 but stops at 6.4: for 5 rows 7.6 *
    // 0.84 would be 6.384. A negative row count gets the size of 5 rows.
    for (const auto& c : std::vector<Case>{{0, false, 11.2},
                                           {1, false, 11.2},
                                           {2, false, 10.2},
                                           {3, false, 9.2},
                                           {4, false, 8.3},
                                           {5, false, 7.6},
                                           {5, true, 6.4},
                                           {2, true, 10.2 * 0.84},
                                           {-1, false, 7.6}}) {
        EXPECT_DOUBLE_EQ(folderTileFormatFontSize(c.rows, c.compact), c.size) << c.rows;
    }
    // The larger of the two counts fits these sizes, not their sum: 1 and 1 give 10.6, while 2 and
    // 0 give 9.8.
    EXPECT_DOUBLE_EQ(folderTileMetadataRowFontSize(1, 1), 10.6);
    EXPECT_DOUBLE_EQ(folderTileMetadataRowFontSize(2, 0), 9.8);
    EXPECT_DOUBLE_EQ(folderTileMetadataRowFontSize(4, 0), 8.9);
    EXPECT_DOUBLE_EQ(folderTileMetadataRowFontSize(0, 3), 8.9);
}

TEST(FolderTileLayoutTest, MetadataRowsFollowTheFilterAndDropRatingsWithoutImages) {
    FolderCount source;
    source.ratingCounts = {{0, 2}, {1, 1}, {3, 4}, {5, 6}};
    source.colorTagCounts = {{1, 2}, {4, 3}};
    SelectFilter filter;
    filter.ratings = {0, 1, 2, 3, 5};
    filter.colorTags = {4, 1, 6};
    filter.ratingComparisons = {{3, RatingFilterComparison::atLeast}};
    const auto ratings = folderTileRatingRows(source, filter);
    std::vector<std::string> ids;
    for (const auto& row : ratings) {
        ids.push_back(row.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"rating-5", "rating-3", "rating-1", "rating-0"}))
        << "rating 2 has no image";
    // At least 3 adds up the images rated 3 and 5, 4 + 6 = 10. The five-star images are also in
    // their own row, so the rows do not add up to the number of images.
    EXPECT_EQ(ratings[1].count, 10);
    EXPECT_EQ(ratings[1].indicator.comparison, RatingFilterComparison::atLeast);
    // A rating without an entry in ratingComparisons is compared for equality.
    EXPECT_EQ(ratings[3].indicator.comparison, RatingFilterComparison::equal);
    const auto tags = folderTileColorTagRows(source, filter);
    ASSERT_EQ(tags.size(), 2u);
    // Tags come in ascending order whatever the filter's order, and tag 6 has no images, so it has
    // no row.
    EXPECT_EQ(tags[0].id, "color-1");
    EXPECT_EQ(tags[1].id, "color-4");
    EXPECT_DOUBLE_EQ(folderTileMetadataRowFontSize(ratings.size(), tags.size()), 8.9);
}

TEST(FolderTileLayoutTest, SizeAndTooltip) {
    text::LocaleScope locale("en_US");
    EXPECT_EQ(folderTileSizeText(0), "0.00 GB");
    // A negative size is shown as zero.
    EXPECT_EQ(folderTileSizeText(-5), "0.00 GB");
    EXPECT_EQ(folderTileSizeText(1'234'567'890), "1.23 GB");
    FolderCount count;
    count.imageCount = 1234;
    count.byteCount = 2'500'000'000;
    // Empty help text adds no third line and no trailing line break.
    EXPECT_EQ(folderTileTooltip(count, ""), "1,234 img\n2.50 GB");
    EXPECT_EQ(folderTileTooltip(count, "12 CR3"), "1,234 img\n2.50 GB\n12 CR3");
}

TEST(FolderTileLayoutTest, SpokenCountsAreWords) {
    text::LocaleScope locale("en_US");
    FolderCount count;
    count.imageCount = 1234;
    count.byteCount = 2'500'000'000;
    count.extensionCounts = {{"CR3", 12}, {"JPG", 1}, {"TIF", 0}};
    EXPECT_EQ(folderTileSpokenCounts(count, false), "1,234 images, 2.50 GB");
    EXPECT_EQ(folderTileSpokenCounts(count, true),
              "1,234 images, 2.50 GB, 12 CR3 files, 1 JPG file");
    // One image takes the singular, and with no formats to name the text ends after the size even
    // when they are asked for.
    EXPECT_EQ(folderTileSpokenCounts(FolderCount{.imageCount = 1}, true), "1 image, 0.00 GB");
}

}  // namespace
}  // namespace lumora
