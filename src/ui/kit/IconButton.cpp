/*
 * Draws a symbol centred in a fixed-size button, over an optional translucent white circle. The
 * look given at construction sets the size and drawing values; the colour and rotation can change
 * later, and their setters repaint only on a real change.
 */
#include "ui/kit/IconButton.h"

#include <QPainter>

#include "ui/kit/KitAccessibility.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

IconButton::IconButton(Look look, QWidget* parent)
    : QAbstractButton(parent), look_(std::move(look)) {
    setFixedSize(look_.frame);
    setCursor(Qt::ArrowCursor);
    installKitAccessibility();
}

void IconButton::setColour(const QColor& colour) {
    if (look_.colour != colour) {
        look_.colour = colour;
        update();
    }
}

void IconButton::setRotation(double degrees) {
    if (rotation_ != degrees) {
        rotation_ = degrees;
        update();
    }
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        // Set before any drawing, so it dims circle and symbol alike.
        painter.setOpacity(look_.disabledOpacity);
    }
    const QRectF frame(rect());
    if (look_.circleOpacity > 0) {
        // The shorter side sets the diameter: a 40 by 28 frame gets a circle 28 wide, starting at
        // x 6.
        const double diameter = std::min(frame.width(), frame.height());
        QRectF circle(0, 0, diameter, diameter);
        circle.moveCenter(frame.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, static_cast<float>(look_.circleOpacity)));
        painter.drawEllipse(circle);
    }
    // A symbol of n-point text stands about n high.
    const double size = look_.symbolSize;
    const QPixmap symbol = symbolPixmap(look_.symbol, size, look_.colour, devicePixelRatioF());
    // Moving the origin to the centre first makes the symbol turn in place; a size of 16 is then
    // drawn from -8 to 8.
    painter.translate(frame.center());
    painter.rotate(rotation_);
    painter.drawPixmap(QRectF(-size / 2, -size / 2, size, size), symbol, QRectF(symbol.rect()));
}

}  // namespace lumora::ui
