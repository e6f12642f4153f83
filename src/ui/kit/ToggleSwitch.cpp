/*
 * Shows an on/off value as a capsule with a knob and turns a click into a request for the opposite
 * value. The click alone changes nothing here: the callback hears it, and the picture moves once
 * the owner answers with setOn.
 */
#include "ui/kit/ToggleSwitch.h"

#include <QPainter>

#include "ui/kit/KitAccessibility.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

ToggleSwitch::ToggleSwitch(std::function<void(bool)> requestChange, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("ToggleSwitch"));
    setCheckable(true);
    // Reached with Tab; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    installKitAccessibility();
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this,
            [this, requestChange = std::move(requestChange)] {
                if (requestChange) {
                    // nextCheckState is empty, so isOn() still holds the value from before the
                    // click: an off switch asks for true.
                    requestChange(!isOn());
                }
            });
}

void ToggleSwitch::setOn(bool on) {
    if (isChecked() != on) {
        setChecked(on);
        update();
    }
}

QColor ToggleSwitch::tint() const {
    return tint_.value_or(palette().color(QPalette::Highlight));
}

void ToggleSwitch::setTint(const QColor& tint) {
    if (tint_ != tint) {
        tint_ = tint;
        update();
    }
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 2, -1, -2);
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isOn() ? tint() : white(0.18));
    painter.drawRoundedRect(track, radius, radius);
    const double knob = track.height() - 2;
    // At 30 x 18 the track spans 1 to 29 and is 14 high, so the knob is 12 wide and starts at 2
    // when off, 16 when on.
    const double left = isOn() ? track.right() - knob - 1 : track.left() + 1;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(left, track.top() + 1, knob, knob));
}

}  // namespace lumora::ui
