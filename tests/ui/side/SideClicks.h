#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace lumora::ui {

// A left click at `point` of the widget, as the pointer would give it.
inline void clickAt(QWidget& widget, QPointF point) {
    QMouseEvent down(QEvent::MouseButtonPress, point, widget.mapToGlobal(point), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, point, widget.mapToGlobal(point), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &up);
}

}  // namespace lumora::ui
