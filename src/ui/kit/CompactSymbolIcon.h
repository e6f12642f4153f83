#pragma once

#include <QColor>
#include <QLabel>
#include <string_view>

namespace lumora::ui {

// A symbol at the size of 10-point bold text, centred in a frame 24 wide and `height` tall.
QLabel* compactSymbolIcon(std::string_view systemName, int height, const QColor& colour,
                          QWidget* parent = nullptr);

}  // namespace lumora::ui
