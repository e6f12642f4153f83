/*
 * Paints a tile's background, the fill first and the outline over it, both switched by the same
 * flag.
 */
#include "ui/side/SideTileSurface.h"

#include <QPainter>

#include "ui/kit/DockBorders.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

void paintSideTileSurface(QPainter& painter, const QRectF& rect, bool isActive,
                          const QColor& accent) {
    // The saved state keeps the antialiasing hint from leaking into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(rect, 8),
                     isActive ? withAlpha(accent, 0.09) : toQColor(dockControlFill, 0.82));
    paintTileOutlineBorder(painter, rect, isActive, accent);
    painter.restore();
}

}  // namespace lumora::ui
