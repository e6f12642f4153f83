#include "ui/capture/ModeNamingChipObject.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

ModeNamingChipObject::ModeNamingChipObject(QObject* parent) : QObject(parent) {}

QSizeF ModeNamingChipObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    const QFontMetricsF metrics(systemFont(11, QFont::DemiBold));
    const QString title = format.property(namingChipTitleProperty).toString();
    return {std::ceil(metrics.horizontalAdvance(title)) + 18,
            static_cast<double>(namingChipHeight)};
}

void ModeNamingChipObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                      const QTextFormat& format) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(white(0.13), 1));
    painter->setBrush(white(0.15));
    painter->drawRoundedRect(rect.adjusted(1, 0.5, -1, -0.5), 4, 4);
    painter->setFont(systemFont(11, QFont::DemiBold));
    painter->setPen(white(0.9));
    painter->drawText(rect.adjusted(9, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      format.property(namingChipTitleProperty).toString());
    painter->restore();
}

}  // namespace lumora::ui
