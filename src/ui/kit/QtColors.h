#pragma once

#include <QColor>

#include "ui/ThemePalette.h"

namespace lumora::ui {

inline QColor toQColor(const SrgbColor& colour, double opacity = 1.0) {
    return QColor::fromRgbF(static_cast<float>(colour.red), static_cast<float>(colour.green),
                            static_cast<float>(colour.blue),
                            static_cast<float>(colour.opacity * opacity));
}

inline QColor white(double opacity) {
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
}

}  // namespace lumora::ui
