#include <gtest/gtest.h>

#include "window/DesktopPanelStrut.h"

namespace lumora {
namespace {

using platform::Rect;
using platform::Size;

// A 1920 x 1080 screen on the left of a 1366 x 768 one whose top lies 312 pixels lower (their
// bottoms aligned): the desktop is 3286 x 1080.
const Rect wide{0, 0, 1920, 1080};
const Rect small{1920, 312, 1366, 768};
const Size desktop{3286, 1080};

struct StrutCase {
    const char* name;
    DockEdge edge;
    Rect strip;
    Rect screen;
    std::optional<DesktopPanelStrut> expected;
};

TEST(DesktopPanelStrutTest, ReservesTheBandFromTheDesktopsEdgeAlongTheStripOnly) {
    const StrutCase cases[] = {
        {"top",
         DockEdge::top,
         {0, 0, 1920, 82},
         wide,
         DesktopPanelStrut{0, 0, 82, 0, 0, 0, 0, 0, 0, 1919, 0, 0}},
        {"bottom",
         DockEdge::bottom,
         {0, 998, 1920, 82},
         wide,
         DesktopPanelStrut{0, 0, 0, 82, 0, 0, 0, 0, 0, 0, 0, 1919}},
        {"left",
         DockEdge::left,
         {0, 0, 82, 1080},
         wide,
         DesktopPanelStrut{82, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0}},
        // On the right of the whole desktop: counted from its right edge.
        {"right of the small screen",
         DockEdge::right,
         {3204, 312, 82, 768},
         small,
         DesktopPanelStrut{0, 82, 0, 0, 0, 0, 312, 1079, 0, 0, 0, 0}},
        // At the top of a screen lower than the desktop's top: down to the strip's bottom,
        // over that screen's width only.
        {"top of the small screen",
         DockEdge::top,
         {1920, 312, 1366, 82},
         small,
         DesktopPanelStrut{0, 0, 394, 0, 0, 0, 0, 0, 1920, 3285, 0, 0}},
        {"dragged off its edge", DockEdge::top, {0, 300, 1920, 82}, wide, std::nullopt},
        {"turned upright mid-change", DockEdge::top, {0, 0, 82, 1080}, wide, std::nullopt},
        {"no strip", DockEdge::left, {}, wide, std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(desktopPanelStrut(each.edge, each.strip, each.screen, desktop), each.expected)
            << each.name;
    }
}

}  // namespace
}  // namespace lumora
