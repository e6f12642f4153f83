/*
 * A button that stacks a symbol over a short title and paints its own rounded background. The
 * colours arrive through setLook, which hands two of them to the child widgets and keeps the fill
 * and border for paintEvent. The children have no layout: each resize recomputes their rectangles
 * from the title's fitted font, so the pair stays centred whether the title takes one line or two.
 */
#include "ui/side/SideToolTile.h"

#include <QPainter>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/DockTileSymbol.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"
#include "ui/side/SideTextLines.h"

namespace lumora::ui {

namespace {

constexpr double sideToolTileSymbolSize = 12;
constexpr double sideToolTileSpacing = 4;
constexpr double sideToolTilePadding = 4;

}  // namespace

SideToolTile::SideToolTile(const std::string& symbol, const QString& title, int width,
                           QWidget* parent)
    : QAbstractButton(parent),
      width_(width),
      symbol_(new DockTileSymbol(symbol, sideToolTileSymbolSize, QFont::Bold, white(0.62), this)),
      title_(new FittedLabel(this)) {
    setFocusPolicy(Qt::TabFocus);
    // A line break in the title is only visual, so the accessible name has a space there instead.
    setAccessibleName(QString(title).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    title_->setObjectName(QStringLiteral("SideToolTileTitle"));
    title_->setText(title);
    title_->setFont(systemFont(7.6, QFont::DemiBold));
    title_->setMaximumLines(2);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Within a constructor this virtual call resolves to this class's own sizeHint, which needs
    // width_ already set.
    setFixedSize(sizeHint());
    setLook(look_);
}

QSize SideToolTile::sizeHint() const {
    return {width_, tileHeight};
}

void SideToolTile::setLook(const SideTileLook& look) {
    // The constructor passes look_ itself, so comparing looks alone would skip that first call and
    // leave the children without their colours; hasLook_ lets it through. Later calls with an
    // equal look cost no repaint.
    if (hasLook_ && look == look_) {
        return;
    }
    hasLook_ = true;
    look_ = look;
    symbol_->setColour(toQColor(look.symbol));
    title_->setColour(toQColor(look.title));
    update();
}

void SideToolTile::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    layoutContent();
}

void SideToolTile::layoutContent() {
    const double columnWidth = std::max(0.0, width() - 2 * sideToolTilePadding);
    const QFont font = title_->fittedFont();
    const int titleHeight =
        sideLinesHeight(font, sideWrappedLineCount(title_->text(), font, columnWidth, 2));
    const double blockHeight = sideToolTileSymbolSize + sideToolTileSpacing + titleHeight;
    // With a height of 48 and a title 20 high, the block is 12 + 4 + 20 = 36 and starts at 6.
    const double top = (height() - blockHeight) / 2;
    symbol_->setGeometry(
        QRectF(sideToolTilePadding, top, columnWidth, sideToolTileSymbolSize).toRect());
    title_->setGeometry(QRectF(sideToolTilePadding,
                               top + sideToolTileSymbolSize + sideToolTileSpacing, columnWidth,
                               titleHeight)
                            .toRect());
}

void SideToolTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.fillPath(roundedShape(frame, 8), toQColor(look_.fill));
    painter.setPen(QPen(toQColor(look_.border), 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-wide pen is centred on its path, so the half-pixel inset keeps the whole stroke inside
    // the tile.
    painter.drawPath(roundedShape(frame.adjusted(0.5, 0.5, -0.5, -0.5), 8));
}

}  // namespace lumora::ui
