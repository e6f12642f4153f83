#pragma once

#include <QColor>
#include <QImage>

namespace lumora::ui {

// The shadow a QGraphicsDropShadowEffect of `blurRadius` and `colour`, without offset, casts
// from `source`, alone and cut to the source's bounds grown by `margin` on every side: a widget
// that would repaint through the effect on every frame draws this once instead, under itself.
QImage dropShadowImage(const QImage& source, double blurRadius, const QColor& colour,
                       int margin = 0);

}  // namespace lumora::ui
