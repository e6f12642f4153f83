/*
 * Draws a half-circle gauge and moves its needle. setValue turns a value into a target angle, then
 * either jumps there or starts a sweep whose ticks write needleAngle_ and ask for a repaint.
 * paintEvent reads that angle together with value_, so colours follow the new value at once while
 * the needle is still on its way. CameraLinkHealthMeter adds fixed sizes and feeds the gauge a
 * score computed from the camera's connection health.
 */
#include "ui/camera/LinkHealthPressureGauge.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "platform/qt/QtText.h"
#include "ui/camera/LinkHealth.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr int sweepMilliseconds = 500;

QPointF toQPoint(const LinkHealthPoint& point) {
    return {point.x, point.y};
}

// The segment has to end at (1, 1), or the sweep would not finish on its end value.
QEasingCurve sweepCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.22, 0.78), QPointF(0.24, 1.0), QPointF(1, 1));
    return curve;
}

void strokeNeedle(QPainter& painter, const QSizeF& size, double angle, double inset,
                  double tipInset, const QColor& colour, double width) {
    const auto line = linkHealthNeedleLine(size.width(), size.height(), angle, inset, tipInset);
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawLine(toQPoint(line.base), toQPoint(line.tip));
}

}  // namespace

LinkHealthPressureGauge::LinkHealthPressureGauge(double lineWidth, bool showsNeedleHalo,
                                                 QWidget* parent)
    : QWidget(parent),
      lineWidth_(lineWidth),
      showsNeedleHalo_(showsNeedleHalo),
      needleAngle_(linkHealthNeedleAngle(std::nullopt)),
      sweep_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("LinkHealthPressureGauge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    sweep_->setDuration(sweepMilliseconds);
    sweep_->setEasingCurve(sweepCurve());
    connect(sweep_, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
        needleAngle_ = angle.toDouble();
        update();
    });
    // This call takes the jump path and sets hasShownValue_, so from here on visibility alone
    // decides between jumping and sweeping.
    setValue(std::nullopt, QString());
}

void LinkHealthPressureGauge::setValue(std::optional<double> value, const QString& stateLabel) {
    updateAccessibleName(*this, accessibleLabel_.isEmpty()
                                    ? QStringLiteral("Link health: ") + stateLabel
                                    : accessibleLabel_);
    updateAccessibleDescription(*this, qt(linkHealthAccessibilityValue(value)));
    const double target = linkHealthNeedleAngle(value);
    // Compared before value_ is overwritten. An absent value equals only another absent one, so
    // going from absent to 0 counts as a change.
    const bool valueChanged = value != value_;
    value_ = value;
    if (!hasShownValue_ || !isVisible()) {
        // Nothing was drawn yet to sweep from.
        hasShownValue_ = true;
        // A sweep left running would overwrite the angle set below on its next tick.
        sweep_->stop();
        needleAngle_ = target;
        update();
        return;
    }
    // The same target again lets the running sweep finish. Restarting on each repeat would give it
    // a fresh 500 ms every time and delay its arrival.
    if (sweep_->endValue().toDouble() == target && sweep_->state() == QAbstractAnimation::Running) {
        return;
    }
    if (needleAngle_ == target) {
        // The layout depends on value_ as well as the angle, so a new value that maps to the same
        // angle still needs a repaint.
        if (valueChanged) {
            update();
        }
        return;
    }
    sweep_->stop();
    // Starting from the drawn angle avoids a jump when the target changes mid-sweep: 200 ms into
    // one sweep, the next leaves from where the needle stands and takes its own full 500 ms.
    sweep_->setStartValue(needleAngle_);
    sweep_->setEndValue(target);
    sweep_->start();
}

// The label is kept so that later setValue calls don't replace it. An empty one restores the
// state-based name only at the next setValue.
void LinkHealthPressureGauge::setAccessibleLabel(const QString& label) {
    accessibleLabel_ = label;
    if (!label.isEmpty()) {
        updateAccessibleName(*this, label);
    }
}

void LinkHealthPressureGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = QSizeF(this->size());
    const auto layout =
        linkHealthGaugeLayout(size.width(), size.height(), value_, lineWidth_, showsNeedleHalo_);

    // Zones, in the frame inset by half the stroke.
    const double inset = layout.zoneInset;
    const QSizeF zoneFrame(size.width() - 2 * inset, size.height() - 2 * inset);
    for (const auto& zone : linkHealthZones()) {
        const auto arc = linkHealthArc(zoneFrame.width(), zoneFrame.height(), zone.startProgress,
                                       zone.endProgress);
        // The arc is computed in the smaller zone frame, so its centre is shifted by the inset to
        // get back to widget coordinates.
        const QPointF centre = toQPoint(arc.centre) + QPointF(inset, inset);
        const QRectF circle(centre.x() - arc.radius, centre.y() - arc.radius, 2 * arc.radius,
                            2 * arc.radius);
        // Progress runs clockwise on screen from the left end over the top.
        QPainterPath path;
        // Qt counts degrees anticlockwise from the right-hand end. A zone from 0.25 to 0.75 starts
        // at 180 - 45 = 135 and sweeps by -90, over the top to 45.
        path.arcMoveTo(circle, 180 - arc.startProgress * 180);
        path.arcTo(circle, 180 - arc.startProgress * 180,
                   -(arc.endProgress - arc.startProgress) * 180);
        QPen pen(toQColor(zone.colour), layout.zoneWidth, Qt::SolidLine, Qt::RoundCap,
                 Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter.strokePath(path, pen);
    }

    const QColor needleColour = toQColor(linkHealthNeedle, layout.needleOpacity);
    // The halo goes down first so that the needle covers its middle and only the rim shows.
    if (layout.showsHalo) {
        strokeNeedle(painter, size, needleAngle_, layout.zoneInset, layout.haloTipInset,
                     white(layout.haloOpacity), layout.haloWidth);
    }
    strokeNeedle(painter, size, needleAngle_, layout.zoneInset, layout.needleTipInset, needleColour,
                 layout.needleWidth);

    const double radius = layout.hubDiameter / 2;
    const QRectF hub(layout.centre.x - radius, layout.centre.y - radius, layout.hubDiameter,
                     layout.hubDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(needleColour);
    painter.drawEllipse(hub);
    painter.setBrush(Qt::NoBrush);
    // The ring is stroked along the hub's edge, half its width outside the fill, hence the
    // separate pass after the fill without a pen.
    painter.setPen(
        QPen(white(layout.hubRingOpacity), layout.hubRingWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(hub);
}

CameraLinkHealthMeter::CameraLinkHealthMeter(Size size, QWidget* parent)
    : LinkHealthPressureGauge(size == Size::full ? 6 : 3, size == Size::full, parent) {
    // Replaces the object name the base constructor has just set.
    setObjectName(size == Size::full ? QStringLiteral("CameraLinkHealthMeter")
                                     : QStringLiteral("CameraMiniLinkHealthMeter"));
    if (size == Size::full) {
        setFixedSize(70, 46);
    } else {
        setFixedSize(28, 16);
    }
}

// Needle and state label come from the same score, so the spoken state can't disagree with the
// drawing.
void CameraLinkHealthMeter::setHealth(const CameraConnectionHealth& health) {
    const double score = linkHealthScore(health);
    setValue(score, qt(linkHealthStateLabel(score)));
}

}  // namespace lumora::ui
