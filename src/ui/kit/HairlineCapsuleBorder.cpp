#include "ui/kit/HairlineCapsuleBorder.h"

#include <algorithm>

#include "ui/kit/DockBorders.h"

namespace lumora::ui {

void paintHairlineCapsuleBorder(QPainter& painter, const QRectF& rect, double opacity) {
    // The stroke sits half a point inside, so the capsule's radius is that of the inset shape.
    paintHairlineRoundedBorder(painter, rect, (std::min(rect.width(), rect.height()) - 1) / 2,
                               opacity);
}

}  // namespace lumora::ui
