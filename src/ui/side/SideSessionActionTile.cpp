/*
 * Draws a button with a glyph, a title and a subtitle stacked in the middle. setContent stores
 * what to show and fixes the size, and paintEvent works out the text fit anew from the stored
 * content each time.
 */
#include "ui/side/SideSessionActionTile.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/TextFit.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/DockTileSymbol.h"
#include "ui/kit/QtColors.h"
#include "ui/side/SideTileSurface.h"

namespace lumora::ui {

SideSessionActionTile::SideSessionActionTile(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("SideSessionActionTile"));
    setCursor(Qt::PointingHandCursor);
}

void SideSessionActionTile::setContent(Content content) {
    // The flag lets the first call through even when its content equals the default one; otherwise
    // the size would never be fixed.
    if (hasContent_ && content == content_) {
        return;
    }
    hasContent_ = true;
    content_ = std::move(content);
    setText(content_.title);
    setFixedSize(static_cast<int>(std::lround(content_.width)), static_cast<int>(height));
    update();
}

QSize SideSessionActionTile::sizeHint() const {
    return {static_cast<int>(std::lround(content_.width)), static_cast<int>(height)};
}

void SideSessionActionTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    paintSideTileSurface(painter, frame, content_.isActive, content_.accent);

    const QRectF inner = frame.adjusted(5, 0, -5, 0);
    // Measures the subtitle with a real font at each scale tried, against the width less 5 at
    // either side, so a tile 100 wide offers 90. The font drawn below is built from the same
    // formula and so matches what was measured.
    const QFont titleFont = systemFont(8.2, QFont::Black);
    // The subtitle shrinks to 62 % before it is cut.
    const TextFit fit = fitTextScale(
        [&](double scale) {
            return QFontMetricsF(systemFont(6.9 * scale, QFont::DemiBold))
                       .horizontalAdvance(content_.subtitle) <= inner.width();
        },
        0.62);
    const QFont subtitleFont = systemFont(6.9 * fit.scale, QFont::DemiBold);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double subtitleHeight = QFontMetricsF(subtitleFont).height();
    const double stack = 14 + 3 + titleHeight + 3 + subtitleHeight;
    // With a title 11 high and a subtitle 9 high the stack is 40, so in a tile of 54 the glyph
    // starts at 7, the title at 24 and the subtitle at 38, leaving 7 below.
    double y = frame.center().y() - stack / 2;
    paintDockTileSymbol(painter, QRectF(frame.center().x() - 7, y, 14, 14), content_.systemImage,
                        14, QFont::DemiBold, withAlpha(content_.accent, 0.92));
    y += 14 + 3;
    painter.setFont(titleFont);
    painter.setPen(white(0.84));
    painter.drawText(
        QRectF(inner.left(), y, inner.width(), titleHeight), Qt::AlignCenter,
        QFontMetricsF(titleFont).elidedText(content_.title, Qt::ElideRight, inner.width()));
    y += titleHeight + 3;
    painter.setFont(subtitleFont);
    painter.setPen(white(0.4));
    // Eliding still matters after the fit: at the smallest scale a long subtitle can remain too
    // wide.
    painter.drawText(
        QRectF(inner.left(), y, inner.width(), subtitleHeight), Qt::AlignCenter,
        QFontMetricsF(subtitleFont).elidedText(content_.subtitle, Qt::ElideRight, inner.width()));
}

}  // namespace lumora::ui
