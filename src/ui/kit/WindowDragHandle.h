#pragma once

#include <QWidget>

namespace lumora::ui {

// Marks a widget whose empty background moves the strip window when a drag starts on it; the
// window lets presses on such widgets (and on no control above them) start its move.
void markAsWindowDragHandle(QWidget& widget);

// An invisible background that lets drags on the empty parts of its parent move the window.
class WindowDragHandle final : public QWidget {
    Q_OBJECT

public:
    explicit WindowDragHandle(QWidget* parent = nullptr);
};

}  // namespace lumora::ui
