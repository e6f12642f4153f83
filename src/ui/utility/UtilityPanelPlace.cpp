/*
 * Paints a rounded plate with its caption in capitals, fitting the corners and text to the height
 * it is given.
 */
#include "ui/utility/UtilityPanelPlace.h"

#include <QPainter>
#include <algorithm>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

UtilityPanelPlace::UtilityPanelPlace(const QString& objectName, const QString& caption,
                                     QWidget* parent)
    : QWidget(parent), caption_(caption) {
    setObjectName(objectName);
    setToolTip(caption);
}

void UtilityPanelPlace::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side leaves room for the border's stroke.
    const QRectF surface = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Below a height of 16 the radius becomes half the height, giving round ends.
    const double radius = std::min(8.0, surface.height() / 2);
    painter.fillPath(roundedShape(surface, radius), toQColor(dockControlFill, 0.55));
    paintDockHairlineRoundedBorder(painter, surface, radius, 0.45);
    // A surface 16 high gets 7.2; one 46 high would get 20.7 and is held at 9.
    QFont font = systemFont(std::clamp(height() * 0.45, 6.0, 9.0), QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    painter.setFont(font);
    painter.setPen(white(0.3));
    // The 4 matches the 2 taken off each side.
    painter.drawText(surface.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                     painter.fontMetrics().elidedText(caption_.toUpper(), Qt::ElideRight,
                                                      static_cast<int>(surface.width()) - 4));
}

}  // namespace lumora::ui
