#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <string_view>

// Our own small icon set, drawn in code and named by the symbols the menus and views ask for
// ("checkmark", "circle", "globe", "xmark", ...). An unknown name draws nothing.
namespace lumora::ui {

QIcon symbolIcon(std::string_view name, const QColor& colour = QColor(235, 235, 235));

// The application's icon: an aperture on a warm rounded square.
QPixmap applicationIconPixmap(int size);
QIcon applicationIcon();

}  // namespace lumora::ui
