#pragma once

#include <QRectF>

class QPainter;

namespace lumora::ui {

// A capsule laid over the whole of `rect`, stroked 1 wide in white at `opacity` (butt caps,
// miter joins, no dash): the outline of the strip's capsule buttons and pickers.
void paintHairlineCapsuleBorder(QPainter& painter, const QRectF& rect, double opacity);

}  // namespace lumora::ui
