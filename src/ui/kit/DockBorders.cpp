#include "ui/kit/DockBorders.h"

#include <QPainter>

#include "ui/kit/QtColors.h"

namespace lumora::ui {

void paintRoundedBorder(QPainter& painter, const QRectF& rect, double cornerRadius,
                        const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A centred 1-point stroke on the view's edge would lose its outer half to the clip; the
    // shape sits half a point inside so the whole line shows.
    painter.drawPath(roundedShape(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius));
    painter.restore();
}

QPainterPath roundedShape(const QRectF& rect, double cornerRadius) {
    QPainterPath path;
    path.addRoundedRect(rect, cornerRadius, cornerRadius);
    return path;
}

void paintHairlineRoundedBorder(QPainter& painter, const QRectF& rect, double cornerRadius,
                                double opacity) {
    paintRoundedBorder(painter, rect, cornerRadius, white(opacity));
}

void paintDockHairlineRoundedBorder(QPainter& painter, const QRectF& rect, double cornerRadius,
                                    double opacity) {
    paintRoundedBorder(painter, rect, cornerRadius, toQColor(dockHairline, opacity));
}

void paintTileOutlineBorder(QPainter& painter, const QRectF& rect, bool isActive,
                            const QColor& accent) {
    QColor colour = accent;
    colour.setAlphaF(0.44F);
    paintRoundedBorder(painter, rect, 8, isActive ? colour : toQColor(dockHairline, 0.5));
}

}  // namespace lumora::ui
