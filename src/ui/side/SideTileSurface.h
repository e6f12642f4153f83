#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace lumora::ui {

// The one look of the sidebar's tiles: a rounded rectangle of radius 8 filled with the accent
// at 0.09 when active and the control fill at 0.82 otherwise, under the tile outline (the
// accent at 0.44 when active, the dock hairline at 0.5 otherwise).
void paintSideTileSurface(QPainter& painter, const QRectF& rect, bool isActive,
                          const QColor& accent);

}  // namespace lumora::ui
