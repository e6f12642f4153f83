#pragma once

#include <QLabel>

namespace lumora::ui {

// The title row at the top of a popover: the title in capitals, 9 bold, tracking 1, white at
// 0.36, 8 in from both sides and 4 below the popover's top. It keeps its size on wide strips.
class PopoverHeader final : public QLabel {
    Q_OBJECT

public:
    explicit PopoverHeader(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
};

}  // namespace lumora::ui
