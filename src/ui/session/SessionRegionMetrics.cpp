#include "ui/session/SessionRegionMetrics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

QFont scaledResponsiveFont(double size, double stripScale, double typographyScale) {
    return stripScaledFont(dockResponsiveFont(size, QFont::Bold, typographyScale), stripScale);
}

void paintCapsule(QPainter& painter, const QRectF& rect, double fillOpacity, double strokeOpacity) {
    const QRectF capsule = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = capsule.height() / 2;
    painter.setPen(QPen(white(strokeOpacity), 1));
    painter.setBrush(white(fillOpacity));
    painter.drawRoundedRect(capsule, radius, radius);
}

}  // namespace lumora::ui
