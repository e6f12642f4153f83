#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

// Our own small icon set, drawn in code and named by the symbols the menus and views ask for
// ("checkmark", "circle", "globe", "xmark", ...). An unknown name draws nothing.
namespace lumora::ui {

QIcon symbolIcon(std::string_view name, const QColor& colour = QColor(235, 235, 235));

// An icon of `side` logical pixels drawn by `draw` in those units, at 1x, 2x and the pixel
// ratio of every screen, so no screen shows it scaled.
QIcon drawnIcon(int side, const std::function<void(QPainter&)>& draw);

// One symbol drawn into a square of `size` logical pixels; an unknown name leaves it clear.
QPixmap symbolPixmap(std::string_view name, double size, const QColor& colour,
                     double devicePixelRatio = 1);

// Every symbol the catalogue draws, in name order.
std::vector<std::string> symbolNames();

// The application's icon: an aperture on a warm rounded square.
QPixmap applicationIconPixmap(int size);
QIcon applicationIcon();

}  // namespace lumora::ui
