/*
 * Pins the palette's literal colours, the accent of each listed theme and the greys of the dock,
 * so that a changed component fails here. Colours are compared for exact equality, without a
 * tolerance.
 */
#include <gtest/gtest.h>

#include "ui/ThemePalette.h"

namespace lumora {
namespace {

TEST(ThemePaletteTest, AccentColourOfEveryTheme) {
    const std::pair<ThemeColor, SrgbColor> cases[] = {
        {ThemeColor::orange, {0.96, 0.55, 0.13}},     {ThemeColor::blue, {0.29, 0.62, 1.0}},
        {ThemeColor::green, {0.18, 0.82, 0.50}},      {ThemeColor::teal, {0.13, 0.78, 0.74}},
        {ThemeColor::pink, {1.0, 0.36, 0.66}},        {ThemeColor::purple, {0.66, 0.45, 0.91}},
        {ThemeColor::red, {0.94, 0.32, 0.30}},        {ThemeColor::yellow, {0.95, 0.78, 0.24}},
        {ThemeColor::captureOne, {0.98, 0.60, 0.10}}, {ThemeColor::clearShaded, {0.78, 0.86, 0.92}},
    };
    for (const auto& [theme, colour] : cases) {
        EXPECT_EQ(accentColor(theme), colour) << toRawValue(theme);
    }
    // These two oranges are close, 0.98, 0.60, 0.10 against 0.96, 0.55, 0.13, and must stay
    // distinct themes.
    EXPECT_NE(accentColor(ThemeColor::captureOne), accentColor(ThemeColor::orange));
}

TEST(ThemePaletteTest, DockGreysAreOpaqueEqualComponents) {
    const std::pair<SrgbColor, double> greys[] = {
        {dockRaisedFill, 0.22}, {dockPopoverBackground, 0.16}, {dockBannerShade, 0.125},
        {dockHairline, 0.32},   {dockControlFill, 0.205},
    };
    for (const auto& [grey, level] : greys) {
        // The fourth component is the opacity; a grey that let the background through would fail
        // even with the right level.
        EXPECT_EQ(grey, (SrgbColor{level, level, level, 1}));
    }
}

}  // namespace
}  // namespace lumora
