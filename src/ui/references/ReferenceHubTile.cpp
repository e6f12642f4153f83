/*
 * Draws one tile by hand from a stored Content and a scale. setContent() and setScale() store new
 * values and ask for a repaint when something differs; paintEvent() then derives all fonts, gaps
 * and positions from them. The column of glyph, title and subtitle is measured both in
 * minimumSizeHint() and in paintEvent(), so a change to its heights or gaps has to be made in
 * both.
 */
#include "ui/references/ReferenceHubTile.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/ReferenceHubLook.h"
#include "ui/TextFit.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/DockTileSymbol.h"
#include "ui/kit/FileDrops.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

ReferenceHubTile::ReferenceHubTile(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ReferenceHubTile::setContent(const Content& content) {
    // Compared before content_ is overwritten. A new field of Content has to join this list, or a
    // change to it alone would not repaint the tile.
    const bool changed = content.title != content_.title || content.subtitle != content_.subtitle ||
                         content.systemImage != content_.systemImage ||
                         content.accent != content_.accent ||
                         content.isDropTargeted != content_.isDropTargeted ||
                         content.isProminent != content_.isProminent ||
                         content.trailingText != content_.trailingText;
    content_ = content;
    // paintEvent() draws content_.title; the button's own text is kept equal so that accessibility
    // tools can read a name.
    setText(content.title);
    if (changed) {
        update();
    }
}

void ReferenceHubTile::setScale(double scale) {
    if (scale_ != scale) {
        scale_ = scale;
        update();
    }
}

void ReferenceHubTile::acceptFileDrops(std::function<void(bool)> targeted,
                                       std::function<bool(const std::vector<std::string>&)> drop) {
    // Each call creates another drop target on this tile, so call it once per tile.
    new LocalFileDropTarget(*this, std::move(targeted), std::move(drop));
}

QSize ReferenceHubTile::minimumSizeHint() const {
    const double s = scale_;
    // At scale 1 this is 15 + 2 + 2 = 19 plus the two font heights, and the return adds 2 more.
    // The title counts at its full size here, before any shrinking.
    const double column = 15 * s + 2 * s +
                          QFontMetricsF(systemFont(9.4 * s, QFont::Black)).height() + 2 * s +
                          QFontMetricsF(systemFont(7.7 * s, QFont::Bold)).height();
    // No minimum width is needed, because paintEvent() shrinks the title and elides both texts.
    return {0, static_cast<int>(std::ceil(column + 2 * s))};
}

void ReferenceHubTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = scale_;
    const QRectF frame(rect());
    const auto look =
        referenceHubTileLook(content_.accent, content_.isDropTargeted, content_.isProminent);
    painter.fillPath(roundedShape(frame, 10 * s), toQColor(look.fill));
    QPen border(toQColor(look.border), 1);
    border.setMiterLimit(10);
    if (look.isBorderDashed) {
        // Dash lengths count in pen widths; with a pen of 1 that is 5 drawn and 4 left out.
        border.setDashPattern({5, 4});
    }
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // Moved in by half the pen's width, so that the whole line falls inside the tile instead of
    // being cut at its edge. The radius shrinks by the same 0.5 to stay parallel to the fill.
    painter.drawPath(roundedShape(frame.adjusted(0.5, 0.5, -0.5, -0.5), 10 * s - 0.5));

    const QRectF content = frame.adjusted(10 * s, 0, -10 * s, 0);
    const QFont subtitleFont = systemFont(7.7 * s, QFont::Bold);
    // The strip's fonts are sized in pixels: a shrunk title is made at its own pixel size.
    const double titleSize = 9.4 * s;
    // The test measures the title at a candidate scale against the width between the side insets;
    // a tile of 60 at scale 1 leaves 40. At 0.72 the title would be 9.4 * 0.72 = 6.77 pixels.
    // Should it still be too wide at the scale returned, the elision below cuts it.
    const TextFit fit = fitTextScale(
        [&](double scale) {
            return QFontMetricsF(systemFont(titleSize * scale, QFont::Black))
                       .horizontalAdvance(content_.title) <= content.width();
        },
        0.72);
    const QFont titleFont = systemFont(titleSize * fit.scale, QFont::Black);
    const double glyphHeight = 15 * s;
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double subtitleHeight = QFontMetricsF(subtitleFont).height();
    const double column = glyphHeight + 2 * s + titleHeight + 2 * s + subtitleHeight;
    // Centres the column using the height of the fitted title. In a tile that is too low, it runs
    // over evenly above and below.
    double y = frame.center().y() - column / 2;
    paintDockTileSymbol(painter, QRectF(content.x(), y, content.width(), glyphHeight),
                        content_.systemImage, 13 * s, QFont::Black, toQColor(look.glyph));
    y += glyphHeight + 2 * s;
    painter.setFont(titleFont);
    painter.setPen(white(0.8));
    painter.drawText(
        QRectF(content.x(), y, content.width(), titleHeight), Qt::AlignCenter,
        QFontMetricsF(titleFont).elidedText(content_.title, Qt::ElideRight, content.width()));
    y += titleHeight + 2 * s;
    painter.setFont(subtitleFont);
    painter.setPen(white(0.42));
    // The subtitle is never shrunk. It loses its middle instead, which keeps the start and the end
    // readable.
    painter.drawText(QRectF(content.x(), y, content.width(), subtitleHeight), Qt::AlignCenter,
                     QFontMetricsF(subtitleFont)
                         .elidedText(content_.subtitle, Qt::ElideMiddle, content.width()));
}

}  // namespace lumora::ui
