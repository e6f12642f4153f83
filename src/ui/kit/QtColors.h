/*
 * Turns palette colours into QColor and makes the translucent whites the kit paints with.
 */
#pragma once

#include <QColor>

#include "ui/ThemePalette.h"

namespace lumora::ui {

// `opacity` multiplies the colour's own: 0.5 on a colour at 0.5 gives 0.25, while withAlpha
// replaces it.
inline QColor toQColor(const SrgbColor& colour, double opacity = 1.0) {
    return QColor::fromRgbF(static_cast<float>(colour.red), static_cast<float>(colour.green),
                            static_cast<float>(colour.blue),
                            static_cast<float>(colour.opacity * opacity));
}

// The colour with its opacity replaced.
inline QColor withAlpha(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

inline QColor white(double opacity) {
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
}

}  // namespace lumora::ui
