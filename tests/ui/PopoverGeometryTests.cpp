/*
 * Checks where a popover goes beside its anchor, and how its frame becomes whole window pixels.
 * Placement takes the anchor, the body size, the preferred edge and the screen, and gives the
 * frame, the edge finally used and the arrow's offset along that side. Fixed tables pin single
 * results, and a sweep over many anchors checks the general rules. The last test makes integer
 * windows at several display scales, where rounding could push one past the screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/PopoverGeometry.h"

namespace lumora {
namespace {

// A 1920 x 1080 screen; the strip's controls sit along its top edge.
const platform::Rect screen{0, 0, 1920, 1080};

// The frame is 8 longer than the 300 by 200 body in the direction away from the anchor, hence 208
// high below it and 308 wide beside it. In the first row the anchor's centre is 400 + 50 = 450, so
// the frame starts at 450 - 150 = 300 and the arrow sits 150 along it.
TEST(PopoverGeometryTests, OpensBesideTheAnchorWithTheArrowOnItsCentre) {
    struct Case {
        const char* name;
        platform::Rect anchor;
        PopoverEdge preferred;
        PopoverPlacement expected;
    };
    // In the flip row, 1030 + 208 would end at 1238, past 1080, so the frame ends at the anchor's
    // top instead: 1000 - 208 = 792. In the corner row the frame is held at 1920 - 300 = 1620; the
    // anchor's centre at 1915 would put the arrow at 295, but it stops at 281, 19 from the end.
    for (const Case& row : {
             Case{"below a strip button",
                  {400, 10, 100, 30},
                  PopoverEdge::bottom,
                  {{300, 40, 300, 208}, PopoverEdge::bottom, 150}},
             Case{"no room below flips above",
                  {400, 1000, 100, 30},
                  PopoverEdge::bottom,
                  {{300, 792, 300, 208}, PopoverEdge::top, 150}},
             Case{"above when asked and there is room",
                  {400, 500, 100, 30},
                  PopoverEdge::top,
                  {{300, 292, 300, 208}, PopoverEdge::top, 150}},
             Case{"pushed in at the left edge, arrow follows the anchor",
                  {0, 10, 60, 30},
                  PopoverEdge::bottom,
                  {{0, 40, 300, 208}, PopoverEdge::bottom, 30}},
             Case{"anchor at the very corner: arrow stops short of the corner",
                  {1910, 10, 10, 30},
                  PopoverEdge::bottom,
                  {{1620, 40, 300, 208}, PopoverEdge::bottom, 281}},
             Case{"beside a sidebar row",
                  {100, 400, 200, 40},
                  PopoverEdge::right,
                  {{300, 320, 308, 200}, PopoverEdge::right, 100}},
         }) {
        SCOPED_TRACE(row.name);
        const PopoverPlacement placement =
            placePopover(row.anchor, 300, 200, row.preferred, screen);
        EXPECT_EQ(placement.frame, row.expected.frame);
        EXPECT_EQ(placement.edge, row.expected.edge);
        EXPECT_DOUBLE_EQ(placement.arrowOffset, row.expected.arrowOffset);
    }
}

TEST(PopoverGeometryTests, ABodyThatCannotFitShrinksToTheRoomOnTheRoomierSide) {
    struct Case {
        const char* name;
        platform::Rect anchor;
        double bodyWidth;
        double bodyHeight;
        PopoverEdge preferred;
        platform::Rect screen;
        PopoverPlacement expected;
    };
    // In the first row 120 is free below the anchor and 100 above, and neither holds 158, so the
    // frame stays below with height 120. In the second, 150 above beats 70 below. In the last,
    // nothing is free to the right of 1366, so the frame takes the 1290 on the left.
    for (const Case& row : {
             Case{"more room below: stays below, as high as the room",
                  {400, 100, 100, 30},
                  300,
                  150,
                  PopoverEdge::bottom,
                  {0, 0, 1920, 250},
                  {{300, 130, 300, 120}, PopoverEdge::bottom, 150}},
             Case{"more room above: flips above, as high as the room",
                  {400, 150, 100, 30},
                  300,
                  200,
                  PopoverEdge::bottom,
                  {0, 0, 1920, 250},
                  {{300, 0, 300, 150}, PopoverEdge::top, 150}},
             Case{"wider than the screen: as wide as the screen",
                  {600, 10, 100, 30},
                  1500,
                  200,
                  PopoverEdge::bottom,
                  {0, 0, 1366, 768},
                  {{0, 40, 1366, 208}, PopoverEdge::bottom, 650}},
             Case{"beside a right-hand sidebar: flips left, as wide as the room",
                  {1290, 300, 76, 40},
                  1400,
                  200,
                  PopoverEdge::right,
                  {0, 0, 1366, 768},
                  {{0, 220, 1290, 200}, PopoverEdge::left, 100}},
         }) {
        SCOPED_TRACE(row.name);
        const PopoverPlacement placement =
            placePopover(row.anchor, row.bodyWidth, row.bodyHeight, row.preferred, row.screen);
        EXPECT_EQ(placement.frame, row.expected.frame);
        EXPECT_EQ(placement.edge, row.expected.edge);
        EXPECT_DOUBLE_EQ(placement.arrowOffset, row.expected.arrowOffset);
    }
}

TEST(PopoverGeometryTests, EveryFrameLiesInsideTheScreenAndItsArrowOnTheAnchor) {
    // Anchors along every edge of a 1366 x 768 screen, popovers of the strip's sizes.
    const platform::Rect small{0, 0, 1366, 768};
    for (const PopoverEdge preferred :
         {PopoverEdge::bottom, PopoverEdge::top, PopoverEdge::left, PopoverEdge::right}) {
        for (const platform::Rect anchor :
             {platform::Rect{1330, 4, 36, 30}, platform::Rect{0, 4, 36, 30},
              platform::Rect{1330, 734, 36, 30}, platform::Rect{4, 700, 74, 60},
              platform::Rect{1290, 360, 76, 40}, platform::Rect{600, 0, 120, 82}}) {
            // The second size is higher than the screen's 768, so shrinking is covered along with
            // flipping and pushing in.
            for (const auto& [width, height] : {std::pair{310.0, 420.0}, {590.0, 900.0}}) {
                const auto placement = placePopover(anchor, width, height, preferred, small);
                const auto& frame = placement.frame;
                EXPECT_GE(frame.minX(), small.minX());
                EXPECT_LE(frame.maxX(), small.maxX());
                EXPECT_GE(frame.minY(), small.minY());
                EXPECT_LE(frame.maxY(), small.maxY());
                const bool vertical =
                    placement.edge == PopoverEdge::top || placement.edge == PopoverEdge::bottom;
                // The offset runs from the frame's left end for top and bottom and from its upper
                // end for left and right, so the tip is compared with the anchor on that same
                // axis.
                const double tip = (vertical ? frame.x : frame.y) + placement.arrowOffset;
                EXPECT_GE(tip, vertical ? anchor.minX() : anchor.minY());
                EXPECT_LE(tip, vertical ? anchor.maxX() : anchor.maxY());
            }
        }
    }
}

// Keeping 19 clear at both ends, as in the corner row above, would need 38, but the side is only
// 30 long, so the arrow goes to the middle: 30 / 2 = 15.
TEST(PopoverGeometryTests, ABodyTooSmallForItsCornersCentresTheArrow) {
    const PopoverPlacement placement =
        placePopover({100, 10, 10, 10}, 30, 40, PopoverEdge::bottom, screen);
    EXPECT_DOUBLE_EQ(placement.arrowOffset, 15);
}

TEST(PopoverGeometryTests, AWindowStaysInsideTheScreensDevicePixelsAtEveryScale) {
    // The laptop screens at their desktops' scales, in logical pixels: 1920 x 1080 at 150 % and
    // 125 %, 1366 x 768 at 150 % (Qt makes it 911 wide), 1920 x 1080 at 200 %.
    struct Case {
        platform::Rect screen;
        double ratio;
    };
    const Case cases[] = {{{0, 0, 1280, 720}, 1.5},
                          {{0, 0, 1536, 864}, 1.25},
                          {{0, 0, 911, 512}, 1.5},
                          {{0, 0, 960, 540}, 2},
                          {{1366, 0, 1920, 1080}, 1}};
    for (const auto& [screen, ratio] : cases) {
        // Part of a device pixel does not count: 911 x 1.5 = 1366.5 leaves 1366. The tiny addend
        // keeps a product that should be whole from dropping by one through rounding error.
        const double deviceWidth = std::floor(screen.width * ratio + 1e-9);
        const double deviceHeight = std::floor(screen.height * ratio + 1e-9);
        // Popovers that reach the screen's far edges from every pixel of a strip's first rows.
        for (int start = 0; start < 90; ++start) {
            // The frame ends exactly at the screen's right and lower edges, whatever start is.
            const platform::Rect frame{screen.maxX() - 300 - start, screen.y + start, 300 + start,
                                       screen.height - start};
            const PixelFrame shown = windowFrameOnScreen(frame, screen, ratio);
            // Position and length are rounded apart, so their sum can pass the edge. At ratio 1.5
            // and a screen height of 720, start 1 gives floor(2.0) + floor(1079.0) = 1081 against
            // 1080, so the window has to move from y = 1 to y = 0. Offsets count from the screen's
            // own origin, as the last screen begins at x = 1366.
            const auto deviceEnd = [ratio](double offset, int length) {
                return std::floor(offset * ratio + 0.5) + std::floor(length * ratio + 0.5);
            };
            EXPECT_LE(deviceEnd(shown.x - screen.x, shown.width), deviceWidth) << ratio;
            EXPECT_LE(deviceEnd(shown.y - screen.y, shown.height), deviceHeight)
                << ratio << " from " << start;
            EXPECT_GE(shown.y, screen.y);
            // The content keeps its size: the window moves back a pixel instead.
            EXPECT_EQ(shown.height, static_cast<int>(frame.height)) << ratio << " from " << start;
            EXPECT_LE(std::abs(shown.y - frame.y), 1);
        }
    }
    // At scale 1 a whole frame is taken as it is.
    EXPECT_EQ(windowFrameOnScreen({10, 82, 392, 998}, screen, 1), (PixelFrame{10, 82, 392, 998}));
    // A frame as high as the screen at 150 % has no room to move: it gives up the pixel.
    EXPECT_EQ(windowFrameOnScreen({0, 0, 300, 511}, {0, 0, 911, 511}, 1.5).height, 510);
}

}  // namespace
}  // namespace lumora
