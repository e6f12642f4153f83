#include <gtest/gtest.h>

#include "window/DesktopPanelStrut.h"

namespace lumora {
namespace {

using platform::Rect;
using platform::Size;

constexpr Rect full{0, 0, 1920, 1080};
const PanelDesktop alone{full, full, {full}, {1920, 1080}};
// icewm's task bar: 26 pixels at the top, or at the bottom.
const PanelDesktop taskBarAtTop{full, {0, 26, 1920, 1054}, {full}, {1920, 1080}};
const PanelDesktop taskBarAtBottom{full, {0, 0, 1920, 1054}, {full}, {1920, 1080}};
// A panel on the left, 30 pixels wide.
const PanelDesktop panelOnTheLeft{full, {30, 0, 1890, 1080}, {full}, {1920, 1080}};

// Two 1920 x 1080 monitors side by side.
constexpr Rect leftOfTwo{0, 0, 1920, 1080};
constexpr Rect rightOfTwo{1920, 0, 1920, 1080};
const PanelDesktop onLeftOfTwo{leftOfTwo, leftOfTwo, {leftOfTwo, rightOfTwo}, {3840, 1080}};
const PanelDesktop onRightOfTwo{rightOfTwo, rightOfTwo, {leftOfTwo, rightOfTwo}, {3840, 1080}};

// A 1920 x 1080 monitor above a 1366 x 768 one, their left sides aligned: 1920 x 1848.
constexpr Rect upper{0, 0, 1920, 1080};
constexpr Rect lower{0, 1080, 1366, 768};
const PanelDesktop onUpper{upper, upper, {upper, lower}, {1920, 1848}};
const PanelDesktop onLower{lower, lower, {upper, lower}, {1920, 1848}};

// A 1920 x 1080 monitor on the left of a 1366 x 768 one whose top lies 312 pixels lower (their
// bottoms aligned): 3286 x 1080.
constexpr Rect wide{0, 0, 1920, 1080};
constexpr Rect small{1920, 312, 1366, 768};
const PanelDesktop onWide{wide, wide, {wide, small}, {3286, 1080}};
const PanelDesktop onSmall{small, small, {wide, small}, {3286, 1080}};

// The right one of two monitors side by side removed; the X screen has not shrunk yet.
const PanelDesktop leftAfterRemoval{leftOfTwo, leftOfTwo, {leftOfTwo}, {3840, 1080}};

struct StrutCase {
    const char* name;
    DockEdge edge;
    Rect strip;
    const PanelDesktop& desktop;
    std::optional<DesktopPanelStrut> expected;
};

TEST(DesktopPanelStrutTest, ReservesTheBandFromTheXScreensEdgeWhereNoOtherMonitorLiesInIt) {
    const StrutCase cases[] = {
        // One monitor, against its edges.
        {"top",
         DockEdge::top,
         {0, 0, 1920, 82},
         alone,
         DesktopPanelStrut{0, 0, 82, 0, 0, 0, 0, 0, 0, 1919, 0, 0}},
        {"bottom",
         DockEdge::bottom,
         {0, 998, 1920, 82},
         alone,
         DesktopPanelStrut{0, 0, 0, 82, 0, 0, 0, 0, 0, 0, 0, 1919}},
        {"left",
         DockEdge::left,
         {0, 0, 82, 1080},
         alone,
         DesktopPanelStrut{82, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0}},
        {"right",
         DockEdge::right,
         {1838, 0, 82, 1080},
         alone,
         DesktopPanelStrut{0, 82, 0, 0, 0, 0, 0, 1079, 0, 0, 0, 0}},
        // Beside another panel: from the X screen's edge over that panel's band too.
        {"top, below a 26 px task bar",
         DockEdge::top,
         {0, 26, 1920, 82},
         taskBarAtTop,
         DesktopPanelStrut{0, 0, 108, 0, 0, 0, 0, 0, 0, 1919, 0, 0}},
        {"bottom, above a 26 px task bar",
         DockEdge::bottom,
         {0, 972, 1920, 82},
         taskBarAtBottom,
         DesktopPanelStrut{0, 0, 0, 108, 0, 0, 0, 0, 0, 0, 0, 1919}},
        {"left, beside a 30 px panel",
         DockEdge::left,
         {30, 0, 82, 1080},
         panelOnTheLeft,
         DesktopPanelStrut{112, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0}},
        // A panel on another edge leaves the strip's own edge as it is.
        {"bottom, task bar at the top",
         DockEdge::bottom,
         {0, 998, 1920, 82},
         taskBarAtTop,
         DesktopPanelStrut{0, 0, 0, 82, 0, 0, 0, 0, 0, 0, 0, 1919}},
        {"top, shorter beside a left panel",
         DockEdge::top,
         {30, 0, 1890, 82},
         panelOnTheLeft,
         DesktopPanelStrut{0, 0, 82, 0, 0, 0, 0, 0, 30, 1919, 0, 0}},
        // Side by side: the outer edges, and the top and bottom of each.
        {"side by side, left of the left",
         DockEdge::left,
         {0, 0, 82, 1080},
         onLeftOfTwo,
         DesktopPanelStrut{82, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0}},
        {"side by side, right of the right",
         DockEdge::right,
         {3758, 0, 82, 1080},
         onRightOfTwo,
         DesktopPanelStrut{0, 82, 0, 0, 0, 0, 0, 1079, 0, 0, 0, 0}},
        {"side by side, top of the right",
         DockEdge::top,
         {1920, 0, 1920, 82},
         onRightOfTwo,
         DesktopPanelStrut{0, 0, 82, 0, 0, 0, 0, 0, 1920, 3839, 0, 0}},
        {"side by side, bottom of the left",
         DockEdge::bottom,
         {0, 998, 1920, 82},
         onLeftOfTwo,
         DesktopPanelStrut{0, 0, 0, 82, 0, 0, 0, 0, 0, 0, 0, 1919}},
        // ... and the inner edges, which a reservation from the X screen's edge cannot express.
        {"side by side, right of the left",
         DockEdge::right,
         {1838, 0, 82, 1080},
         onLeftOfTwo,
         std::nullopt},
        {"side by side, left of the right",
         DockEdge::left,
         {1920, 0, 82, 1080},
         onRightOfTwo,
         std::nullopt},
        // Stacked.
        {"stacked, top of the upper",
         DockEdge::top,
         {0, 0, 1920, 82},
         onUpper,
         DesktopPanelStrut{0, 0, 82, 0, 0, 0, 0, 0, 0, 1919, 0, 0}},
        {"stacked, bottom of the upper",
         DockEdge::bottom,
         {0, 998, 1920, 82},
         onUpper,
         std::nullopt},
        {"stacked, top of the lower", DockEdge::top, {0, 1080, 1366, 82}, onLower, std::nullopt},
        {"stacked, bottom of the lower",
         DockEdge::bottom,
         {0, 1766, 1366, 82},
         onLower,
         DesktopPanelStrut{0, 0, 0, 82, 0, 0, 0, 0, 0, 0, 0, 1365}},
        {"stacked, right of the upper",
         DockEdge::right,
         {1838, 0, 82, 1080},
         onUpper,
         DesktopPanelStrut{0, 82, 0, 0, 0, 0, 0, 1079, 0, 0, 0, 0}},
        {"stacked, right of the lower",
         DockEdge::right,
         {1284, 1080, 82, 768},
         onLower,
         DesktopPanelStrut{0, 636, 0, 0, 0, 0, 1080, 1847, 0, 0, 0, 0}},
        // Of different sizes: counted from the X screen's edge past the smaller monitor's.
        {"different sizes, right of the small",
         DockEdge::right,
         {3204, 312, 82, 768},
         onSmall,
         DesktopPanelStrut{0, 82, 0, 0, 0, 0, 312, 1079, 0, 0, 0, 0}},
        {"different sizes, top of the small",
         DockEdge::top,
         {1920, 312, 1366, 82},
         onSmall,
         DesktopPanelStrut{0, 0, 394, 0, 0, 0, 0, 0, 1920, 3285, 0, 0}},
        {"different sizes, top of the wide",
         DockEdge::top,
         {0, 0, 1920, 82},
         onWide,
         DesktopPanelStrut{0, 0, 82, 0, 0, 0, 0, 0, 0, 1919, 0, 0}},
        {"different sizes, right of the wide",
         DockEdge::right,
         {1838, 0, 82, 1080},
         onWide,
         std::nullopt},
        {"different sizes, left of the small",
         DockEdge::left,
         {1920, 312, 82, 768},
         onSmall,
         std::nullopt},
        // The right monitor removed, the X screen still as wide as both: only the sides of the
        // remaining monitor that are the X screen's own edges.
        {"after a removal, right",
         DockEdge::right,
         {1838, 0, 82, 1080},
         leftAfterRemoval,
         std::nullopt},
        {"after a removal, left",
         DockEdge::left,
         {0, 0, 82, 1080},
         leftAfterRemoval,
         DesktopPanelStrut{82, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0}},
        // Not docked.
        {"dragged off its edge", DockEdge::top, {0, 300, 1920, 82}, alone, std::nullopt},
        {"turned upright mid-change", DockEdge::top, {0, 0, 82, 1080}, alone, std::nullopt},
        {"no strip", DockEdge::left, {}, alone, std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(desktopPanelStrut(each.edge, each.strip, each.desktop), each.expected)
            << each.name;
    }
}

}  // namespace
}  // namespace lumora
