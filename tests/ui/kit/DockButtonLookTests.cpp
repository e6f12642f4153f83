/*
 * Checks the pure functions behind a dock button's appearance: the look for each state, the blend
 * between two looks, and the spring and ease-in-out curves that can drive such a blend. No widget
 * or clock is involved, as time is passed in as plain seconds.
 */
#include <gtest/gtest.h>

#include "ui/kit/DockButtonLook.h"

namespace lumora {
namespace {

const SrgbColor tint = makeSRGBColor(0.96, 0.55, 0.13);

// Takes the colour by value, so the shared tint and the dock colours keep their own opacity.
SrgbColor at(SrgbColor colour, double opacity) {
    colour.opacity = opacity;
    return colour;
}

TEST(DockButtonLookTests, StatesGiveTheirFillBorderAndGlow) {
    struct Case {
        const char* name;
        DockButtonState state;
        DockButtonLook look;
    };
    // The state's flags are active, glow and pressed, in that order. Pressing lowers the first
    // number from 0.86 to 0.62 and doubles an active fill from 0.10 to 0.20. A look without glow
    // is expected to hold the tint at opacity 0, not some other transparent colour, because whole
    // looks are compared.
    for (const Case& row : {
             Case{"at rest",
                  {false, false, false, tint},
                  {0.86, dockControlFill, at(dockHairline, 0.7), 1, at(tint, 0), at(tint, 0)}},
             Case{"pressed",
                  {false, false, true, tint},
                  {0.62, dockRaisedFill, at(dockHairline, 0.7), 1, at(tint, 0), at(tint, 0)}},
             Case{"active",
                  {true, false, false, tint},
                  {0.86, at(tint, 0.10), at(tint, 0.55), 1, at(tint, 0), at(tint, 0)}},
             Case{"active and pressed",
                  {true, false, true, tint},
                  {0.62, at(tint, 0.20), at(tint, 0.55), 1, at(tint, 0), at(tint, 0)}},
             Case{"active with glow",
                  {true, true, false, tint},
                  {0.86, at(tint, 0.10), at(tint, 0.92), 1.4, at(tint, 0.78), at(tint, 0.42)}},
             // The glow follows activeGlow alone: a grey 1.4 hairline with the tint's glow.
             Case{"glow without active",
                  {false, true, false, tint},
                  {0.86, dockControlFill, at(dockHairline, 0.7), 1.4, at(tint, 0.78),
                   at(tint, 0.42)}},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dockButtonLook(row.state), row.look);
    }
}

TEST(DockButtonLookTests, BlendingRunsFromOneLookToTheOther) {
    const DockButtonLook rest = dockButtonLook({false, false, false, tint});
    const DockButtonLook active = dockButtonLook({true, true, false, tint});
    // The ends must match exactly, so a finished blend leaves no rounding remainder. Halfway, the
    // border is (1 + 1.4) / 2 = 1.2.
    EXPECT_EQ(blendedLook(rest, active, 0), rest);
    EXPECT_EQ(blendedLook(rest, active, 1), active);
    EXPECT_DOUBLE_EQ(blendedLook(rest, active, 0.5).borderWidth, 1.2);
}

TEST(DockButtonLookTests, TheSpringOvershootsOnceAndSettles) {
    // Response 0.18 s, damping 0.7: the dock button's isActive change.
    EXPECT_DOUBLE_EQ(springProgress(0, 0.18, 0.7), 0);
    // With a damping ratio of 0.7 a spring passes its goal by exp(-0.7π / √(1 - 0.49)), about 4.6
    // %, so the peak lies near 1.046, between the two limits. Sampling every 5 ms comes close
    // enough to find it.
    double peak = 0;
    for (double t = 0; t < 0.3; t += 0.005) {
        peak = std::max(peak, springProgress(t, 0.18, 0.7));
    }
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(peak, 1.06);
    const double settled = springSettlingTime(0.18, 0.7);
    EXPECT_NEAR(settled, 0.30, 0.03);
    // At the settling time the spring is within a thousandth of its goal, so an animation that
    // stops there makes no visible jump.
    EXPECT_NEAR(springProgress(settled, 0.18, 0.7), 1, 0.001);
}

TEST(DockButtonLookTests, EaseInOutIsSymmetricAndSlowAtItsEnds) {
    struct Case {
        double elapsed;
        double progress;
    };
    // Times before the start and after the end are held at 0 and 1, and 0.07 is half of the 0.14 s
    // duration.
    for (const Case& row :
         {Case{-0.01, 0}, Case{0, 0}, Case{0.07, 0.5}, Case{0.14, 1}, Case{0.2, 1}}) {
        EXPECT_NEAR(easeInOutProgress(row.elapsed, 0.14), row.progress, 1e-6) << row.elapsed;
    }
    // 0.014 s is a tenth of the duration. A straight line would be at 0.1 there, and the curve
    // must be below half of that. Its mirror time is 0.14 - 0.014 = 0.126, and the two values must
    // add up to 1.
    EXPECT_LT(easeInOutProgress(0.014, 0.14), 0.1 / 2);
    EXPECT_NEAR(easeInOutProgress(0.014, 0.14) + easeInOutProgress(0.126, 0.14), 1, 1e-6);
}

}  // namespace
}  // namespace lumora
