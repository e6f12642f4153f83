/*
 * Shows a row with an option list below it that unfolds and folds away. A change of state sets a
 * target of 0 or 1, and either the animation's steps or, while the picker is not visible, one
 * direct call pass the progress to a single method. That method sets the list's height, opacity
 * and visibility together, so they cannot drift apart.
 */
#include "ui/preferences/SettingsInlinePicker.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "ui/kit/DockBorders.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

// The list's own surface.
class SettingsInlinePickerList final : public QWidget {
public:
    explicit SettingsInlinePickerList(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("SettingsInlinePickerList"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedShape(rect(), 9), QColor::fromRgbF(0, 0, 0, 0.16F));
        paintHairlineRoundedBorder(painter, rect(), 9, 0.08);
    }
};

}  // namespace

SettingsInlinePicker::SettingsInlinePicker(QWidget* row, QWidget* parent)
    : QWidget(parent),
      row_(row),
      list_(new SettingsInlinePickerList(this)),
      listLayout_(new QVBoxLayout(list_)),
      fade_(new QGraphicsOpacityEffect(list_)),
      unfold_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("SettingsInlinePicker"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    row_->setParent(this);
    stack->addWidget(row_);
    stack->addWidget(list_);
    listLayout_->setContentsMargins(5, 5, 5, 5);
    listLayout_->setSpacing(3);
    list_->setGraphicsEffect(fade_);
    list_->hide();
    unfold_->setDuration(160);
    unfold_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(unfold_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { showUnfolded(value.toDouble()); });
}

void SettingsInlinePicker::setPresented(bool presented) {
    if (presented_ == presented) {
        return;
    }
    presented_ = presented;
    unfold_->stop();
    const double target = presented ? 1 : 0;
    if (!isVisible()) {
        showUnfolded(target);
        return;
    }
    // Starts from the progress reached so far: a list closed when 0.4 open folds from 0.4 and does
    // not jump to 1 first.
    unfold_->setStartValue(progress_);
    unfold_->setEndValue(target);
    unfold_->start();
}

void SettingsInlinePicker::showUnfolded(double progress) {
    progress_ = progress;
    // Fully folded, the list has to be hidden: at height 0 it would still cost the layout's
    // spacing of 4 under the row.
    if (progress <= 0) {
        list_->hide();
        return;
    }
    // Partway, the height is capped at a share of the list's size hint: a list that wants 120 gets
    // at most 30 at progress 0.25.
    const bool whole = progress >= 1;
    // Unfolded whole, the list follows its content again (a choice may change its rows).
    list_->setMaximumHeight(whole ? QWIDGETSIZE_MAX
                                  : static_cast<int>(list_->sizeHint().height() * progress));
    fade_->setOpacity(progress);
    fade_->setEnabled(!whole);
    list_->show();
}

}  // namespace lumora::ui
