/*
 * Works out the frames of a file card within its cell and paints the card, thumbnail, name and
 * remove badge. The frames are those of a card at rest; hover scales and lifts everything painted
 * through one transform. Colours clamp hover and selection to 0 to 1, while scale and lift follow
 * hover unclamped.
 */
#include "ui/references/ReferenceFileCarouselItem.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "platform/qt/QtText.h"
#include "ui/ReferenceHubLook.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/RemoveBadgeButton.h"
#include "ui/references/ReferenceFileThumbnail.h"

namespace lumora::ui {

QRectF ReferenceFileCarouselGeometry::card(const QRectF& cell) {
    QRectF frame(0, 0, cardWidth, cardHeight);
    frame.moveCenter(cell.center());
    return frame;
}

QRectF ReferenceFileCarouselGeometry::thumbnail(const QRectF& card) {
    // Thumbnail, gap of 3 and one name line are centred as a column. The font and gap must match
    // those used in painting, or the name shifts off centre.
    const double column =
        thumbnailSide + 3 + QFontMetricsF(systemFont(6.8, QFont::DemiBold)).height();
    const double top = card.top() + (card.height() - column) / 2;
    return {card.center().x() - thumbnailSide / 2, top, thumbnailSide, thumbnailSide};
}

QRectF ReferenceFileCarouselGeometry::removeBadge(const QRectF& card) {
    // The badge reaches 2 past the card's right edge.
    return {card.right() - badgeSide + 2, card.top() + 4, badgeSide, badgeSide};
}

double referenceFileCarouselScale(double hover) {
    // Rest gives 0.94, half hover 1.11 and full hover 1.28.
    return 0.94 + (1.28 - 0.94) * hover;
}

void paintReferenceFileCarouselItem(QPainter& painter, const QRectF& cell,
                                    const ReferenceFileCarouselItem& item,
                                    const ReferenceFileThumbnail& thumbnail,
                                    ReferenceFileCarouselMotion motion) {
    using Geometry = ReferenceFileCarouselGeometry;
    const QRectF card = Geometry::card(cell);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = referenceFileCarouselScale(motion.hover);
    // Scales about the card's centre. The lift is applied outside the scaling, so full hover
    // raises the card by 3, not 3 * 1.28.
    painter.translate(card.center() + QPointF(0, -3 * motion.hover));
    painter.scale(scale, scale);
    painter.translate(-card.center());

    const double hoverFill = 0.03 + (0.11 - 0.03) * std::clamp(motion.hover, 0.0, 1.0);
    const double selection = std::clamp(motion.selection, 0.0, 1.0);
    const QPainterPath cardShape = roundedShape(card, 9);
    // Selection blends the hover fill towards 0.15: at full hover and half selection it is 0.11 +
    // 0.04 * 0.5 = 0.13.
    painter.fillPath(cardShape, white(hoverFill + (0.15 - hoverFill) * selection));
    if (selection > 0) {
        painter.setPen(QPen(white(0.42 * selection), 1.4));
        painter.setBrush(Qt::NoBrush);
        // Insetting by half the 1.4 pen keeps the stroke inside the card, and the radius shrinks
        // with it from 9 to 8.3.
        painter.drawPath(roundedShape(card.adjusted(0.7, 0.7, -0.7, -0.7), 8.3));
    }

    const QFont nameFont = systemFont(6.8, QFont::DemiBold);
    const QFontMetricsF metrics(nameFont);
    const QRectF thumbnailFrame = Geometry::thumbnail(card);
    const QPainterPath thumbnailShape = roundedShape(thumbnailFrame, 7);
    painter.save();
    // The inner save and restore confine this clip to the thumbnail, so the border and name are
    // drawn without it.
    painter.setClipPath(thumbnailShape, Qt::IntersectClip);
    thumbnail.paint(painter, thumbnailFrame);
    painter.restore();
    paintHairlineRoundedBorder(painter, thumbnailFrame, 7, 0.12);

    const QString name =
        metrics.elidedText(qt(referenceFileDisplayName(item.asset.originalFilename)),
                           Qt::ElideRight, Geometry::nameWidth);
    painter.setFont(nameFont);
    painter.setPen(white(0.58));
    painter.drawText(QRectF(card.center().x() - Geometry::nameWidth / 2,
                            thumbnailFrame.bottom() + 3, Geometry::nameWidth, metrics.height()),
                     Qt::AlignCenter, name);

    if (item.showsRemoveBadge()) {
        paintRemoveBadgeLabel(painter, Geometry::removeBadge(card));
    }
    painter.restore();
}

}  // namespace lumora::ui
