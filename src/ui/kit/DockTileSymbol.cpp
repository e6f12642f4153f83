/*
 * Draws a tile's glyph centred in a frame, either as stroked vector rings with a dot or as a
 * pixmap from the symbol catalogue, chosen by name. The widget only stores name, size, weight and
 * colour and hands them to the free painting function, which other painters can call directly; its
 * setters schedule a repaint when a value really changes.
 */
#include "ui/kit/DockTileSymbol.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/ReferenceHubLook.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

void paintAirDropGlyph(QPainter& painter, const QRectF& frame, const QColor& colour) {
    const double side = std::min(frame.width(), frame.height());
    QRectF square(0, 0, side, side);
    square.moveCenter(frame.center());
    QPainterPath rings;
    for (const auto& ring : airDropRings(square.x(), square.y(), side, side)) {
        // Each ring starts its own subpath, so no line joins one ring to the next. front() needs a
        // ring with at least one point.
        rings.moveTo(ring.front().x, ring.front().y);
        for (std::size_t index = 1; index < ring.size(); ++index) {
            rings.lineTo(ring[index].x, ring[index].y);
        }
    }
    // Pen, brush and render hint are restored afterwards, so the caller's painter is left as it
    // was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 1.15);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rings);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(square.center(), 1.2, 1.2);
    painter.restore();
}

void paintDockTileSymbol(QPainter& painter, const QRectF& frame, const std::string& systemImage,
                         double size, QFont::Weight weight, const QColor& colour) {
    QRectF square(0, 0, size, size);
    square.moveCenter(frame.center());
    if (systemImage == "airdrop") {
        paintAirDropGlyph(painter, square, colour);
        return;
    }
    // The pixmap is requested for the device's pixel ratio and drawn from its full pixel rectangle
    // into the logical square, which keeps it at `size` whatever the ratio.
    const double dpr = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1;
    const QPixmap symbol = symbolPixmap(systemImage, size, colour, dpr);
    painter.drawPixmap(square, symbol, QRectF(symbol.rect()));
    if (weight >= QFont::Black) {
        // Heavy glyphs: a second pass a hair to the side reads as a bolder stroke.
        painter.drawPixmap(square.translated(0.35, 0), symbol, QRectF(symbol.rect()));
    }
}

DockTileSymbol::DockTileSymbol(std::string systemImage, double size, QFont::Weight weight,
                               QColor colour, QWidget* parent)
    : QWidget(parent),
      systemImage_(std::move(systemImage)),
      size_(size),
      weight_(weight),
      colour_(colour) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DockTileSymbol::setSystemImage(const std::string& systemImage) {
    if (systemImage_ != systemImage) {
        systemImage_ = systemImage;
        update();
    }
}

void DockTileSymbol::setColour(const QColor& colour) {
    if (colour_ != colour) {
        colour_ = colour;
        update();
    }
}

QSize DockTileSymbol::sizeHint() const {
    // Rounds a fractional size up so the glyph is not clipped: 12.5 asks for 13.
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void DockTileSymbol::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintDockTileSymbol(painter, QRectF(rect()), systemImage_, size_, weight_, colour_);
}

}  // namespace lumora::ui
