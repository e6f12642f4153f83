/*
 * Checks how much of a monitor is left once the bands reserved by panels are taken off. Each case
 * gives usableBesideStruts a monitor, the size of the whole X screen and a list of struts, and
 * compares the remaining rectangle.
 */
#include <gtest/gtest.h>

#include "platform/linux/X11PanelStruts.h"

namespace lumora::platform {
namespace {

// A span end beyond any screen here, so the band runs along the whole edge.
constexpr std::uint32_t whole = 0xFFFFFFFFu;

// Two 1920 x 1080 monitors side by side on a 3840 x 1080 X screen, and stacked on a 1920 x 2160
// one: a band counts from the X screen's edge and takes only the monitors along its span.
TEST(X11PanelStrutsTest, EachMonitorLosesOnlyTheBandsAlongItsOwnSides) {
    const Rect left{0, 0, 1920, 1080};
    const Rect right{1920, 0, 1920, 1080};
    const Size wide{3840, 1080};
    // The first four numbers are the band widths at the left, right, top and bottom; then come the
    // start and end of each span in the same order. Ends are inclusive: 1919 is the left monitor's
    // last column, so the right one, starting at 1920, is untouched.
    const X11Strut topOfLeft{0, 0, 30, 0, 0, 0, 0, 0, 0, 1919, 0, 0};
    const X11Strut bottomEverywhere{0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0, whole};
    const X11Strut rightOfRight{0, 0, 0, 0, 0, 0, 82, 0, 0, 0, 0, 0};
    struct Case {
        const char* name;
        Rect monitor;
        Size root;
        std::vector<X11Strut> struts;
        Rect usable;
    };
    // An 82 wide right band starts at 3840 - 82 = 3758, which leaves the right monitor 1920 - 82 =
    // 1838. Stacked, a 40 high bottom band starts at 2120, inside the lower monitor only.
    const Case cases[] = {
        {"no panel", left, wide, {}, left},
        {"a top panel on the left monitor, seen from it",
         left,
         wide,
         {topOfLeft},
         {0, 30, 1920, 1050}},
        {"the same panel, seen from the right monitor", right, wide, {topOfLeft}, right},
        {"a task bar along the whole bottom",
         right,
         wide,
         {bottomEverywhere},
         {1920, 0, 1920, 1054}},
        {"a right band counts from the X screen's right edge",
         right,
         wide,
         {{0, 82, 0, 0, 0, 0, 0, 1079, 0, 0, 0, 0}},
         {1920, 0, 1838, 1080}},
        {"a right band with an empty span takes nothing", right, wide, {rightOfRight}, right},
        {"stacked: a bottom band takes the lower monitor only",
         {0, 1080, 1920, 1080},
         {1920, 2160},
         {{0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1919}},
         {0, 1080, 1920, 1040}},
        {"stacked: the upper monitor keeps it",
         left,
         {1920, 2160},
         {{0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1919}},
         left},
        {"bands that leave nothing leave the monitor",
         left,
         wide,
         {{0, 0, 1080, 0, 0, 0, 0, 0, 0, 1919, 0, 0}},
         left},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(usableBesideStruts(c.monitor, c.root, c.struts), c.usable) << c.name;
    }
}

}  // namespace
}  // namespace lumora::platform
