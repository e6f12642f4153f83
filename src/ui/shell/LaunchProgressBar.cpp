/*
 * Draws a capsule whose fill slides towards the latest progress. setProgress starts an animation
 * from the fraction now drawn, each animation step stores a new fraction and asks for a repaint,
 * and paintEvent takes the fill from that fraction. The raw progress is kept apart, so
 * targetFillWidth gives the end of the slide while the drawing may still be under way.
 */
#include "ui/shell/LaunchProgressBar.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/shell/LaunchProgress.h"

namespace lumora::ui {

LaunchProgressBar::LaunchProgressBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LaunchProgressBar"));
    setFixedHeight(7);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    animation_.setDuration(280);
    animation_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shownFraction_ = value.toDouble();
        update();
    });
}

void LaunchProgressBar::setProgress(double progress) {
    const double target = launchProgressFraction(progress);
    progress_ = progress;
    // Without the running check, a call whose target equals the fraction passed at that moment
    // would return and let the old slide carry on to its old end.
    if (target == shownFraction_ && animation_.state() != QAbstractAnimation::Running) {
        return;
    }
    animation_.stop();
    // Starting from the drawn fraction keeps a bar caught at 0.3 on its way to 0.5 from jumping
    // when 0.8 arrives.
    animation_.setStartValue(shownFraction_);
    animation_.setEndValue(target);
    animation_.start();
}

void LaunchProgressBar::setAccent(const QColor& accent) {
    accent_ = accent;
    update();
}

double LaunchProgressBar::targetFillWidth() const {
    return launchProgressFillWidth(width(), progress_);
}

void LaunchProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.12f));
    painter.drawRoundedRect(track, radius, radius);

    // At progress 0 the fill is still 7 wide, as wide as the bar is high, so it draws as a circle.
    const double fill = launchProgressFillWidth(track.width(), shownFraction_);
    const QRectF filled(track.left(), track.top(), fill, track.height());
    // A soft glow in the accent colour under the fill.
    for (int ring = 3; ring >= 1; --ring) {
        QColor glow = accent_;
        glow.setAlphaF(0.34f / static_cast<float>(ring * 3));
        painter.setBrush(glow);
        const double spread = ring * 1.2;
        painter.drawRoundedRect(filled.adjusted(-spread, -spread, spread, spread), radius + spread,
                                radius + spread);
    }
    QLinearGradient gradient(filled.topLeft(), filled.topRight());
    QColor start = accent_;
    start.setAlphaF(0.72f);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, accent_);
    painter.setBrush(gradient);
    painter.drawRoundedRect(filled, radius, radius);
}

}  // namespace lumora::ui
