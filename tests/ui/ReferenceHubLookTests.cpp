/*
 * Checks how the hub's tiles look and read: colours by state, subtitles by count, ring points,
 * grid columns and file names. Functions are called with plain values and their results compared,
 * so the tests need no window and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/ReferenceHubLook.h"

namespace lumora {
namespace {

// Takes the colour by value, so the caller's accent keeps its own opacity.
SrgbColor at(SrgbColor colour, double opacity) {
    colour.opacity = opacity;
    return colour;
}

TEST(ReferenceHubLookTest, DropTargetedWinsOverProminent) {
    const SrgbColor accent = accentColor(ThemeColor::teal);
    const ReferenceHubTileLook targeted{at(accent, 0.15), at(accent, 0.58), true, accent};
    EXPECT_EQ(referenceHubTileLook(accent, true, false), targeted);
    // Both flags together give the same look as the drop alone; prominence counts only without a
    // drop.
    EXPECT_EQ(referenceHubTileLook(accent, true, true), targeted);
    EXPECT_EQ(referenceHubTileLook(accent, false, true),
              (ReferenceHubTileLook{at(accent, 0.10), at(accent, 0.32), false, accent}));
    EXPECT_EQ(referenceHubTileLook(accent, false, false),
              (ReferenceHubTileLook{dockControlFill, {1, 1, 1, 0.08}, false, {1, 1, 1, 0.46}}));
}

TEST(ReferenceHubLookTest, SubtitlesCountWithPlurals) {
    EXPECT_EQ(referencesTileSubtitle(0), "Drop images");
    EXPECT_EQ(referencesTileSubtitle(1), "1 reference");
    EXPECT_EQ(referencesTileSubtitle(2), "2 references");
    EXPECT_EQ(referencesTileSubtitle(12345), "12345 references") << "no grouping";
    EXPECT_EQ(fileTileSubtitle(0, "Drop call sheet"), "Drop call sheet");
    EXPECT_EQ(fileTileSubtitle(1, "Drop call sheet"), "1 file");
    EXPECT_EQ(fileTileSubtitle(3, "Drop shot list"), "3 files");
    EXPECT_EQ(airDropTileSubtitle(true), "Preparing images");
    EXPECT_EQ(airDropTileSubtitle(false), "Selected images");
}

TEST(ReferenceHubLookTest, AirDropRingsUseTheSmallerSideCentred) {
    // The smaller side is 20, so the radii are 3.4, 5.6, 7.8 and 10 round the centre (20, 10).
    const auto rings = airDropRings(0, 0, 40, 20);
    ASSERT_EQ(rings.size(), 4u);
    const double factors[] = {0.17, 0.28, 0.39, 0.50};
    for (std::size_t ring = 0; ring < rings.size(); ++ring) {
        // An arc of 270 degrees in steps of 7.5 makes 36 steps, thus 37 points with both ends.
        ASSERT_EQ(rings[ring].size(), 37u);
        const double radius = factors[ring] * 20;
        // Starts at -45 degrees (lower right, y down), ends at 225 (lower left).
        EXPECT_NEAR(rings[ring].front().x, 20 + radius * std::sqrt(0.5), 1e-9);
        EXPECT_NEAR(rings[ring].front().y, 10 + radius * std::sqrt(0.5), 1e-9);
        EXPECT_NEAR(rings[ring].back().x, 20 - radius * std::sqrt(0.5), 1e-9);
        EXPECT_NEAR(rings[ring].back().y, 10 + radius * std::sqrt(0.5), 1e-9);
        // Point 18 is at 18 x 7.5 - 45 = 90 degrees: the top.
        EXPECT_NEAR(rings[ring][18].x, 20, 1e-9);
        EXPECT_NEAR(rings[ring][18].y, 10 - radius, 1e-9);
    }
}

TEST(ReferenceHubLookTest, GridColumnsAreAtLeast48Wide) {
    // With a gap of 8, two columns need 48 + 8 + 48 = 104, so 103 still gives one. At 326, six
    // would need 328, so five share 326 - 32 = 294, or 58.8 each. A width of 30 keeps one column
    // of 30, below the usual 48.
    const std::pair<double, HubFileGridColumns> cases[] = {
        {30, {1, 30}}, {103, {1, 103}}, {104, {2, 48}}, {326, {5, 58.8}}, {296, {5, 52.8}},
    };
    for (const auto& [width, columns] : cases) {
        const auto computed = hubFileGridColumns(width);
        EXPECT_EQ(computed.count, columns.count) << width;
        EXPECT_NEAR(computed.width, columns.width, 1e-9) << width;
    }
}

TEST(ReferenceHubLookTest, DisplayNameDropsTheExtension) {
    EXPECT_EQ(referenceFileDisplayName("Lookbook.pdf"), "Lookbook");
    // Only the part after the last dot goes.
    EXPECT_EQ(referenceFileDisplayName("shoot.v2.final.jpg"), "shoot.v2.final");
    EXPECT_EQ(referenceFileDisplayName("Notes"), "Notes");
}

}  // namespace
}  // namespace lumora
