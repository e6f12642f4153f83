/*
 * Paints a placeholder of a symbol, a title and an optional message, stacked and centred in a box
 * of fixed height. The paint event measures the texts first, because the height of the whole stack
 * decides where it starts, and then draws downwards with a running y.
 */
#include "ui/references/HubEmptyState.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

HubEmptyState::HubEmptyState(std::string symbol, QString title, QString message, QWidget* parent)
    : QWidget(parent),
      symbol_(std::move(symbol)),
      title_(std::move(title)),
      message_(std::move(message)) {
    setObjectName(QStringLiteral("HubEmptyState"));
    setFixedHeight(96);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HubEmptyState::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.fillPath(roundedShape(frame, 10), white(0.035));
    const QRectF inner = frame.adjusted(12, 0, -12, 0);
    const QFont titleFont = systemFont(11, QFont::Black);
    const QFont messageFont = systemFont(9, QFont::DemiBold);
    constexpr double symbolSize = 18;
    constexpr double spacing = 6;
    const double titleHeight = QFontMetricsF(titleFont).height();
    // Measured with the same width and flags as it is drawn with below, so the line breaks match
    // the height reserved. The 1000 only leaves room for wrapping.
    const QRectF messageBounds =
        message_.isEmpty() ? QRectF()
                           : QFontMetricsF(messageFont)
                                 .boundingRect(QRectF(0, 0, inner.width(), 1000),
                                               Qt::AlignHCenter | Qt::TextWordWrap, message_);
    const double total = symbolSize + spacing + titleHeight +
                         (message_.isEmpty() ? 0 : spacing + messageBounds.height());
    // With a title 14 high and a message 12 high the stack is 18 + 6 + 14 + 6 + 12 = 56, so in a
    // box of 96 it starts at 48 - 28 = 20.
    double y = frame.center().y() - total / 2;
    const QPixmap symbol = symbolPixmap(symbol_, symbolSize, white(0.42), devicePixelRatioF());
    painter.drawPixmap(QRectF(frame.center().x() - symbolSize / 2, y, symbolSize, symbolSize),
                       symbol, QRectF(symbol.rect()));
    y += symbolSize + spacing;
    painter.setFont(titleFont);
    painter.setPen(white(0.72));
    painter.drawText(QRectF(inner.x(), y, inner.width(), titleHeight), Qt::AlignCenter, title_);
    if (!message_.isEmpty()) {
        y += titleHeight + spacing;
        painter.setFont(messageFont);
        painter.setPen(white(0.42));
        painter.drawText(QRectF(inner.x(), y, inner.width(), messageBounds.height()),
                         Qt::AlignHCenter | Qt::TextWordWrap, message_);
    }
}

}  // namespace lumora::ui
