#include <gtest/gtest.h>

#include "ui/PopoverGeometry.h"

namespace lumora {
namespace {

// A 1920 x 1080 screen; the strip's controls sit along its top edge.
const platform::Rect screen{0, 0, 1920, 1080};

TEST(PopoverGeometryTests, OpensBesideTheAnchorWithTheArrowOnItsCentre) {
    struct Case {
        const char* name;
        platform::Rect anchor;
        PopoverEdge preferred;
        PopoverPlacement expected;
    };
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

TEST(PopoverGeometryTests, WithoutRoomOnEitherSideThePreferredEdgeStays) {
    const PopoverPlacement placement =
        placePopover({400, 100, 100, 30}, 300, 150, PopoverEdge::bottom, {0, 0, 1920, 250});
    EXPECT_EQ(placement.edge, PopoverEdge::bottom);
    EXPECT_DOUBLE_EQ(placement.frame.y, 130);
}

TEST(PopoverGeometryTests, ABodyTooSmallForItsCornersCentresTheArrow) {
    const PopoverPlacement placement =
        placePopover({100, 10, 10, 10}, 30, 40, PopoverEdge::bottom, screen);
    EXPECT_DOUBLE_EQ(placement.arrowOffset, 15);
}

}  // namespace
}  // namespace lumora
