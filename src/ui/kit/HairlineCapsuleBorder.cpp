#include "ui/kit/HairlineCapsuleBorder.h"

#include <QPainter>
#include <algorithm>

#include "ui/kit/QtColors.h"

namespace lumora::ui {

void paintHairlineCapsuleBorder(QPainter& painter, const QRectF& rect, double opacity) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(white(opacity), 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half a point inside, so the clip keeps the whole line.
    const QRectF inset = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(inset.width(), inset.height()) / 2;
    painter.drawRoundedRect(inset, radius, radius);
    painter.restore();
}

}  // namespace lumora::ui
