#include "ui/session/SessionRegionMetrics.h"

#include <QPainter>
#include <cmath>

#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

QFont scaledResponsiveFont(double size, double stripScale, double typographyScale) {
    QFont font = dockResponsiveFont(size, QFont::Bold, typographyScale);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * stripScale))));
    return font;
}

void paintCapsule(QPainter& painter, const QRectF& rect, double fillOpacity, double strokeOpacity) {
    const QRectF capsule = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = capsule.height() / 2;
    painter.setPen(QPen(white(strokeOpacity), 1));
    painter.setBrush(white(fillOpacity));
    painter.drawRoundedRect(capsule, radius, radius);
}

}  // namespace lumora::ui
