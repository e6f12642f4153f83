#pragma once

#include <QWidget>

#include "model/SettingsEnumerations.h"

namespace lumora::ui {

// The rounded, softly shaded panel behind the whole strip or sidebar. A sidebar's panel is inset
// 2 points left and right and 4 at top and bottom; a strip's reaches the window's edges. It is a
// handle for dragging the window.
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
    DockEdge edge_ = DockEdge::top;
};

}  // namespace lumora::ui
