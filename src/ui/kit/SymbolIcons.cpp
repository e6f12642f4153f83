#include "ui/kit/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lumora::ui {

namespace {

// Each symbol draws itself into a 16 x 16 box with the pen and brush set up for it.
using Drawing = std::function<void(QPainter&, const QColor&)>;

QPen strokePen(const QColor& colour, double width = 1.6) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

const std::map<std::string, Drawing, std::less<>>& drawings() {
    static const std::map<std::string, Drawing, std::less<>> table{
        {"checkmark",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 2));
             p.drawPolyline(QPolygonF({{3, 8.5}, {6.5, 12}, {13, 4}}));
         }},
        {"circle",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.4));
             p.drawEllipse(QRectF(3, 3, 10, 10));
         }},
        {"xmark",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.8));
             p.drawLine(QPointF(4, 4), QPointF(12, 12));
             p.drawLine(QPointF(12, 4), QPointF(4, 12));
         }},
        {"plus",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.8));
             p.drawLine(QPointF(8, 3), QPointF(8, 13));
             p.drawLine(QPointF(3, 8), QPointF(13, 8));
         }},
        {"minus",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.8));
             p.drawLine(QPointF(3, 8), QPointF(13, 8));
         }},
        {"globe",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawEllipse(QRectF(2, 2, 12, 12));
             p.drawEllipse(QRectF(5, 2, 6, 12));
             p.drawLine(QPointF(2, 8), QPointF(14, 8));
         }},
        {"book.closed.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(3, 2, 10, 12), 1.5, 1.5);
             p.setBrush(QColor(0, 0, 0, 90));
             p.drawRect(QRectF(5, 2, 1.2, 12));
         }},
        {"arrow.down.doc",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(3, 1.5, 10, 13), 1.5, 1.5);
             p.drawLine(QPointF(8, 4.5), QPointF(8, 11));
             p.drawPolyline(QPolygonF({{5.5, 8.5}, {8, 11}, {10.5, 8.5}}));
         }},
        {"square.and.arrow.down",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawPolyline(QPolygonF({{5, 6}, {3, 6}, {3, 14}, {13, 14}, {13, 6}, {11, 6}}));
             p.drawLine(QPointF(8, 1.5), QPointF(8, 10));
             p.drawPolyline(QPolygonF({{5.5, 7.5}, {8, 10}, {10.5, 7.5}}));
         }},
        {"rectangle.on.rectangle",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(2, 5, 9, 8), 1.5, 1.5);
             p.drawPolyline(QPolygonF({{5, 5}, {5, 3}, {14, 3}, {14, 10}, {11, 10}}));
         }},
        {"dock.rectangle",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(4, 10, 8, 2), 1, 1);
         }},
        {"exclamationmark.triangle.fill",
         [](QPainter& p, const QColor& c) {
             QPainterPath triangle;
             triangle.moveTo(8, 1.5);
             triangle.lineTo(15, 14);
             triangle.lineTo(1, 14);
             triangle.closeSubpath();
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawPath(triangle);
             p.setPen(strokePen(QColor(30, 30, 30), 1.6));
             p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
             p.drawPoint(QPointF(8, 12));
         }},
        {"circle.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(3, 3, 10, 10));
         }},
        {"square",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.4));
             p.drawRoundedRect(QRectF(3, 3, 10, 10), 2, 2);
         }},
        {"checkmark.square.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(2, 2, 12, 12), 2.5, 2.5);
             p.setPen(strokePen(QColor(30, 30, 30), 1.8));
             p.drawPolyline(QPolygonF({{4.5, 8.3}, {7, 10.8}, {11.5, 5.2}}));
         }},
        {"xmark.circle",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawEllipse(QRectF(2, 2, 12, 12));
             p.drawLine(QPointF(5.8, 5.8), QPointF(10.2, 10.2));
             p.drawLine(QPointF(10.2, 5.8), QPointF(5.8, 10.2));
         }},
        {"chevron.down",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.8));
             p.drawPolyline(QPolygonF({{3.5, 6}, {8, 10.5}, {12.5, 6}}));
         }},
        {"chevron.left",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.8));
             p.drawPolyline(QPolygonF({{10, 3.5}, {5.5, 8}, {10, 12.5}}));
         }},
        {"line.3.horizontal",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.6));
             for (const double y : {4.0, 8.0, 12.0}) {
                 p.drawLine(QPointF(3, y), QPointF(13, y));
             }
         }},
        {"arrow.clockwise",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.5));
             p.drawArc(QRectF(3, 3, 10, 10), 80 * 16, 290 * 16);
             p.drawPolyline(QPolygonF({{7, 1.2}, {9.4, 3.2}, {7.2, 5.4}}));
         }},
        {"arrow.counterclockwise",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.5));
             p.drawArc(QRectF(3, 3, 10, 10), 100 * 16, -290 * 16);
             p.drawPolyline(QPolygonF({{9, 1.2}, {6.6, 3.2}, {8.8, 5.4}}));
         }},
        {"camera",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             QPainterPath body;
             body.addRoundedRect(QRectF(1.5, 4.5, 13, 9), 2, 2);
             p.drawPath(body);
             p.drawPolyline(QPolygonF({{5, 4.5}, {6.2, 2.6}, {9.8, 2.6}, {11, 4.5}}));
             p.drawEllipse(QPointF(8, 9), 2.6, 2.6);
         }},
        {"camera.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             QPainterPath body;
             body.addRoundedRect(QRectF(1.5, 4.5, 13, 9), 2, 2);
             body.addPolygon(QPolygonF({{5, 4.6}, {6.2, 2.6}, {9.8, 2.6}, {11, 4.6}}));
             body.setFillRule(Qt::WindingFill);
             p.drawPath(body.simplified());
             p.setBrush(QColor(30, 30, 30));
             p.drawEllipse(QPointF(8, 9), 2.6, 2.6);
         }},
        {"externaldrive",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(1.5, 5, 13, 7), 2, 2);
             p.drawLine(QPointF(3.5, 9.5), QPointF(7, 9.5));
             p.drawPoint(QPointF(12, 9.5));
         }},
        {"folder",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawPolygon(
                 QPolygonF({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13}, {1.5, 13}}));
         }},
        {"lock.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.6));
             p.drawArc(QRectF(5, 2, 6, 8), 0, 180 * 16);
             p.drawLine(QPointF(5, 6), QPointF(5, 7.5));
             p.drawLine(QPointF(11, 6), QPointF(11, 7.5));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(3, 7, 10, 7.5), 1.5, 1.5);
         }},
        {"lock.open.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.6));
             p.drawArc(QRectF(8, 1, 6, 8), 0, 180 * 16);
             p.drawLine(QPointF(14, 5), QPointF(14, 6.5));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(1.5, 7, 10, 7.5), 1.5, 1.5);
         }},
        {"note.text",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(2.5, 2, 11, 12), 1.5, 1.5);
             for (const double y : {5.5, 8.0, 10.5}) {
                 p.drawLine(QPointF(5, y), QPointF(11, y));
             }
         }},
        {"tablecells",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
             p.drawLine(QPointF(1.5, 6.2), QPointF(14.5, 6.2));
             p.drawLine(QPointF(1.5, 9.8), QPointF(14.5, 9.8));
             p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
             p.drawLine(QPointF(10.3, 2.5), QPointF(10.3, 13.5));
         }},
    };
    return table;
}

}  // namespace

