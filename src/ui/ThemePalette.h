#pragma once

#include "model/SettingsEnumerations.h"

// The accent colour of each theme and the five dock greys every view draws its surfaces with.
// Colours are sRGB components from 0 to 1.
namespace lumora {

struct SrgbColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double opacity = 1;

    bool operator==(const SrgbColor&) const = default;
};

constexpr SrgbColor makeSRGBColor(double red, double green, double blue) {
    return {red, green, blue, 1};
}

// The colour with its opacity replaced.
constexpr SrgbColor withOpacity(SrgbColor colour, double opacity) {
    colour.opacity = opacity;
    return colour;
}

constexpr SrgbColor whiteAt(double opacity) {
    return {1, 1, 1, opacity};
}

// The highlight colour of a theme; `captureOne` and `orange` differ, and `clearShaded` is a pale
// blue-grey, not white.
SrgbColor accentColor(ThemeColor theme);

// The dock greys.
inline constexpr SrgbColor dockRaisedFill = makeSRGBColor(0.22, 0.22, 0.22);
inline constexpr SrgbColor dockPopoverBackground = makeSRGBColor(0.16, 0.16, 0.16);
inline constexpr SrgbColor dockBannerShade = makeSRGBColor(0.125, 0.125, 0.125);
inline constexpr SrgbColor dockHairline = makeSRGBColor(0.32, 0.32, 0.32);
inline constexpr SrgbColor dockControlFill = makeSRGBColor(0.205, 0.205, 0.205);

}  // namespace lumora
