/*
 * Draws one symbol as a fixed-size button that runs the given action when clicked.
 */
#include "ui/capture/ModeStepperButton.h"

#include <QPainter>

#include "ui/kit/ButtonAction.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

ModeStepperButton::ModeStepperButton(std::string systemName, std::function<void()> action,
                                     QWidget* parent)
    : QAbstractButton(parent), systemName_(std::move(systemName)) {
    setObjectName(QStringLiteral("ModeStepperButton"));
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::TabFocus);
    // Any name other than "chevron.up" is described as a decrease.
    setToolTip(systemName_ == "chevron.up" ? QStringLiteral("Increase value")
                                           : QStringLiteral("Decrease value"));
    runOnClick(*this, std::move(action));
}

void ModeStepperButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(drawnOpacity());
    const QPixmap symbol = symbolPixmap(systemName_, 9, Qt::white, devicePixelRatioF());
    // The size in logical units, as the pixmap holds more pixels on dense screens: 20 pixels at a
    // ratio of 2 count as 10, which puts the symbol at (10, 6).
    const QSizeF size = symbol.deviceIndependentSize();
    painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                       symbol);
}

}  // namespace lumora::ui
