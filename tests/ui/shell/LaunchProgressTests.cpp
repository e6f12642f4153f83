/*
 * Checks the launch bar's arithmetic from a progress fraction to a percent and a fill width, and
 * the text that accessibility reads.
 */
#include <gtest/gtest.h>

#include "ui/shell/LaunchProgress.h"

namespace lumora {
namespace {

TEST(LaunchProgressTest, PercentAndFillOfTheBar) {
    struct Case {
        double progress;
        int percent;
        double fill;  // of a 200-point bar
    };
    // Progress is held within 0 to 1. At 0.184 the fill is 200 * 0.184 = 36.8; 0.006 would give
    // 1.2 and is raised to 7.
    const Case cases[] = {
        {-0.5, 0, 7},      {0, 0, 7},      {0.004, 0, 7}, {0.006, 1, 7},
        {0.184, 18, 36.8}, {0.5, 50, 100}, {1, 100, 200}, {1.3, 100, 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(launchProgressPercent(c.progress), c.percent) << c.progress;
        EXPECT_NEAR(launchProgressFillWidth(200, c.progress), c.fill, 1e-9) << c.progress;
    }
}

TEST(LaunchProgressTest, AccessibilityValueReadsPercentThenStep) {
    EXPECT_EQ(launchOverlayAccessibilityValue(0.34, "Connecting to Capture One"),
              "34 percent. Connecting to Capture One");
}

}  // namespace
}  // namespace lumora
