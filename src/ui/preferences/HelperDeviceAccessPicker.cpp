/*
 * Shows two access levels side by side and reports which one the user clicks. A click changes
 * nothing on screen by itself: it calls the select callback, and the highlight moves when the
 * owner calls setSelection(). applySelection() then brings both segments and the accessible
 * description in line with the stored level.
 */
#include "ui/preferences/HelperDeviceAccessPicker.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"
#include "ui/preferences/PreferencesText.h"

namespace lumora::ui {

namespace {

// One segment: its level's title, filled with the picker's accent while checked (selected).
class HelperDeviceAccessSegment final : public QAbstractButton {
public:
    // The picker is both parent and source of the accent, so the reference lasts as long as the
    // segment does.
    HelperDeviceAccessSegment(HelperDeviceAccessLevel level, HelperDeviceAccessPicker* picker)
        : QAbstractButton(picker), picker_(*picker) {
        setText(qtText(helperDeviceAccessTitle(level)));
        setObjectName(level == HelperDeviceAccessLevel::control
                          ? QStringLiteral("HelperDeviceAccessControl")
                          : QStringLiteral("HelperDeviceAccessViewOnly"));
        setFont(systemFont(11.5, QFont::Medium));
        setFixedSize(70, 20);
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            // The accent is fetched from the picker at paint time; no copy is kept here.
            painter.fillPath(roundedShape(rect(), 5), picker_.accent());
        }
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    // The owner decides what is selected.
    void nextCheckState() override {}

private:
    const HelperDeviceAccessPicker& picker_;
};

}  // namespace

HelperDeviceAccessPicker::HelperDeviceAccessPicker(
    const QString& deviceName, const QColor& accent,
    std::function<void(HelperDeviceAccessLevel)> select, QWidget* parent)
    : QWidget(parent),
      accent_(accent),
      viewOnly_(new HelperDeviceAccessSegment(HelperDeviceAccessLevel::viewOnly, this)),
      control_(new HelperDeviceAccessSegment(HelperDeviceAccessLevel::control, this)) {
    setObjectName(QStringLiteral("HelperDeviceAccessPicker"));
    setAccessibleName(QStringLiteral("Access for ") + deviceName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(viewOnly_);
    row->addWidget(control_);
    // Exactly two segments of 70 by 20 with no spacing between them; a change to the segment size
    // must be repeated here.
    setFixedSize(140, 20);
    for (const auto level : {HelperDeviceAccessLevel::viewOnly, HelperDeviceAccessLevel::control}) {
        // Each connection holds its own copy of select, which may be empty; clicks then do
        // nothing.
        connect(segment(level), &QAbstractButton::clicked, this, [select, level] {
            if (select) {
                select(level);
            }
        });
    }
    // Brings the new segments in line with the initial selection_, which setSelection() would skip
    // as unchanged.
    applySelection();
}

QAbstractButton* HelperDeviceAccessPicker::segment(HelperDeviceAccessLevel level) const {
    return level == HelperDeviceAccessLevel::control ? control_ : viewOnly_;
}

void HelperDeviceAccessPicker::setSelection(HelperDeviceAccessLevel level) {
    if (selection_ != level) {
        selection_ = level;
        applySelection();
    }
}

void HelperDeviceAccessPicker::applySelection() {
    // No button group keeps the segments exclusive; setting both from one value does. With control
    // selected, the first becomes false and the second true.
    viewOnly_->setChecked(selection_ == HelperDeviceAccessLevel::viewOnly);
    control_->setChecked(selection_ == HelperDeviceAccessLevel::control);
    setAccessibleDescription(qtText(helperDeviceAccessTitle(selection_)));
}

// Painted before the child segments, so this dark trough shows behind the unchecked one, which
// draws only its text.
void HelperDeviceAccessPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(rect(), 5), QColor::fromRgbF(0, 0, 0, 0.2F));
}

}  // namespace lumora::ui
