/*
 * Paints a rounded fill under its border, either for any painter or as the background of a widget
 * laid out around one content widget.
 */
#include "ui/kit/ControlSurface.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui/kit/DockBorders.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

ControlSurface::ControlSurface(QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    setObjectName(QStringLiteral("ControlSurface"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    // The layout makes the content a child of this surface, which then deletes it.
    layout->addWidget(content_);
}

void paintControlSurface(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill goes first so that the border stays visible on top.
    painter.fillPath(roundedShape(rect, 8), toQColor(dockControlFill));
    paintDockHairlineRoundedBorder(painter, rect, 8, 0.7);
    painter.restore();
}

void ControlSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintControlSurface(painter, rect());
}

}  // namespace lumora::ui
