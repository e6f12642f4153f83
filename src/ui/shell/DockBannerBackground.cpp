/*
 * Paints the dock's rounded, shaded panel once into a pixmap and copies that on later paints. The
 * pixmap is rebuilt when the widget's size, the pixel ratio or the edge no longer match those it
 * was made for.
 */
#include "ui/shell/DockBannerBackground.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/QtColors.h"
#include "ui/kit/WindowDragHandle.h"

namespace lumora::ui {

namespace {
constexpr double cornerRadius = 15;
}

DockBannerBackground::DockBannerBackground(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DockBannerBackground"));
    markAsWindowDragHandle(*this);
}

void DockBannerBackground::setEdge(DockEdge edge) {
    if (edge_ != edge) {
        edge_ = edge;
        update();
    }
}

QRectF DockBannerBackground::panelRect() const {
    QRectF panel(rect());
    // A vertical dock keeps a margin: a widget of 100 by 600 gets a panel of 96 by 592 at (2, 4).
    if (isVertical(edge_)) {
        panel.adjust(2, 4, -2, -4);
    }
    return panel;
}

void DockBannerBackground::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The edge is compared as well, because it can change the panel's margins while the size stays
    // the same.
    if (panel_.isNull() || panel_.deviceIndependentSize() != QSizeF(size()) ||
        panel_.devicePixelRatio() != ratio || panelEdge_ != edge_) {
        panel_ = QPixmap(size() * ratio);
        // Set before the painter is opened, so that paintPanel() can draw in the widget's units at
        // any ratio.
        panel_.setDevicePixelRatio(ratio);
        panel_.fill(Qt::transparent);
        QPainter painter(&panel_);
        paintPanel(painter);
        panelEdge_ = edge_;
    }
    QPainter(this).drawPixmap(0, 0, panel_);
}

void DockBannerBackground::paintPanel(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a unit inwards, the outline of width 1 lies wholly inside the panel instead of losing
    // its outer half.
    const auto panel = panelRect().adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(panel, cornerRadius, cornerRadius);
    QLinearGradient shade(panel.topLeft(), panel.bottomLeft());
    shade.setColorAt(0, toQColor(dockRaisedFill));
    shade.setColorAt(0.5, toQColor(dockPopoverBackground));
    shade.setColorAt(1, toQColor(dockBannerShade));
    painter.fillPath(shape, shade);
    painter.setPen(QPen(toQColor(dockHairline, 0.86), 1));
    painter.drawPath(shape);
}

}  // namespace lumora::ui
