/*
 * Holds the text and shape drawing that the folder views share, with no state of its own. The text
 * functions form a chain: drawFittingLine picks one of several wordings, drawShrinkingLine scales
 * it down if needed, and drawLine cuts off what is still too wide and paints it. Functions that
 * change the painter's font, pen or transform save and restore it, so callers get their painter
 * back as it was.
 */
#include "ui/folders/FolderViewText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "text/Text.h"
#include "ui/TextFit.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

QString groupedText(std::int64_t count) {
    return QString::fromStdString(text::groupedCount(count));
}

QFont trackedFont(double size, QFont::Weight weight, double tracking, bool upperCase) {
    QFont font = systemFont(size, weight);
    // Absolute spacing adds a fixed distance after each letter whatever the font size. The
    // capitals set below affect only the drawing; the string itself keeps its case.
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    if (upperCase) {
        font.setCapitalization(QFont::AllUppercase);
    }
    return font;
}

void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
              const QColor& colour, Qt::Alignment alignment, Qt::TextElideMode elide) {
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    const QString shown = QFontMetricsF(font).elidedText(text, elide, rect.width());
    painter.drawText(rect, static_cast<int>(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                     shown);
    painter.restore();
}

void drawFittingLine(QPainter& painter, const QRectF& rect, const QStringList& forms,
                     const QFont& font, const QColor& colour, Qt::Alignment alignment,
                     double minimumScale) {
    // Besides saving work, this keeps widths.size() - 1 below from wrapping around on an empty
    // list.
    if (forms.isEmpty()) {
        return;
    }
    const QFontMetricsF metrics(font);
    std::vector<double> widths;
    for (const auto& form : forms) {
        widths.push_back(metrics.horizontalAdvance(form));
    }
    // Widths are measured at full size, and the minimum scale tells how far a form may shrink.
    // When no form fits, the last one is used and may end up elided, so the list should end with
    // the wording that suits the tightest space.
    const auto index = fittingTextForm(widths, rect.width(), minimumScale);
    drawShrinkingLine(painter, rect,
                      forms[static_cast<qsizetype>(index.value_or(widths.size() - 1))], font,
                      colour, alignment, minimumScale);
}

void drawShrinkingLine(QPainter& painter, const QRectF& rect, const QString& text,
                       const QFont& font, const QColor& colour, Qt::Alignment alignment,
                       double minimumScale) {
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    const double scale =
        fitTextScale([&](double scale) { return natural * scale <= rect.width(); }, minimumScale)
            .scale;
    // Text is never enlarged, and an empty rectangle skips the scaling below.
    if (scale >= 1 || rect.width() <= 0) {
        drawLine(painter, rect, text, font, colour, alignment);
        return;
    }
    // Scaled about the rectangle's vertical centre, so the line keeps its place and alignment.
    painter.save();
    painter.translate(rect.left(), rect.center().y());
    painter.scale(scale, scale);
    // The rectangle is divided by the scale so that it covers the original area once painted. With
    // scale 0.8, a 100 by 20 rectangle becomes 125 by 25 starting at -12.5, which lands on -10 to
    // 10 around the centre. Text still wider than the 125 is elided by drawLine.
    drawLine(painter,
             QRectF(0, -rect.height() / (2 * scale), rect.width() / scale, rect.height() / scale),
             text, font, colour, alignment);
    painter.restore();
}

void drawSymbol(QPainter& painter, const QRectF& rect, std::string_view symbol, double size,
                const QColor& colour) {
    // Drawn in pixels of the painter's scale: a pixmap made at its point size and then scaled
    // down loses its thin strokes.
    const double scale = std::max(std::abs(painter.worldTransform().m11()), 1e-3);
    const QPixmap pixmap =
        symbolPixmap(symbol, size, colour, painter.device()->devicePixelRatioF() * scale);
    const QPointF origin(rect.center().x() - size / 2, rect.center().y() - size / 2);
    // The source is the whole pixmap in its own pixels and the target is a square of the point
    // size, so the extra pixels add sharpness, not size.
    painter.drawPixmap(QRectF(origin, QSizeF(size, size)), pixmap, QRectF(pixmap.rect()));
}

void drawCapsule(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& stroke,
                 double lineWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the height as radius makes both ends full half circles as long as the rectangle is at
    // least as wide as it is high.
    const double radius = rect.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(rect, radius, radius);
    painter.fillPath(capsule, fill);
    // A fully transparent stroke draws no outline. A visible one is centred on the edge, so half
    // of its width lies outside the rectangle. drawPath also fills with the brush the caller has
    // set, which is none on a fresh painter.
    if (stroke.alphaF() > 0) {
        painter.setPen(QPen(stroke, lineWidth));
        painter.drawPath(capsule);
    }
    painter.restore();
}

}  // namespace lumora::ui
