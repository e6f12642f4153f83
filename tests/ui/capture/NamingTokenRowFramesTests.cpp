#include <gtest/gtest.h>

#include <limits>

#include "ui/capture/NamingTokenRowFrames.h"

namespace lumora {
namespace {

using platform::Rect;
using platform::Size;

TEST(NamingTokenRowFramesTest, WrapsOnlyPastTheWidthAndAllowsAnExactFit) {
    // The second ends exactly at 125; the third moves down by the row and its spacing.
    EXPECT_EQ(rowFrames({{60, 23}, {60, 23}, {60, 23}}, 125, 5, 5),
              (std::vector<Rect>{{0, 0, 60, 23}, {65, 0, 60, 23}, {0, 28, 60, 23}}));
    // One unit narrower and the second wraps as well.
    EXPECT_EQ(rowFrames({{60, 23}, {60, 23}}, 124, 5, 5),
              (std::vector<Rect>{{0, 0, 60, 23}, {0, 28, 60, 23}}));
    EXPECT_TRUE(rowFrames({}, 100, 5, 5).empty());
}

TEST(NamingTokenRowFramesTest, AnItemWiderThanTheRowIsNarrowedAndStandsAlone) {
    EXPECT_EQ(rowFrames({{20, 10}, {300, 10}, {20, 10}}, 100, 5, 5),
              (std::vector<Rect>{{0, 0, 20, 10}, {0, 15, 100, 10}, {0, 30, 20, 10}}));
    // A negative width narrows to nothing.
    EXPECT_EQ(rowFrames({{20, 10}}, -1, 5, 5), (std::vector<Rect>{{0, 0, 0, 10}}));
}

TEST(NamingTokenRowFramesTest, ItemsAreCentredOnTheirRowsTallestAndNothingWrapsUnbounded) {
    EXPECT_EQ(
        rowFrames({{10, 10}, {10, 20}, {30, 30}, {10, 10}}, 30, 2, 4),
        (std::vector<Rect>{{0, 5, 10, 10}, {12, 0, 10, 20}, {0, 24, 30, 30}, {0, 58, 10, 10}}));
    const auto unbounded =
        rowFrames({{60, 23}, {60, 23}, {60, 23}}, std::numeric_limits<double>::infinity(), 5, 5);
    EXPECT_EQ(unbounded.back(), (Rect{130, 0, 60, 23}));
}

}  // namespace
}  // namespace lumora
