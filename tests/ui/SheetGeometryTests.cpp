/*
 * Checks where a sheet of 300 x 140 opens for strips and sidebars docked at each screen edge.
 * Every row gives the button, its window and the expected rectangle to one placement call.
 */
#include <gtest/gtest.h>

#include "ui/SheetGeometry.h"

namespace lumora {
namespace {

// A 1366 x 768 screen; the menu button sits on the strip or sidebar docked at one edge.
const platform::Rect laptopScreen{0, 0, 1366, 768};

TEST(SheetGeometryTests, OpensAgainstTheWindowBesideItsControlAndInsideTheScreen) {
    struct Case {
        const char* name;
        platform::Rect anchor;
        platform::Rect window;
        platform::Rect expected;
    };
    // The sheet centres on the button along the window's edge, then is held inside the screen. For
    // the first row the button's centre is 900 + 11 = 911, and 911 - 150 = 761. Near the right end
    // 1201 is cut to 1366 - 300 = 1066; beside the right sidebar 638 is cut to 768 - 140 = 628.
    for (const Case& row : {
             Case{"strip at the top: below the strip, centred on the button",
                  {900, 12, 22, 16},
                  {0, 0, 1366, 82},
                  {761, 82, 300, 140}},
             Case{"strip at the bottom: above the strip",
                  {900, 698, 22, 16},
                  {0, 686, 1366, 82},
                  {761, 546, 300, 140}},
             Case{"button near the screen's right end: slid inside",
                  {1340, 12, 22, 16},
                  {0, 0, 1366, 82},
                  {1066, 82, 300, 140}},
             Case{"left sidebar: to its right, level with the button",
                  {60, 400, 22, 16},
                  {0, 0, 150, 768},
                  {150, 338, 300, 140}},
             Case{"right sidebar: to its left",
                  {1280, 700, 22, 16},
                  {1216, 0, 150, 768},
                  {916, 628, 300, 140}},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(placeSheet(row.anchor, row.window, 300, 140, laptopScreen), row.expected);
    }
}

}  // namespace
}  // namespace lumora
