/*
 * Builds the scaled font, the shrinking text and the capsule that the session region's small
 * controls draw with. paintShrunkText uses the caller's pen and restores the painter, while
 * paintCapsule leaves its own pen and brush set, so callers choose the text pen after it.
 */
#include "ui/session/SessionRegionMetrics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/TextFit.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

QFont scaledResponsiveFont(double size, double stripScale, double typographyScale) {
    return stripScaledFont(dockResponsiveFont(size, QFont::Bold, typographyScale), stripScale);
}

void paintShrunkText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     double minimumScale) {
    const QFontMetricsF metrics(font);
    const double room = std::max(0.0, box.width());
    const double natural = metrics.horizontalAdvance(text);
    const double scale =
        fitTextScale([&](double scale) { return natural * scale <= room; }, minimumScale).scale;
    painter.save();
    painter.translate(box.left(), box.center().y());
    painter.scale(scale, scale);
    painter.setFont(font);
    // The painter is scaled from here on, so lengths are divided back: a room of 40 at scale 0.8
    // is 50 in the font's own units, which the eliding also measures in.
    const double height = box.height() / scale;
    painter.drawText(QRectF(0, -height / 2, room / scale, height), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text, Qt::ElideRight, room / scale));
    painter.restore();
}

void paintCapsule(QPainter& painter, const QRectF& rect, double fillOpacity, double strokeOpacity) {
    // Half the stroke's width inwards, so the outline is not cut at the widget's edge.
    const QRectF capsule = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = capsule.height() / 2;
    painter.setPen(QPen(white(strokeOpacity), 1));
    painter.setBrush(white(fillOpacity));
    painter.drawRoundedRect(capsule, radius, radius);
}

}  // namespace lumora::ui
