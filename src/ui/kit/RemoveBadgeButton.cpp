/*
 * Paints the remove badge through one free function, which RemoveBadgeButton calls for its whole
 * rectangle and other painters can call for a frame of their own.
 */
#include "ui/kit/RemoveBadgeButton.h"

#include <QPainter>

#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

void paintRemoveBadgeLabel(QPainter& painter, const QRectF& frame) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.55F));
    painter.drawEllipse(frame);
    constexpr double symbolSize = 7;
    QRectF square(0, 0, symbolSize, symbolSize);
    square.moveCenter(frame.center());
    const double dpr = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1;
    const QPixmap symbol = symbolPixmap("xmark", symbolSize, white(0.82), dpr);
    // The source rectangle is in the pixmap's own pixels: at a ratio of 2, 14 x 14 of them land in
    // the 7 x 7 square.
    painter.drawPixmap(square, symbol, QRectF(symbol.rect()));
    painter.restore();
}

RemoveBadgeButton::RemoveBadgeButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(15, 15);
    setCursor(Qt::ArrowCursor);
}

void RemoveBadgeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRemoveBadgeLabel(painter, QRectF(rect()));
}

}  // namespace lumora::ui
