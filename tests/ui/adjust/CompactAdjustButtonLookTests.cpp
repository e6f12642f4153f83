/*
 * Checks the number and the two colours that a compact button gets for each mix of active and
 * pressed, given a tint.
 */
#include <gtest/gtest.h>

#include "ui/adjust/CompactAdjustButtonLook.h"

namespace lumora {
namespace {

TEST(CompactAdjustButtonLookTest, ActiveButtonsTakeTheTintOthersAFaintWhite) {
    const SrgbColor tint = makeSRGBColor(0.2, 0.5, 0.9);
    const SrgbColor white = makeSRGBColor(1, 1, 1);
    const auto with = [](SrgbColor colour, double opacity) {
        colour.opacity = opacity;
        return colour;
    };
    struct Case {
        bool isActive;
        bool pressed;
        CompactAdjustButtonLook look;
    };
    // Pressing lowers the number from 0.86 to 0.60 and strengthens the first colour. The second
    // colour depends on the active flag alone, 0.52 or 0.08.
    const Case cases[] = {
        {true, false, {0.86, with(tint, 0.11), with(tint, 0.52)}},
        {true, true, {0.60, with(tint, 0.20), with(tint, 0.52)}},
        {false, false, {0.86, with(white, 0.045), with(white, 0.08)}},
        {false, true, {0.60, with(white, 0.10), with(white, 0.08)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compactAdjustButtonLook(c.isActive, c.pressed, tint), c.look)
            << c.isActive << c.pressed;
    }
}

}  // namespace
}  // namespace lumora
