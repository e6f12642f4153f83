/*
 * Paints a small status dot whose look depends on one stored status. setStatus stores the value
 * and asks for a repaint, and paintEvent picks the drawing from it. The widget has a fixed size
 * with room around the dot for the glow, so a status change never moves its neighbours.
 */
#include "ui/kit/ConnectionDot.h"

#include <QPainter>
#include <QRadialGradient>

#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr double dotSize = 7;
// The active glow reaches 3 beyond the dot, so the widget leaves room for it.
constexpr double glowRadius = 3;

}  // namespace

ConnectionDot::ConnectionDot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ConnectionDot"));
    setFixedSize(sizeHint());
    // Clicks and hovering pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize ConnectionDot::sizeHint() const {
    // 7 + 2 * 3 gives a side of 13, for each status, glowing or not.
    const int side = static_cast<int>(dotSize + 2 * glowRadius);
    return {side, side};
}

void ConnectionDot::setStatus(CameraSlotStatus status) {
    if (status_ != status) {
        status_ = status;
        update();
    }
}

void ConnectionDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dot(glowRadius, glowRadius, dotSize, dotSize);
    switch (status_) {
        case CameraSlotStatus::none: {
            // An inner stroke: drawn wholly inside the dot's 7 x 7.
            const double width = 1.4;
            painter.setPen(QPen(white(0.32), width));
            painter.setBrush(Qt::NoBrush);
            // Moving the path in by half the pen, 0.7 on each side, leaves it 5.6 across, so the
            // stroke's outer edge lands on 7.
            painter.drawEllipse(dot.adjusted(width / 2, width / 2, -width / 2, -width / 2));
            return;
        }
        case CameraSlotStatus::active: {
            const QColor green = QColor::fromRgbF(0.18F, 0.82F, 0.50F);
            QColor glow = green;
            glow.setAlphaF(0.70F);
            QColor clear = green;
            clear.setAlphaF(0);
            QRadialGradient halo(dot.center(), dotSize / 2 + glowRadius);
            // The stop is the dot's edge as a fraction of the halo's radius: 3.5 / 6.5, about
            // 0.54. The fade therefore starts at the edge and reaches zero at 6.5, the widget's
            // border.
            halo.setColorAt(dotSize / 2 / (dotSize / 2 + glowRadius), glow);
            halo.setColorAt(1, clear);
            painter.setPen(Qt::NoPen);
            painter.setBrush(halo);
            painter.drawEllipse(rect());
            // The solid dot goes on last, covering the translucent middle of the halo.
            painter.setBrush(green);
            painter.drawEllipse(dot);
            return;
        }
        case CameraSlotStatus::standby:
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(0.96F, 0.55F, 0.13F));
            painter.drawEllipse(dot);
            return;
        case CameraSlotStatus::disconnected:
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(0.94F, 0.32F, 0.30F));
            painter.drawEllipse(dot);
            return;
    }
}

}  // namespace lumora::ui