std::vector<std::string> symbolNames() {
    std::vector<std::string> names;
    for (const auto& [name, drawing] : drawings()) {
        names.push_back(name);
    }
    return names;
}

QPixmap symbolPixmap(std::string_view name, double size, const QColor& colour,
                     double devicePixelRatio) {
    const auto found = drawings().find(name);
    const int side = std::max(1, static_cast<int>(std::ceil(size * devicePixelRatio)));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    if (found == drawings().end()) {
        return pixmap;
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16, size / 16);
    found->second(painter, colour);
    return pixmap;
}

QIcon symbolIcon(std::string_view name, const QColor& colour) {
    const auto found = drawings().find(name);
    if (found == drawings().end()) {
        return {};
    }
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        found->second(painter, colour);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPixmap applicationIconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QLinearGradient background(0, 0, 0, s);
    background.setColorAt(0, QColor(250, 160, 60));
    background.setColorAt(1, QColor(214, 96, 22));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(0.04 * s, 0.04 * s, 0.92 * s, 0.92 * s), 0.22 * s, 0.22 * s);

    // A six-bladed aperture: a dark ring with blades turning towards an open centre.
    const QPointF centre(s / 2, s / 2);
    const double outer = 0.32 * s;
    const double inner = 0.12 * s;
    painter.setBrush(QColor(28, 28, 30));
    painter.drawEllipse(centre, outer, outer);
    painter.setPen(QPen(QColor(250, 180, 90), std::max(1.0, 0.025 * s)));
    for (int blade = 0; blade < 6; ++blade) {
        const double angle = blade * M_PI / 3;
        const QPointF from(centre.x() + inner * std::cos(angle),
                           centre.y() + inner * std::sin(angle));
        const QPointF to(centre.x() + outer * std::cos(angle + 0.9),
                         centre.y() + outer * std::sin(angle + 0.9));
        painter.drawLine(from, to);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 200, 120));
    painter.drawEllipse(centre, inner * 0.55, inner * 0.55);
    return pixmap;
}

QIcon applicationIcon() {
    QIcon icon;
    for (const int size : {16, 19, 22, 32, 38, 64, 128}) {
        icon.addPixmap(applicationIconPixmap(size));
    }
    return icon;
}

}  // namespace lumora::ui
