/*
 * Maps each theme to its accent colour through a plain switch, as opaque sRGB.
 */
#include "ui/ThemePalette.h"

namespace lumora {

SrgbColor accentColor(ThemeColor theme) {
    switch (theme) {
        case ThemeColor::orange:
            return makeSRGBColor(0.96, 0.55, 0.13);
        case ThemeColor::blue:
            return makeSRGBColor(0.29, 0.62, 1.0);
        case ThemeColor::green:
            return makeSRGBColor(0.18, 0.82, 0.50);
        case ThemeColor::teal:
            return makeSRGBColor(0.13, 0.78, 0.74);
        case ThemeColor::pink:
            return makeSRGBColor(1.0, 0.36, 0.66);
        case ThemeColor::purple:
            return makeSRGBColor(0.66, 0.45, 0.91);
        case ThemeColor::red:
            return makeSRGBColor(0.94, 0.32, 0.30);
        case ThemeColor::yellow:
            return makeSRGBColor(0.95, 0.78, 0.24);
        case ThemeColor::captureOne:
            return makeSRGBColor(0.98, 0.60, 0.10);
        case ThemeColor::clearShaded:
            return makeSRGBColor(0.78, 0.86, 0.92);
    }
    // Reached by a value that no case matches, such as an integer cast to ThemeColor. It repeats
    // the orange case's components, so a change to that accent must be made here as well.
    return makeSRGBColor(0.96, 0.55, 0.13);
}

}  // namespace lumora
