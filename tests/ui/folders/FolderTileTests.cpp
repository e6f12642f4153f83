/*
 * Drives a real FolderTile through setContent and looks at what comes out: the middle column's
 * texts, the tooltip, the pixels drawn and the number of paints. A content without a metadata
 * filter lists file formats, and one with a filter lists rating and colour rows instead. Since
 * setContent replaces the whole content, a tile can be reused for several cases in one test. Text
 * fitting is judged from the rendered pixels, because the middle column's strings do not show how
 * large the title and size are drawn.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "text/Text.h"
#include "ui/folders/FolderTile.h"
#include "ui/kit/PaintCounter.h"

namespace lumora::ui {
namespace {

// The image count is passed separately and is not derived from the extensions, so a test may give
// 1500 images beside 15 counted files.
FolderCount countOf(std::map<std::string, int> extensions, int images, std::int64_t bytes) {
    FolderCount count;
    count.extensionCounts = std::move(extensions);
    count.imageCount = images;
    count.byteCount = bytes;
    return count;
}

// The box of the text drawn in `area` of the tile, drawn on black: its light pixels.
QRect folderTileInk(FolderTile& tile, const QRect& area) {
    QImage image(tile.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    tile.render(&image);
    // Starts as a null rectangle, which the union ignores, so the box begins at the first light
    // pixel and stays empty when nothing is drawn.
    QRect box;
    // QRect's bottom and right are inclusive, hence <=. The area has to lie within the tile, as
    // the pixels are read without a bounds check here.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) > 96) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(FolderTileTest, ATitleAndASizeTooWideForTheirColumnsShrinkBeforeTheyAreCut) {
    text::LocaleScope locale("en_US");
    // The tile's left third holds the title, its right third the images over the size.
    struct Ink {
        QRect title;
        QRect size;
    };
    const auto inkAt = [](double width) {
        // A new tile for each width keeps one measurement from influencing the other.
        FolderTile tile;
        tile.resize(static_cast<int>(width), 48);
        tile.setContent(
            {.title = "Capture", .count = countOf({}, 0, 0), .folderCount = 4, .width = width});
        // Inside the tile's border and its rounded corners; the size line lies below the
        // images line's descenders.
        const int third = static_cast<int>(width / 3);
        // At 118 wide a third is 39, so the title is sought in x 3 to 38 and the size in x 79 to
        // 114. The size's area starts at y 27.
        return Ink{folderTileInk(tile, QRect(3, 3, third - 3, 21)),
                   folderTileInk(tile, QRect(tile.width() - third, 27, third - 3, 12))};
    };
    const Ink roomy = inkAt(300);
    // As narrow as the session region's tiles at 1366 wide: "Capture" and "0.00 GB" fit only
    // smaller.
    const Ink narrow = inkAt(118);
    // An empty box has no height and would pass the height comparisons on the narrow side for the
    // wrong reason if the roomy one were not checked first.
    ASSERT_FALSE(roomy.title.isEmpty());
    ASSERT_FALSE(roomy.size.isEmpty());
    EXPECT_LT(narrow.title.height(), roomy.title.height()) << "the title shrank";
    EXPECT_LT(narrow.size.height(), roomy.size.height()) << "the size text shrank";
    // Shrunk, not cut: each still as wide as most of its full width's share.
    EXPECT_GT(narrow.title.width(), roomy.title.width() * 0.55);
    EXPECT_GT(narrow.size.width(), roomy.size.width() * 0.7);
}

TEST(FolderTileTest, FolderFormListsFormatsOrNoFilesAndCarriesTheTooltip) {
    text::LocaleScope locale("en_US");
    FolderTile tile;
    tile.resize(140, 48);
    tile.setContent({.title = "Capture",
                     .count = countOf({{"JPG", 12}, {"CR3", 3}, {"TIF", 0}}, 1500, 2'000'000'000),
                     .folderCount = 4,
                     .helpText = "12 JPG\n3 CR3",
                     .width = 140});
    // Formats come by descending count, and TIF with zero is left out.
    EXPECT_EQ(tile.middleColumnTexts(), (QStringList{"12 JPG", "3 CR3"}));
    EXPECT_EQ(tile.toolTip(), QStringLiteral("1,500 img\n2.00 GB\n12 JPG\n3 CR3"));
    EXPECT_FALSE(tile.grab().isNull());

    // The second content has no helpText, and the tooltip must lose the earlier format lines with
    // it.
    tile.setContent({.title = "Output", .count = {}, .width = 140});
    EXPECT_EQ(tile.middleColumnTexts(), (QStringList{"No files"}));
    EXPECT_EQ(tile.toolTip(), QStringLiteral("0 img\n0.00 GB")) << "two lines without help";
}

TEST(FolderTileTest, TheSameContentAgainRepaintsNothing) {
    text::LocaleScope locale("en_US");
    QWidget window;
    auto* tile = new FolderTile(&window);
    tile->setGeometry(0, 0, 140, 48);
    const FolderTile::Content content{.title = "Capture",
                                      .count = countOf({{"CR3", 3}}, 3, 3'000'000),
                                      .folderCount = 1,
                                      .helpText = "3 CR3",
                                      .width = 140};
    tile->setContent(content);
    window.show();
    // The first paints have to be over before the counter exists, or they would be counted against
    // the repeated setContent.
    deliverPaints();

    PaintCounter paints;
    tile->setContent(content);
    deliverPaints();
    EXPECT_EQ(paints.count(tile), 0);

    auto more = content;
    // A real change must paint, which also proves that the zero above is not just a counter that
    // sees nothing.
    more.count = countOf({{"CR3", 4}}, 4, 4'000'000);
    tile->setContent(more);
    deliverPaints();
    EXPECT_GT(paints.count(tile), 0);
    EXPECT_TRUE(tile->toolTip().startsWith(QStringLiteral("4 img\n")))
        << tile->toolTip().toStdString();
}

TEST(FolderTileTest, MetadataFormListsTheFiltersRowsOrSaysWhyNot) {
    FolderTile tile;
    tile.resize(140, 48);
    FolderCount metadata;
    metadata.ratingCounts = {{5, 2}, {3, 1}};
    metadata.colorTagCounts = {{4, 6}};
    SelectFilter filter;
    filter.ratings = {1, 3, 5};
    filter.colorTags = {4, 1};
    tile.setContent(
        {.count = {}, .metadataCount = metadata, .metadataFilter = filter, .width = 140});
    // Ratings come first, highest on top, then colour tags. Rating 1 and tag 1 are in the filter
    // but have no images, so they get no row.
    EXPECT_EQ(tile.middleColumnTexts(), (QStringList{"rating-5 2", "rating-3 1", "color-4 6"}));
    EXPECT_FALSE(tile.grab().isNull());

    // A filter that asks only for a rating without images reads "No matches"; a default
    // SelectFilter asks for nothing and reads "No filter".
    filter.ratings = {2};
    filter.colorTags = {};
    tile.setContent(
        {.count = {}, .metadataCount = metadata, .metadataFilter = filter, .width = 140});
    EXPECT_EQ(tile.middleColumnTexts(), (QStringList{"No matches"}));
    tile.setContent(
        {.count = {}, .metadataCount = metadata, .metadataFilter = SelectFilter{}, .width = 140});
    EXPECT_EQ(tile.middleColumnTexts(), (QStringList{"No filter"}));
}

}  // namespace
}  // namespace lumora::ui
