#pragma once

#include <QPixmap>
#include <QWidget>

#include "model/SettingsEnumerations.h"

class QPainter;

namespace lumora::ui {

// The rounded, softly shaded panel behind the whole strip or sidebar. A sidebar's panel is inset
// 2 points left and right and 4 at top and bottom; a strip's reaches the window's edges. It is a
// handle for dragging the window. Everything drawn over it repaints the part of it beneath, so
// it is drawn once into a pixmap per size, edge and pixel ratio and copied from there.
class DockBannerBackground final : public QWidget {
    Q_OBJECT

public:
    explicit DockBannerBackground(QWidget* parent = nullptr);

    void setEdge(DockEdge edge);
    DockEdge edge() const { return edge_; }
    // The panel's rectangle inside the widget.
    QRectF panelRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPanel(QPainter& painter) const;

    DockEdge edge_ = DockEdge::top;
    QPixmap panel_;
    DockEdge panelEdge_ = DockEdge::top;
};

}  // namespace lumora::ui
