/*
 * Turns a ring of eight spokes by moving the brightest one along. A looping animation counts
 * through the spokes, its handler stores the leading one and asks for a repaint, and paintEvent
 * fades the others by their distance behind it. Show and hide events start and stop the animation,
 * so it does not run while the spinner is hidden.
 */
#include "ui/kit/SmallSpinner.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr int spokes = 8;

}  // namespace

SmallSpinner::SmallSpinner(QWidget* parent) : QWidget(parent), turn_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("SmallSpinner"));
    setFixedSize(9, 9);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_->setStartValue(0);
    turn_->setEndValue(spokes);
    turn_->setDuration(800);
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // The end value 8 is the start of the next turn, so it wraps to 0.
        const int spoke = value.toInt() % spokes;
        if (spoke != leadingSpoke_) {
            leadingSpoke_ = spoke;
            update();
        }
    });
}

bool SmallSpinner::isSpinning() const {
    return turn_->state() == QAbstractAnimation::Running;
}

void SmallSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    turn_->start();
}

void SmallSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    turn_->stop();
}

void SmallSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double outer = std::min(width(), height()) / 2.0;
    for (int spoke = 0; spoke < spokes; ++spoke) {
        // With spoke 2 leading, spoke 1 has age 1 (0.8) and spoke 3 age 7 (0.2).
        const int age = (leadingSpoke_ - spoke + spokes) % spokes;
        QPen pen(white(0.9 - 0.1 * age), 1.1);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const double angle = 2 * std::numbers::pi * spoke / spokes;
        // Starts at the top and goes clockwise, as y grows downwards.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(centre + direction * outer * 0.45, centre + direction * outer * 0.95);
    }
}

}  // namespace lumora::ui
