/*
 * Fits one line of text into a width by scaling the painter, not the font: shrinkText finds the
 * scale and the cut text, and paintShrunkText draws them.
 */
#include "ui/kit/ShrunkText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "ui/TextFit.h"

namespace lumora::ui {

ShrunkText shrinkText(const QString& text, const QFont& font, double room, double minimumScale,
                      Qt::TextElideMode elide) {
    const QFontMetricsF metrics(font);
    room = std::max(0.0, room);
    const double natural = metrics.horizontalAdvance(text);
    const double scale =
        fitTextScale([&](double scale) { return natural * scale <= room; }, minimumScale).scale;
    // Cut in unscaled units: a room of 120 at scale 0.8 holds 150 of the full-size font.
    return {.scale = scale, .shown = metrics.elidedText(text, elide, room / scale)};
}

void paintShrunkText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     double minimumScale, Qt::Alignment alignment, Qt::TextElideMode elide) {
    const double room = std::max(0.0, box.width());
    const ShrunkText fit = shrinkText(text, font, room, minimumScale, elide);
    painter.save();
    painter.translate(box.left(), box.center().y());
    painter.scale(fit.scale, fit.scale);
    painter.setFont(font);
    // Undoes the scale, so a 20-high box at 0.8 is drawn as 25 and lands on 20 again.
    const double height = box.height() / fit.scale;
    painter.drawText(QRectF(0, -height / 2, room / fit.scale, height),
                     static_cast<int>(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                     fit.shown);
    painter.restore();
}

}  // namespace lumora::ui
