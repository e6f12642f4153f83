#include "ui/folders/FolderViewText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "text/Text.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

QString groupedText(std::int64_t count) {
    return QString::fromStdString(text::groupedCount(count));
}

QFont trackedFont(double size, QFont::Weight weight, double tracking, bool upperCase) {
    QFont font = systemFont(size, weight);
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

void drawSymbol(QPainter& painter, const QRectF& rect, std::string_view symbol, double size,
                const QColor& colour) {
    const QPixmap pixmap =
        symbolPixmap(symbol, size, colour, painter.device()->devicePixelRatioF());
    const QPointF origin(rect.center().x() - size / 2, rect.center().y() - size / 2);
    painter.drawPixmap(origin, pixmap);
}

void drawCapsule(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& stroke,
                 double lineWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = rect.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(rect, radius, radius);
    painter.fillPath(capsule, fill);
    if (stroke.alphaF() > 0) {
        painter.setPen(QPen(stroke, lineWidth));
        painter.drawPath(capsule);
    }
    painter.restore();
}

}  // namespace lumora::ui
