/*
 * Draws a dropdown's chevron and turns it between pointing down and pointing up. A change of state
 * either starts the animation, whose steps write the angle and ask for a repaint, or sets the end
 * angle at once. Painting reads only that angle.
 */
#include "ui/preferences/SettingsChevron.h"

#include <QPainter>
#include <QVariantAnimation>

#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

SettingsChevron::SettingsChevron(QWidget* parent)
    : QWidget(parent), turn_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("SettingsChevron"));
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_->setDuration(160);
    turn_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        rotation_ = value.toDouble();
        update();
    });
}

void SettingsChevron::setExpanded(bool expanded) {
    if (expanded_ == expanded) {
        return;
    }
    expanded_ = expanded;
    const double target = expanded ? 180 : 0;
    turn_->stop();
    if (!isVisible()) {
        rotation_ = target;
        update();
        return;
    }
    // Starting from the angle reached so far lets a change in mid-turn go back without a jump:
    // closed again at 120 degrees, the chevron runs from 120 to 0.
    turn_->setStartValue(rotation_);
    turn_->setEndValue(target);
    turn_->start();
}

void SettingsChevron::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double side = 10;
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(rotation_);
    painter.drawPixmap(QPointF(-side / 2, -side / 2),
                       symbolPixmap("chevron.down", side, white(0.48), devicePixelRatioF()));
}

}  // namespace lumora::ui
