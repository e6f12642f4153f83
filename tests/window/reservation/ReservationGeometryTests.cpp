/*
 * Checks the geometry behind reserving a band of the screen for the strip, using plain rectangles
 * and no windows. A strip's rectangle gives its edge, the edge gives the band and the free area,
 * and from these comes the frame a window is moved to. Further tests decide whether a moved window
 * is still where it was put, choose a screen for a rectangle, and convert between global
 * coordinates, with y upward, and top-down display coordinates. Most expectations share the
 * two-screen layout and the top strip below.
 */
#include <gtest/gtest.h>

#include "window/reservation/ReservationGeometry.h"

namespace lumora::reservation {
namespace {

// A screen with a 25-point panel at the top (the visible frame ends at 875), and a taller second
// screen to its right, level at the top and reaching 180 points lower.
const Screen laptop{1, {0, 0, 1440, 900}, {0, 0, 1440, 875}};
// Its top is -180 + 1080 = 900, the same as the laptop's.
const Screen external{2, {1440, -180, 1920, 1080}, {1440, -180, 1920, 1080}};
const ScreenLayout layout{{laptop, external}, laptop};
// The strip ends at 793 + 82 = 875, exactly the top of the laptop's visible frame.
const Rect topStrip{0, 793, 1440, 82};

TEST(ReservationGeometryTest, TopStripBandAndFreeArea) {
    const Rect visible = laptop.visibleFrame;
    const Rect clipped = platform::intersection(topStrip, visible);
    ASSERT_EQ(inferReservedEdge(clipped, visible), DockEdge::top);
    EXPECT_EQ(reservedBand(DockEdge::top, clipped, visible), (Rect{0, 793, 1440, 82}));
    EXPECT_EQ(availableArea(DockEdge::top, clipped, visible), (Rect{0, 0, 1440, 793}));
}

struct EdgeCase {
    const char* name;
    Rect reserved;
    Rect visible;
    DockEdge edge;
    // The visible frame less a band as deep as the strip, measured from the edge and not from
    // where the strip lies.
    Rect area;
};

// The longer side gives the direction, and a square counts as horizontal. The strip's centre then
// picks the edge, with ties going to bottom or left: 359 + 41 = 400 is half of 800, so the edge is
// the bottom and the free area starts at 82, not at the strip's own top of 441.
TEST(ReservationGeometryTest, EdgeIsInferredFromTheStripsPlace) {
    const Rect visible{0, 0, 1000, 800};
    const EdgeCase cases[] = {
        {"top", {0, 718, 1000, 82}, visible, DockEdge::top, {0, 0, 1000, 718}},
        {"bottom", {0, 0, 1000, 82}, visible, DockEdge::bottom, {0, 82, 1000, 718}},
        {"centred horizontal counts as bottom",
         {0, 359, 1000, 82},
         visible,
         DockEdge::bottom,
         {0, 82, 1000, 718}},
        {"as wide as tall is horizontal",
         {0, 0, 82, 82},
         visible,
         DockEdge::bottom,
         {0, 82, 1000, 718}},
        {"left", {0, 0, 82, 800}, visible, DockEdge::left, {82, 0, 918, 800}},
        {"right", {918, 0, 82, 800}, visible, DockEdge::right, {0, 0, 918, 800}},
        {"centred upright counts as left",
         {459, 0, 82, 800},
         visible,
         DockEdge::left,
         {82, 0, 918, 800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect clipped = platform::intersection(c.reserved, c.visible);
        EXPECT_EQ(inferReservedEdge(clipped, c.visible), c.edge);
        EXPECT_EQ(availableArea(c.edge, clipped, c.visible), c.area);
    }
}

struct TargetCase {
    const char* name;
    // Lets a large window fill the free area instead of only being shifted clear of the strip.
    bool expandLargeWindows;
    Rect window;
    Rect reserved;
    Rect expected;
};

TEST(ReservationGeometryTest, TargetFrameClearsTheStrip) {
    const TargetCase cases[] = {
        {"moved down, x and size kept",
         false,
         {100, 450, 600, 400},
         topStrip,
         {100, 393, 600, 400}},
        {"taller than the free area takes its whole height",
         false,
         {100, 50, 600, 850},
         topStrip,
         {100, 0, 600, 793}},
        {"a small window grows to 40 by 40", false, {10, 840, 30, 30}, topStrip, {10, 753, 40, 40}},
        {"clear of the strip stays", false, {100, 100, 600, 400}, topStrip, {100, 100, 600, 400}},
        {"a window on the other screen stays",
         false,
         {1600, 600, 400, 400},
         topStrip,
         {1600, 600, 400, 400}},
        {"a 39-point free area moves nothing",
         false,
         {100, 10, 300, 300},
         {0, 39, 1440, 836},
         {100, 10, 300, 300}},
        {"fractions are made integral",
         false,
         {100.5, 450.25, 600, 400},
         topStrip,
         {100, 393, 601, 400}},
        // 90 % of the visible frame in both directions.
        {"a large window takes the free area",
         true,
         {72, 43, 1296, 788},
         topStrip,
         {0, 0, 1440, 793}},
        {"without expanding a large window is only clamped",
         false,
         {72, 43, 1296, 788},
         topStrip,
         {72, 5, 1296, 788}},
        {"a large window sticking out by 3 takes the free area",
         true,
         {-3, 0, 1300, 700},
         topStrip,
         {0, 0, 1440, 793}},
        {"a large window sticking out by 2 stays",
         true,
         {-2, 0, 1300, 700},
         topStrip,
         {-2, 0, 1300, 700}},
        {"a left strip pushes right",
         false,
         {20, 100, 400, 300},
         {0, 0, 82, 875},
         {82, 100, 400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(targetFrame(layout, c.expandLargeWindows, c.window, c.reserved), c.expected);
    }
}

// A window still counts as pushed if it kept its size and either stayed within the tolerance or
// slid towards the strip's edge by about the band's depth. From 393 to 475 is 82, the depth of the
// top strip. From 82 to -5 is 87, which still passes, while 393 to 600 is 207 and does not. A
// shift of 300 along the strip means someone else placed it.
TEST(ReservationGeometryTest, APushedWindowIsStillWherePutOrSlidIntoTheFreedBand) {
    // Pushed just below the top strip (global coordinates, y upward: the strip starts at 793).
    const Rect pushed{100, 393, 600, 400};
    const Rect leftStrip{0, 0, 82, 875};
    const Rect pushedRight{82, 200, 600, 400};
    struct Case {
        const char* name;
        Rect now;
        Rect pushed;
        Rect reserved;
        bool expected;
    };
    const Case cases[] = {
        {"where it was put", pushed, pushed, topStrip, true},
        {"within the tolerance", {102, 391, 600, 400}, pushed, topStrip, true},
        {"slid up to the screen's top edge", {100, 475, 600, 400}, pushed, topStrip, true},
        {"slid to the left edge", {0, 200, 600, 400}, pushedRight, leftStrip, true},
        {"slid and kept beyond its border", {-5, 200, 600, 400}, pushedRight, leftStrip, true},
        {"moved along the strip by the user", {400, 475, 600, 400}, pushed, topStrip, false},
        {"resized by the user", {100, 475, 600, 300}, pushed, topStrip, false},
        {"moved down, away from the band", {100, 300, 600, 400}, pushed, topStrip, false},
        {"moved further than the band is deep", {100, 600, 600, 400}, pushed, topStrip, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(isWherePushed(each.now, each.pushed, each.reserved), each.expected) << each.name;
    }
}

// With screens this window would be lowered, since 450 + 400 = 850 reaches into the strip. An
// empty layout must hand back the input unchanged.
TEST(ReservationGeometryTest, WithoutScreensNothingMovesAndNothingConverts) {
    const ScreenLayout none;
    const Rect window{100, 450, 600, 400};
    EXPECT_EQ(targetFrame(none, true, window, topStrip), window);
    EXPECT_EQ(globalFrameFromDisplay(none, window), window);
    EXPECT_EQ(displayFrameFromGlobal(none, window), window);
}

TEST(ReservationGeometryTest, ScreenChoiceOutsideEveryScreenTakesTheNearestEarlierFirst) {
    // Left of the laptop, and below the gap between two screens at equal distance.
    EXPECT_EQ(screenForGlobalRect(layout, {-500, 100, 50, 50}), laptop);
    EXPECT_EQ(screenForGlobalRect(layout, {4000, 100, 50, 50}), external);
    const Screen left{1, {0, 0, 100, 100}, {0, 0, 100, 100}};
    const Screen right{2, {200, 0, 100, 100}, {200, 0, 100, 100}};
    const ScreenLayout pair{{left, right}, left};
    // The rectangle spans 140 to 160, 40 from either screen, so list order decides.
    EXPECT_EQ(screenForGlobalRect(pair, {140, 40, 20, 20}), left);
    // The largest overlap wins over the earlier screen.
    EXPECT_EQ(screenForGlobalRect(pair, {90, 0, 150, 10}), right);
}

// The flip is taken from the top of the screen holding the rectangle: 900 - 25 - 400 = 475, and
// 900 - 1000 - 50 = -150. Each pair is checked in both directions, so the two functions must stay
// inverses.
TEST(ReservationGeometryTest, DisplayAndGlobalCoordinatesConvertPerScreen) {
    // Top-down, both screens start at y 0; the laptop ends at 900, the external screen at 1080.
    EXPECT_EQ(globalFrameFromDisplay(layout, {100, 25, 600, 400}), (Rect{100, 475, 600, 400}));
    EXPECT_EQ(globalFrameFromDisplay(layout, {1500, 1000, 300, 50}), (Rect{1500, -150, 300, 50}));
    EXPECT_EQ(displayFrameFromGlobal(layout, {100, 475, 600, 400}), (Rect{100, 25, 600, 400}));
    EXPECT_EQ(displayFrameFromGlobal(layout, {1500, -150, 300, 50}), (Rect{1500, 1000, 300, 50}));
}

struct ScaledCase {
    const char* name;
    Rect display;
    Rect global;
};

// Pixels are halved before the flip: 164 and 600 become 82 and 300, and 900 - 82 - 300 = 518. The
// neighbour's x is the same in both systems, so global coordinates have a gap from 1440 to 2880
// between the screens.
TEST(ReservationGeometryTest, AScaledScreenCountsTwoPixelsToThePoint) {
    // The laptop shows at twice the size: 2880 x 1800 pixels. The unscaled screen beside it
    // starts where the laptop's pixels end, as the window system places it.
    const Screen scaled{1, {0, 0, 1440, 900}, {0, 0, 1440, 875}, 2};
    const Screen beside{2, {2880, -180, 1920, 1080}, {2880, -180, 1920, 1080}};
    const ScreenLayout mixed{{scaled, beside}, scaled};
    const ScaledCase cases[] = {
        {"on the scaled screen", {200, 50, 1200, 800}, {100, 475, 600, 400}},
        {"just below a top strip", {0, 164, 1000, 600}, {0, 518, 500, 300}},
        {"on the unscaled screen", {3000, 1000, 300, 50}, {3000, -150, 300, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(globalFrameFromDisplay(mixed, c.display), c.global);
        EXPECT_EQ(displayFrameFromGlobal(mixed, c.global), c.display);
    }
    EXPECT_EQ(displayBounds(mixed, scaled), (Rect{0, 0, 2880, 1800}));
}

TEST(ReservationGeometryTest, RectanglesAreComparedIntegral) {
    EXPECT_EQ(integral({10.4, 20, 300, 82}), (Rect{10, 20, 301, 82}));
    EXPECT_TRUE(framesNearlyEqual({0, 0, 10, 10}, {1.25, -1.25, 11.25, 8.75}, 1.25));
    EXPECT_FALSE(framesNearlyEqual({0, 0, 10, 10}, {0, 0, 10, 11.3}, 1.25));
}

}  // namespace
}  // namespace lumora::reservation
