/*
 * Shows a title through a child label, while the button itself handles size, clicks and the
 * pointer. The setters store the look and the typography and call restyle only when a value has
 * changed; restyle then passes font and colour to the label. Hovering goes out through the
 * callback, so the owner decides the look and hands it back through setLook.
 */
#include "ui/utility/UtilityPanelTitleButton.h"

#include <QFontMetricsF>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

// Height before the strip's scale is applied.
constexpr int titleHeight = 12;

}  // namespace

UtilityPanelTitleButton::UtilityPanelTitleButton(UtilityPanel panel,
                                                 std::function<void(UtilityPanel, bool)> onHover,
                                                 QWidget* parent)
    : QAbstractButton(parent),
      panel_(panel),
      onHover_(std::move(onHover)),
      label_(new FittedLabel(this)) {
    setObjectName(QStringLiteral("UtilityPanelTitle_") + qt(toRawValue(panel)));
    setText(qt(utilityPanelTitle(panel)).toUpper());
    setToolTip(qt(utilityPanelHelpText(panel)));
    setFixedHeight(titleHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Lets the mouse reach the button, which the label covers completely.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setAlignment(Qt::AlignCenter);
    label_->setMinimumScale(0.78);
    label_->setText(text());
    restyle();
}

void UtilityPanelTitleButton::setLook(UtilityPanelTitleLook look) {
    if (look_ != look) {
        look_ = look;
        restyle();
    }
}

void UtilityPanelTitleButton::setTypography(double stripScale, double typographyScale,
                                            bool compact) {
    if (stripScale_ != stripScale || typographyScale_ != typographyScale || compact_ != compact) {
        stripScale_ = stripScale;
        setFixedHeight(stripScaledLength(titleHeight, stripScale));
        typographyScale_ = typographyScale;
        compact_ = compact;
        restyle();
        // The size hint depends on these values, so the layout has to ask for it again. setLook
        // needs no such call.
        updateGeometry();
    }
}

QFont UtilityPanelTitleButton::titleFont(double scale) const {
    QFont font = dockResponsiveFont(8 * scale, QFont::Bold, typographyScale_);
    font.setLetterSpacing(QFont::AbsoluteSpacing, utilityPanelTitleTracking(compact_) * scale);
    return stripScaledFont(font, stripScale_);
}

// Drawing the title with its font and tracking at the look's scale, centred, is the title
// scaled about its centre.
void UtilityPanelTitleButton::restyle() {
    label_->setFont(titleFont(look_.scale));
    label_->setColour(white(look_.opacity));
    label_->update();
}

QSize UtilityPanelTitleButton::sizeHint() const {
    // Measured at scale 1 rather than the look's scale, so a change of look does not shift the
    // neighbouring titles. An advance of 40.2 gives 41 + 1 = 42.
    const QFontMetricsF metrics(titleFont(1));
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 1,
            stripScaledLength(titleHeight, stripScale_)};
}

// A small minimum width lets a tight row squeeze the title, leaving the label to shrink its text.
QSize UtilityPanelTitleButton::minimumSizeHint() const {
    return {12, stripScaledLength(titleHeight, stripScale_)};
}

// QAbstractButton requires this override; it stays empty because the label does the drawing.
void UtilityPanelTitleButton::paintEvent(QPaintEvent*) {}

void UtilityPanelTitleButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    label_->setGeometry(rect());
}

void UtilityPanelTitleButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    if (onHover_) {
        onHover_(panel_, true);
    }
}

void UtilityPanelTitleButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    if (onHover_) {
        onHover_(panel_, false);
    }
}

}  // namespace lumora::ui
