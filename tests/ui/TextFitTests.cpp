#include <gtest/gtest.h>

#include "ui/TextFit.h"

namespace lumora {
namespace {

TEST(TextFitTests, ShrinksBeforeItElides) {
    struct Case {
        double naturalWidth;
        double availableWidth;
        double minimumScale;
        double scale;
        bool elides;
    };
    // A caption of 100 points at full size in regions of several widths, shrinking to 0.72.
    for (const Case& row : {
             Case{100, 120, 0.72, 1, false},
             Case{100, 100, 0.72, 1, false},
             Case{100, 90, 0.72, 0.9, false},
             Case{100, 72, 0.72, 0.72, false},
             Case{100, 71, 0.72, 0.72, true},
             Case{100, 10, 0.72, 0.72, true},
             Case{100, 50, 1, 1, true},
             Case{100, 0, 0.5, 0.5, true},
         }) {
        SCOPED_TRACE(testing::Message() << row.availableWidth << " at " << row.minimumScale);
        const TextFit fit = fitTextScale(
            [&](double scale) { return row.naturalWidth * scale <= row.availableWidth; },
            row.minimumScale);
        EXPECT_NEAR(fit.scale, row.scale, 1.0 / 256);
        EXPECT_LE(row.naturalWidth * fit.scale, std::max(row.availableWidth, 100 * row.scale));
        EXPECT_EQ(fit.elides, row.elides);
    }
}

TEST(TextFitTests, StepwiseFitsFindTheLargestFittingStep) {
    // Fonts come in whole pixel sizes: a 13 px text fits at 11 px or less in its box.
    const TextFit fit =
        fitTextScale([](double scale) { return static_cast<int>(13 * scale + 0.5) <= 11; }, 0.5);
    EXPECT_FALSE(fit.elides);
    EXPECT_EQ(static_cast<int>(13 * fit.scale + 0.5), 11);
}

}  // namespace
}  // namespace lumora
