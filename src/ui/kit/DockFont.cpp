#include "ui/kit/DockFont.h"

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

}  // namespace lumora::ui
