/*
 * Pins the numbers that size the strip: region widths per width tier, the scale that fits them
 * into the window, the font scale and the compact switches. The logical width is the input that
 * ties these together, since it selects the tier and the tier's widths give the required width
 * used for scaling. Sidebar measures are checked at the end.
 */
#include <gtest/gtest.h>

#include "ui/StripLayout.h"

namespace lumora {
namespace {

struct WorkedCase {
    double L;
    StripWidthTier tier;
    double set, camera, cameraSettings, field, utility, session, tile, required;
};

TEST(StripLayoutTest, RegionWidthsFollowTheTiers) {
    // The tile follows from the session width in each row: (346 - 22) / 3 = 108. The required
    // width may exceed L, as 1364 does at 1200; the strip then has to be scaled down.
    const WorkedCase cases[] = {
        {1200, StripWidthTier::a, 197, 126, 405, 58, 278, 346, 108, 1364},
        {1400, StripWidthTier::a, 197, 126, 405, 58, 278, 442, 140, 1460},
        {1500, StripWidthTier::b, 201.6667, 136, 434.3333, 65, 300, 416, 131.3333, 1500},
        {1600, StripWidthTier::c, 223, 154, 421, 62, 312, 532, 170, 1662},
        {1780, StripWidthTier::d, 223.6667, 190, 502.3333, 82, 312, 532, 170, 1780},
        {1920, StripWidthTier::e, 235, 212, 501, 82, 350, 602, 193.3333, 1920},
        {2560, StripWidthTier::e, 250.6, 212, 636.2, 108, 531, 910.2, 296.0667, 2560},
    };
    for (const auto& c : cases) {
        const auto w = stripRegionWidths(c.L);
        SCOPED_TRACE(c.L);
        EXPECT_EQ(w.tier, c.tier);
        EXPECT_NEAR(w.setWidth, c.set, 0.001);
        EXPECT_EQ(w.cameraWidth, c.camera);
        EXPECT_NEAR(w.cameraSettingsWidth, c.cameraSettings, 0.001);
        EXPECT_EQ(w.fieldWidth, c.field);
        EXPECT_EQ(w.utilityWidth, c.utility);
        EXPECT_NEAR(w.sessionWidth, c.session, 0.001);
        EXPECT_NEAR(w.sessionTileWidth, c.tile, 0.001);
        EXPECT_NEAR(w.requiredWidth, c.required, 0.001);
    }
}

// Lower bounds are inclusive: 1459.99 is still tier a and 1460 is already b. The padding steps
// from 4 to 8 at the same bound as tier c.
TEST(StripLayoutTest, EachTierBoundBelongsToTheHigherTier) {
    EXPECT_EQ(stripRegionWidths(1459.99).tier, StripWidthTier::a);
    EXPECT_EQ(stripRegionWidths(1460).tier, StripWidthTier::b);
    EXPECT_EQ(stripRegionWidths(1560).tier, StripWidthTier::c);
    EXPECT_EQ(stripRegionWidths(1760).tier, StripWidthTier::d);
    EXPECT_EQ(stripRegionWidths(1800).tier, StripWidthTier::e);
    EXPECT_EQ(stripRegionWidths(1559).horizontalPadding, 4);
    EXPECT_EQ(stripRegionWidths(1560).horizontalPadding, 8);
}

struct ScaleCase {
    double width, height, visualScale;
    double logicalWidth, stripScale;
};

TEST(StripLayoutTest, StripScaleFitsTheWindowsWidthAndHeight) {
    // The smaller of the height fit and the width fit wins. At 2800 x 200 with visual scale 2 the
    // logical width is 1400, so the width allows 2 * 1400 / 1460 = 1.918 and the height 200 / 82 =
    // 2.439; the width decides. At a height of 82 the height decides, giving 1. A visual scale of
    // 0.5 does not widen the logical width.
    const ScaleCase cases[] = {
        {1200, 82, 1, 1200, 1200.0 / 1364},
        {1400, 82, 1, 1400, 1400.0 / 1460},
        {1400, 60, 1, 1400, 60.0 / 82},
        {1920, 82, 1, 1920, 1},
        {1920, 82, 0.5, 1920, 1},
        {2800, 200, 2, 1400, 2 * 1400.0 / 1460},
        {2800, 82, 2, 1400, 1},
    };
    for (const auto& c : cases) {
        const auto geometry = stripGeometry(c.width, c.height, 82, c.visualScale);
        EXPECT_DOUBLE_EQ(geometry.logicalWidth, c.logicalWidth) << c.width;
        EXPECT_NEAR(geometry.stripScale, c.stripScale, 1e-9) << c.width << "x" << c.height;
    }
    EXPECT_EQ(stripGeometry(0, 82, 82, 1).logicalWidth, 1) << "never below one point";
}

TEST(StripLayoutTest, TypographyScaleGrowsOnVeryWideStripsOnly) {
    // The points lie on two slopes: 0.06 over the 800 from 1760 to 2560, then 0.03 over the 640 up
    // to 3200, flat after that. So 2160, halfway along the first, gives 1.03.
    const std::pair<double, double> cases[] = {
        {1200, 1.0},   {1760, 1.0},  {2160, 1.03}, {2560, 1.06},
        {2880, 1.075}, {3200, 1.09}, {3840, 1.09},
    };
    for (const auto& [L, scale] : cases) {
        EXPECT_NEAR(dockTypographyScale(L), scale, 1e-9) << L;
    }
    EXPECT_DOUBLE_EQ(responsiveFontSize(12, 1.0), 12);
    EXPECT_NEAR(responsiveFontSize(12, 1.03), 12.36, 1e-9);
    EXPECT_NEAR(responsiveFontSize(12, 1.09), 13.08, 1e-9);
    // Scales outside 1 to 1.09 are clamped: 0.8 leaves 12, and 1.5 gives 12 * 1.09 = 13.08.
    EXPECT_DOUBLE_EQ(responsiveFontSize(12, 0.8), 12);
    EXPECT_NEAR(responsiveFontSize(12, 1.5), 13.08, 1e-9);
}

TEST(StripLayoutTest, CompactFlagsAndSidebarMeasures) {
    EXPECT_TRUE(usesCompactUtilityPanel(1560));
    EXPECT_FALSE(usesCompactUtilityPanel(1800));
    EXPECT_TRUE(usesCompactFormatTypography(1759));
    EXPECT_FALSE(usesCompactFormatTypography(1760));
    EXPECT_EQ(sidebarContentWidth(50), 54);
    EXPECT_EQ(sidebarContentWidth(82), 76);
}

TEST(StripLayoutTest, TheSidebarShowsItsIndicatorsWheneverTheColumnRunsPastTheView) {
    struct Case {
        double viewHeight;
        double columnHeight;
        bool shows;
    };
    // Views of windows 768, 1080 and 1440 high; a tall window whose column still does not fit
    // shows them too.
    for (const auto& [view, column, shows] :
         {Case{748, 1200, true}, Case{1060, 1200, true}, Case{1420, 1200, false},
          Case{748, 748, false}, Case{960, 700, false}}) {
        // The column must be strictly higher than the view: 748 in 748 shows no indicators.
        EXPECT_EQ(sidebarShowsScrollIndicators(view, column), shows) << view << " " << column;
    }
}

}  // namespace
}  // namespace lumora
