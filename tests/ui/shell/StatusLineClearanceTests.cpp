#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/shell/StatusLineClearance.h"

namespace lumora::testing {
namespace {

// A line of text wraps to 20 px per 300 px it lacks: 20 px at 600 wide, 40 px at 300.
int heightFor(int width) {
    return 20 * ((600 + width - 1) / width);
}

// A 1366 x 768 screen with a strip along its top; the line centred below the strip.
const QRect room(6, 6, 1354, 756);
const QRect strip(0, 0, 1366, 82);
const QRect preferred(383, 88, 600, 20);

TEST(StatusLineClearanceTest, TheLineGoesBesideWhatIsOpenOrStaysWhereItWas) {
    struct Case {
        std::string name;
        std::vector<QRect> open;
        QRect expected;
    };
    const std::vector<Case> cases = {
        {"nothing open", {strip}, preferred},
        {"a popover far to the side", {strip, QRect(1000, 84, 300, 400)}, preferred},
        // The line moves to the popover's nearer side.
        {"a popover under its left half",
         {strip, QRect(300, 84, 420, 500)},
         QRect(726, 88, 600, 20)},
        // The room left of it is 348 wide: the line there, on two lines.
        {"a wide popover in the middle", {strip, QRect(360, 84, 700, 500)}, QRect(6, 88, 348, 40)},
        // No room beside the screen-wide panel: below it.
        {"a screen-wide panel", {strip, QRect(0, 84, 1366, 300)}, QRect(383, 390, 600, 20)},
        {"no room anywhere", {strip, QRect(0, 84, 1366, 684)}, preferred},
    };
    for (const auto& [name, open, expected] : cases) {
        const QRect placed = ui::statusLineClearOf(preferred, open, room, 200, heightFor);
        EXPECT_EQ(placed, expected) << name;
        if (placed != preferred) {
            for (const QRect& window : open) {
                EXPECT_FALSE(window.intersects(placed)) << name;
            }
            EXPECT_TRUE(room.contains(placed)) << name;
        }
    }
}

}  // namespace
}  // namespace lumora::testing
