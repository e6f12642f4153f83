#pragma once

#include "ui/ThemePalette.h"

// The system's named colours as its dark appearance draws them: the desktop has no palette to
// ask for them, so the views share these.
namespace lumora {

inline constexpr SrgbColor systemRed = makeSRGBColor(1.0, 0.271, 0.227);
inline constexpr SrgbColor systemOrange = makeSRGBColor(1.0, 0.624, 0.039);
inline constexpr SrgbColor systemYellow = makeSRGBColor(1.0, 0.839, 0.039);
inline constexpr SrgbColor systemGreen = makeSRGBColor(0.196, 0.843, 0.294);
inline constexpr SrgbColor systemBlue = makeSRGBColor(0.039, 0.518, 1.0);
inline constexpr SrgbColor systemPink = makeSRGBColor(1.0, 0.216, 0.373);
inline constexpr SrgbColor systemPurple = makeSRGBColor(0.749, 0.353, 0.949);
inline constexpr SrgbColor systemGrey = makeSRGBColor(0.557, 0.557, 0.576);
inline constexpr SrgbColor whiteColour = makeSRGBColor(1, 1, 1);

}  // namespace lumora
