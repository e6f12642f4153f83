#pragma once

#include <QRectF>
#include <QWidget>

class QPainter;

namespace lumora::ui {

// The control surface's look alone: the control fill in a radius-8 rounded rectangle under the
// dock hairline at 0.7 (also the sidebar's Set and camera tiles).
void paintControlSurface(QPainter& painter, const QRectF& rect);

// The rounded control surface a region's controls sit on: radius 8, the control fill, the dock
// hairline at 0.7, and 10 of padding left and right of its content (none above or below).
class ControlSurface final : public QWidget {
    Q_OBJECT

public:
    explicit ControlSurface(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
};

}  // namespace lumora::ui
