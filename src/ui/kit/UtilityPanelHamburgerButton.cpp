/*
 * Draws a fixed-size menu button in layers, from the bottom up: fill, optional highlight, accent
 * outline, symbol. The compact flag given at construction picks the size, the corner radius and
 * the symbol's size together, while the active state and accent can change later and only ask for
 * a repaint. Clicks go to the action handed to runOnClick.
 */
#include "ui/kit/UtilityPanelHamburgerButton.h"

#include <QPainter>

#include "ui/kit/ButtonAction.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

UtilityPanelHamburgerButton::UtilityPanelHamburgerButton(const QColor& accent, bool compact,
                                                         const QString& helpText,
                                                         std::function<void()> action,
                                                         QWidget* parent)
    : QAbstractButton(parent), accent_(accent), compact_(compact) {
    setObjectName(QStringLiteral("UtilityPanelHamburgerButton"));
    setToolTip(helpText);
    setFixedSize(sizeHint());
    runOnClick(*this, std::move(action));
}

void UtilityPanelHamburgerButton::setActive(bool isActive) {
    if (isActive_ != isActive) {
        isActive_ = isActive;
        update();
    }
}

void UtilityPanelHamburgerButton::setAccent(const QColor& accent) {
    accent_ = accent;
    update();
}

QSize UtilityPanelHamburgerButton::sizeHint() const {
    return compact_ ? QSize(22, 16) : QSize(26, 22);
}

void UtilityPanelHamburgerButton::paintEvent(QPaintEvent*) {
    const double radius = compact_ ? 5 : 6;
    const double symbolSize = compact_ ? 8.5 : 11;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(rect(), radius), toQColor(dockControlFill));
    // The icon's fill is opaque and as large as the button: a highlight behind it would never
    // show, so it is laid over the fill.
    if (isActive_) {
        painter.fillPath(roundedShape(rect(), radius), white(0.06));
    }
    QColor outline = accent_;
    // Only the copy is made faint, so accent_ keeps the alpha it was given.
    outline.setAlphaF(0.24F);
    painter.setPen(QPen(outline, 1));
    // The pen is one unit wide and centred on its path; the half-unit inset keeps the whole line
    // inside the widget instead of clipping its outer half.
    painter.drawPath(roundedShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius));
    const QPixmap symbol =
        symbolPixmap("line.3.horizontal", symbolSize, white(0.76), devicePixelRatioF());
    // Centres the symbol by its logical size, so a compact button places it at (22 - 8.5) / 2 =
    // 6.75 across and 3.75 down.
    painter.drawPixmap(QPointF((width() - symbolSize) / 2, (height() - symbolSize) / 2), symbol);
}

}  // namespace lumora::ui
