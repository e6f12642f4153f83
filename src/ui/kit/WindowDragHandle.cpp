/*
 * Tags widgets with a dynamic property, so a widget of any class can serve as a drag handle.
 */
#include "ui/kit/WindowDragHandle.h"

namespace lumora::ui {

void markAsWindowDragHandle(QWidget& widget) {
    widget.setProperty("windowDragHandle", true);
}

WindowDragHandle::WindowDragHandle(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WindowDragHandle"));
    markAsWindowDragHandle(*this);
}

}  // namespace lumora::ui
