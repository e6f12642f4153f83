/*
 * Checks the geometry that places an 82-point-thick strip on a screen: docking, size limits, the
 * second strip, screen choice, click zones and snapping. Rectangles are bottom-up, so y grows
 * upward and a rectangle's top edge is its y plus its height. The larger tests feed a table of
 * inputs through one function and compare whole rectangles, so a slip in any one coordinate fails
 * the row. Expected values are written out rather than computed, which means that a change to the
 * thickness, the minimum length or a gap has to be carried into the tables by hand.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/FixedScreens.h"
#include "window/DockGeometry.h"

namespace lumora {
namespace {

using platform::FixedScreens;

// A laptop screen with a 25-point panel at the bottom, and a second screen to its right.
const Screen laptop{1, {0, 0, 1440, 900}, {0, 25, 1440, 875}};
// The full frame ends at -180 + 1080 = 900, level with the laptop's top, but the visible frame
// ends at 870. The negative y catches arithmetic that takes 0 as the lowest coordinate.
const Screen external{2, {1440, -180, 1920, 1080}, {1440, -180, 1920, 1050}};

// `usable` is the area left beside panels, so a docked frame touches the panel's edge and not the
// physical edge of the screen.
struct DockedCase {
    DockEdge edge;
    Rect usable;
    Rect expected;
};

// The far edges subtract the thickness from the end of the usable area: the laptop's top is 25 +
// 875 - 82 = 818, its right 1440 - 82 = 1358, and the external screen's right 1440 + 1920 - 82 =
// 3278. A 60-point-high area still gets an 82-point top strip, which therefore starts at 60 - 82 =
// -22.
TEST(DockGeometryTest, DockedFrameFillsEachEdgeOfEachScreen) {
    const DockedCase cases[] = {
        {DockEdge::top, laptop.visibleFrame, {0, 818, 1440, 82}},
        {DockEdge::bottom, laptop.visibleFrame, {0, 25, 1440, 82}},
        {DockEdge::left, laptop.visibleFrame, {0, 25, 82, 875}},
        {DockEdge::right, laptop.visibleFrame, {1358, 25, 82, 875}},
        {DockEdge::top, external.visibleFrame, {1440, 788, 1920, 82}},
        {DockEdge::bottom, external.visibleFrame, {1440, -180, 1920, 82}},
        {DockEdge::left, external.visibleFrame, {1440, -180, 82, 1050}},
        {DockEdge::right, external.visibleFrame, {3278, -180, 82, 1050}},
        // A sidebar never grows wider than the screen; a horizontal strip stays 82 high.
        {DockEdge::left, {0, 0, 60, 700}, {0, 0, 60, 700}},
        {DockEdge::right, {0, 0, 60, 700}, {0, 0, 60, 700}},
        {DockEdge::top, {0, 0, 800, 60}, {0, -22, 800, 82}},
        // No screen: zero length.
        {DockEdge::top, {}, {0, -82, 0, 82}},
        {DockEdge::left, {}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dockedFrame(c.edge, c.usable), c.expected)
            << toRawValue(c.edge) << " on " << c.usable.width << "x" << c.usable.height;
    }
}

TEST(DockGeometryTest, UsableFrameFallsBackToTheMainThenTheFirstScreen) {
    FixedScreens two({laptop, external}, 2);
    EXPECT_EQ(usableFrame(two, laptop), laptop.visibleFrame);
    // With no screen given, the main screen wins over the first in the list, which is why the main
    // one here is number 2.
    EXPECT_EQ(usableFrame(two, std::nullopt), external.visibleFrame);
    FixedScreens none;
    // Without screens the result is an empty rectangle, an input the other functions must
    // therefore accept.
    EXPECT_EQ(usableFrame(none, std::nullopt), Rect{});
}

// `frame` is where the strip was dragged or resized to; `expected` is that frame after its length,
// thickness and origin are corrected.
struct ConstrainedCase {
    const char* name;
    Rect frame;
    DockEdge edge;
    Rect usable;
    Rect expected;
};

// Length is limited first and position after it, because the room left for the origin depends on
// the length: 740 + 800 passes 1440, so x becomes 1440 - 800 = 640. The usable length beats the
// 600-point minimum, so a 500-point screen gives 500. With an empty area the origin stays and the
// length still grows to 600, along the width in that row although the edge is left.
TEST(DockGeometryTest, ConstrainedFrameKeepsLengthWithinLimitsAndInsideTheScreen) {
    const Rect wide = laptop.visibleFrame;
    const ConstrainedCase cases[] = {
        {"short strip grows to 600", {100, 400, 400, 82}, DockEdge::top, wide, {100, 400, 600, 82}},
        {"long strip cut to usable width",
         {0, 400, 2000, 82},
         DockEdge::top,
         wide,
         {0, 400, 1440, 82}},
        {"narrow screen gives its width",
         {0, 100, 900, 82},
         DockEdge::bottom,
         {0, 0, 500, 700},
         {0, 100, 500, 82}},
        {"dragged below the bottom is lifted",
         {200, -40, 800, 82},
         DockEdge::top,
         wide,
         {200, 25, 800, 82}},
        {"dragged above the top is lowered",
         {200, 880, 800, 82},
         DockEdge::top,
         wide,
         {200, 818, 800, 82}},
        {"right end beyond the screen is pushed back",
         {740, 400, 800, 82},
         DockEdge::top,
         wide,
         {640, 400, 800, 82}},
        {"thickness is reset", {100, 400, 800, 140}, DockEdge::bottom, wide, {100, 400, 800, 82}},
        {"sidebar keeps its length",
         {300, 100, 82, 700},
         DockEdge::left,
         wide,
         {300, 100, 82, 700}},
        {"short sidebar grows", {300, 100, 82, 300}, DockEdge::right, wide, {300, 100, 82, 600}},
        {"sidebar pushed inside",
         {1400, 500, 120, 700},
         DockEdge::right,
         wide,
         {1358, 200, 82, 700}},
        {"no usable area keeps the origin",
         {30, 40, 300, 20},
         DockEdge::left,
         {},
         {30, 40, 600, 82}},
    };
    for (const auto& c : cases) {
        const auto result = constrainedFrame(c.frame, c.edge, c.usable);
        EXPECT_EQ(result, c.expected) << c.name;
        // A corrected frame must pass through a second time unchanged, or a strip corrected
        // repeatedly would keep moving. The row with no usable area is left out of this check.
        if (c.usable.width > 0) {
            EXPECT_EQ(constrainedFrame(result, c.edge, c.usable), result) << c.name << " again";
        }
    }
}

// `reference` is the first strip's frame, or empty when there is none to keep clear of.
struct SecondaryCase {
    const char* name;
    std::optional<Rect> reference;
    Rect usable;
    DockEdge edge;
    Rect expected;
};

// The second strip takes the reference's length and is centred: y = 25 + (875 - 82) / 2 = 421.5.
// If that overlaps the reference, it moves beside it with a 16-point gap: right at 679 + 82 + 16 =
// 777, or below at 430 - 16 - 82 = 332. Where that side has no room it takes the other one, as
// with 40 + 82 + 16 = 138.
TEST(DockGeometryTest, SecondStripFloatsCentredOrBesideTheFirst) {
    const Rect usable = laptop.visibleFrame;
    const SecondaryCase cases[] = {
        {"centre clear of a top strip",
         Rect{0, 818, 1440, 82},
         usable,
         DockEdge::top,
         {0, 421.5, 1440, 82}},
        {"sidebar in the middle: goes right of it",
         Rect{679, 25, 82, 875},
         usable,
         DockEdge::left,
         {777, 25, 82, 875}},
        {"horizontal over the centre: goes below",
         Rect{0, 430, 1000, 82},
         usable,
         DockEdge::top,
         {220, 332, 1000, 82}},
        {"no room below: goes above",
         Rect{0, 40, 1440, 82},
         {0, 0, 1440, 260},
         DockEdge::bottom,
         {0, 138, 1440, 82}},
        {"sidebar at the right end: goes left of it",
         Rect{1358, 25, 82, 875},
         {1200, 25, 240, 875},
         DockEdge::right,
         {1260, 25, 82, 875}},
        {"no reference: usable length", std::nullopt, usable, DockEdge::top, {0, 421.5, 1440, 82}},
        {"reference on another screen is ignored",
         Rect{2000, 0, 700, 82},
         usable,
         DockEdge::top,
         {0, 421.5, 1440, 82}},
        {"short reference keeps 600",
         Rect{0, 818, 300, 82},
         usable,
         DockEdge::top,
         {420, 421.5, 600, 82}},
        {"no usable area docks", Rect{0, 0, 10, 10}, {}, DockEdge::top, {0, -82, 0, 82}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(secondaryStripFrame(c.reference, c.usable, c.edge), c.expected) << c.name;
    }
}

// The two screens share the line x = 100, so the points and frames near it show which side wins.
TEST(DockGeometryTest, ScreenChoiceByOverlapAndContainment) {
    const Screen left{1, {0, 0, 100, 100}, {0, 0, 100, 100}};
    const Screen right{2, {100, 0, 100, 100}, {100, 0, 100, 100}};
    const std::vector<Screen> both{left, right};
    // 500 against 700 square points.
    EXPECT_EQ(screenForFrame(both, {95, 0, 12, 100})->number, 2);
    EXPECT_EQ(screenForFrame(both, {50, 0, 100, 10})->number, 1) << "ties keep the first screen";
    // A frame that touches neither screen still gets the first one here, while
    // `screenOverlappingMost` gives nothing for the same frame.
    EXPECT_EQ(screenForFrame(both, {500, 500, 10, 10})->number, 1);
    EXPECT_FALSE(screenForFrame({}, {0, 0, 10, 10}));
    EXPECT_FALSE(screenOverlappingMost(both, Rect{500, 500, 10, 10}));
    EXPECT_FALSE(screenOverlappingMost(both, std::nullopt));
    EXPECT_EQ(screenOverlappingMost(both, Rect{95, 0, 12, 100})->number, 2);
    // A screen includes its left edge but not its right one: x = 100 belongs to the second screen,
    // and x = 200 to neither.
    EXPECT_EQ(screenContaining(both, {100, 50})->number, 2);
    EXPECT_EQ(screenContaining(both, {99.5, 50})->number, 1);
    EXPECT_FALSE(screenContaining(both, {200, 50}));
}

// The tolerance applies to each of the four values separately and includes 0.75 itself, so several
// small differences do not add up to a mismatch.
TEST(DockGeometryTest, FramesMatchWithinThreeQuarterPoints) {
    const Rect frame{10, 20, 300, 82};
    EXPECT_TRUE(framesMatch(frame, {10.75, 20, 300, 82}));
    EXPECT_TRUE(framesMatch(frame, {10, 19.25, 300.75, 81.25}));
    EXPECT_FALSE(framesMatch(frame, {10.76, 20, 300, 82}));
    EXPECT_FALSE(framesMatch(frame, {10, 20, 300, 82.76}));
}

// The minimum and maximum thickness are equal, so only the length can be resized, from 600 upward.
// For a sidebar the two axes swap.
TEST(DockGeometryTest, SizeLimitsFixTheThickness) {
    constexpr double unbounded = std::numeric_limits<double>::max();
    EXPECT_EQ(sizeLimits(DockEdge::top), (SizeLimits{{600, 82}, {unbounded, 82}}));
    EXPECT_EQ(sizeLimits(DockEdge::right), (SizeLimits{{82, 600}, {82, unbounded}}));
}

// Each end is 4% of the length, 1440 * 0.04 = 57.6, kept between 48 and 96. The band between the
// ends runs from y = 52 up to, but not including, 78. The outer 4 points do not count even at the
// ends, so y = 3.9 misses and y = 4 hits.
TEST(DockGeometryTest, RefitZoneIsTheEndsAndTheTopBand) {
    const Rect strip{0, 0, 1440, 82};
    struct Case {
        Point point;
        bool inside;
    };
    const Case cases[] = {
        {{57.6, 10}, true},   {{57.7, 10}, false}, {{1382.4, 10}, true}, {{700, 52}, true},
        {{700, 51.9}, false}, {{10, 3.9}, false},  {{10, 4}, true},      {{700, 78}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isInRefitClickZone(c.point, strip), c.inside) << c.point.x << "," << c.point.y;
    }
    // A narrow strip keeps 48-point ends; a very wide one stops at 96.
    EXPECT_TRUE(isInRefitClickZone({48, 10}, {0, 0, 900, 82}));
    // 4% of 4000 would be 160, so the upper limit of 96 applies.
    EXPECT_TRUE(isInRefitClickZone({96, 10}, {0, 0, 4000, 82}));
    EXPECT_FALSE(isInRefitClickZone({96.5, 10}, {0, 0, 4000, 82}));
    // Both ends of a sidebar cover its whole width.
    EXPECT_TRUE(isInRefitClickZone({41, 400}, {0, 0, 82, 875}));
}

// The distance is measured between matching edges: a top strip at y = 778 ends at 860, 40 below
// 900. The rows at the bottom and right are 46 away and still count, while 50 does not.
TEST(DockGeometryTest, SnapOnlyNearTheStripsOwnEdge) {
    const Rect usable = laptop.visibleFrame;
    EXPECT_TRUE(isNearDockEdge({0, 778, 900, 82}, DockEdge::top, usable));   // 40 below
    EXPECT_FALSE(isNearDockEdge({0, 768, 900, 82}, DockEdge::top, usable));  // 50 below
    EXPECT_TRUE(isNearDockEdge({500, 71, 900, 82}, DockEdge::bottom, usable));
    EXPECT_TRUE(isNearDockEdge({1312, 25, 82, 700}, DockEdge::right, usable));
    EXPECT_FALSE(isNearDockEdge({0, 25, 82, 700}, DockEdge::right, usable));
    // An empty area is never near, even though this frame sits exactly on its left edge.
    EXPECT_FALSE(isNearDockEdge({0, 0, 82, 700}, DockEdge::left, {}));
}

// A horizontal strip takes the screen's full width but keeps its height on the screen, lowered
// only if it sticks out: 900 becomes 870 - 82 = 788. A sidebar goes to its own edge at full
// height.
TEST(DockGeometryTest, ScreenEdgeFitTakesTheNewScreensWidthOrEdge) {
    const Rect usable = external.visibleFrame;
    EXPECT_EQ(screenEdgeFitFrame({1500, 300, 900, 82}, DockEdge::top, usable),
              (Rect{1440, 300, 1920, 82}));
    EXPECT_EQ(screenEdgeFitFrame({1500, 900, 900, 82}, DockEdge::top, usable),
              (Rect{1440, 788, 1920, 82}));
    EXPECT_EQ(screenEdgeFitFrame({1500, 300, 82, 700}, DockEdge::right, usable),
              (Rect{3278, -180, 82, 1050}));
}

TEST(DockGeometryTest, ReservedRectangleIsIntegral) {
    // Edges are rounded outward so that the strip is fully covered: the right edge 110.6 becomes
    // 111, giving 111 - 10 = 101, and the top 102.1 becomes 103, giving 103 - 20 = 83.
    EXPECT_EQ(reservedRectangle({10.4, 20.6, 100.2, 81.5}), (Rect{10, 20, 101, 83}));
    // A negative width is turned round first, so the rectangle runs from 50 to 100.
    EXPECT_EQ(reservedRectangle({100, 100, -50, 82}), (Rect{50, 100, 50, 82}));
}

TEST(ScreensTest, FlipBetweenTopDownAndBottomUp) {
    // A 1440x900 primary screen with a second one 1080 high to its right, top-aligned.
    EXPECT_EQ(platform::flippedVertically({0, 0, 1440, 82}, 900), (Rect{0, 818, 1440, 82}));
    // The new y is 900 - 0 - 1080 = -180. Both screens flip around the primary screen's height,
    // not their own.
    EXPECT_EQ(platform::flippedVertically({1440, 0, 1920, 1080}, 900),
              (Rect{1440, -180, 1920, 1080}));
    // Flipping twice restores the rectangle, so one function serves both directions.
    const Rect any{12, 34, 56, 78};
    EXPECT_EQ(platform::flippedVertically(platform::flippedVertically(any, 900), 900), any);
}

}  // namespace
}  // namespace lumora
