/*
 * Builds fonts sized in whole pixels, never below 1, and scales lengths and finished fonts by the
 * strip's factor.
 */
#include "ui/kit/DockFont.h"

#include <algorithm>
#include <cmath>

#include "ui/StripLayout.h"

namespace lumora::ui {

QFont systemFont(double size, QFont::Weight weight) {
    QFont font;
    // Pixel sizes are whole numbers; rounding keeps 8.5 and 9 apart only by the upward step.
    font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
    font.setWeight(weight);
    return font;
}

QFont dockResponsiveFont(double size, QFont::Weight weight, double typographyScale) {
    return systemFont(responsiveFontSize(size, typographyScale), weight);
}

int stripScaledLength(double points, double stripScale) {
    return static_cast<int>(std::lround(points * stripScale));
}

// Expects a font sized in pixels: one set in points reports -1 and would come out 1 pixel high.
// Only absolute tracking is scaled, since percentage spacing already follows the size.
QFont stripScaledFont(QFont font, double stripScale) {
    font.setPixelSize(std::max(1, stripScaledLength(font.pixelSize(), stripScale)));
    if (font.letterSpacingType() == QFont::AbsoluteSpacing) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * stripScale);
    }
    return font;
}

}  // namespace lumora::ui
