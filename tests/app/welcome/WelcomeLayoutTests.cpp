/*
 * Pins the size arithmetic of the welcome window with plain numbers, without opening a window. One
 * test derives the content size from the visible screen area, the other derives the arrangement
 * and the illustration panel from the page area.
 */
#include <gtest/gtest.h>

#include "app/welcome/WelcomeLayout.h"

namespace lumora {
namespace {

// The expected sizes fit 82 percent of the visible frame, held between 780 by 600 and 980 by 700.
// For 1000 by 700 that gives 820 and 574, and the height is raised to 600. Without a screen the
// result is 980 by 656.
TEST(WelcomeLayoutTest, WindowSizeFollowsTheMainScreenWithinItsBounds) {
    struct Case {
        std::optional<WelcomeSize> visibleFrame;
        WelcomeSize expected;
    };
    const Case cases[] = {
        {WelcomeSize{1000, 700}, {820, 600}}, {WelcomeSize{2560, 1400}, {980, 700}},
        {std::nullopt, {980, 656}},           {WelcomeSize{800, 500}, {780, 600}},
        {WelcomeSize{1100, 800}, {902, 656}},
    };
    for (const auto& c : cases) {
        const auto size = welcomeWindowContentSize(c.visibleFrame);
        EXPECT_DOUBLE_EQ(size.width, c.expected.width);
        EXPECT_DOUBLE_EQ(size.height, c.expected.height);
    }
}

// The switch lies at a width of 860, which already counts as side by side. Stacked panels fit the
// width less 84 and 38 percent of the height, up to 218: a height of 600 would give 228 and is
// cut. Side by side, 40 percent of the width is used, up to 355, and the height less 32.
TEST(WelcomeLayoutTest, NarrowPageAreasStackTheIllustrationAboveTheTexts) {
    struct Case {
        WelcomeSize pageArea;
        WelcomeArrangement arrangement;
        WelcomeSize illustration;
    };
    const Case cases[] = {
        // The smallest window: 780 wide, page area about 480 high.
        {{780, 480}, WelcomeArrangement::stacked, {696, 182.4}},
        {{859.5, 600}, WelcomeArrangement::stacked, {775.5, 218}},
        {{860, 500}, WelcomeArrangement::sideBySide, {344, 468}},
        {{980, 560}, WelcomeArrangement::sideBySide, {355, 528}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageArea.width);
        EXPECT_EQ(welcomeArrangement(c.pageArea.width), c.arrangement);
        const auto panel = welcomeIllustrationSize(c.pageArea);
        EXPECT_DOUBLE_EQ(panel.width, c.illustration.width);
        EXPECT_DOUBLE_EQ(panel.height, c.illustration.height);
    }
}

}  // namespace
}  // namespace lumora
