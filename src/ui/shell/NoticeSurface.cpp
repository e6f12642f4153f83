/*
 * Gives the notices a common font, edge colour and painted panel.
 */
#include "ui/shell/NoticeSurface.h"

#include <QPainter>
#include <QPainterPath>

namespace lumora::ui {

QFont noticeFont() {
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

QColor noticeHairline() {
    return QColor::fromRgbF(1, 1, 1, 0.16f);
}

void paintNoticeSurface(QPainter& painter, const QRect& bounds, const QColor& edge) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset centres the 1-wide pen half a pixel inside the bounds, so the whole
    // edge line falls within them.
    shape.addRoundedRect(QRectF(bounds).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    painter.fillPath(shape, QColor::fromRgbF(0.14f, 0.14f, 0.14f, 1));
    painter.setPen(QPen(edge, 1));
    painter.drawPath(shape);
}

}  // namespace lumora::ui
