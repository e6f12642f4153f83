/*
 * Shows one reference file as a clickable tile that reports gestures and holds no selection logic.
 * The owner pushes a Content through setContent, which feeds the thumbnail, the tool tips and the
 * badge; clicks, double clicks and pointer moves go back through Content's callbacks, each of
 * which may be empty. The look changes only when the owner answers with new content. Painting asks
 * the thumbnail for its picture, and the thumbnail's change signal brings the next paint.
 */
#include "ui/side/SideReferenceLibraryItem.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/RemoveBadgeButton.h"
#include "ui/references/ReferenceFileThumbnail.h"

namespace lumora::ui {

SideReferenceLibraryItem::SideReferenceLibraryItem(const ReferenceThumbnailServices& thumbnails,
                                                   QWidget* parent)
    : QAbstractButton(parent),
      thumbnail_(new ReferenceFileThumbnail({}, thumbnails, this)),
      badge_(new RemoveBadgeButton(this)) {
    setObjectName(QStringLiteral("SideReferenceLibraryItem"));
    setFixedSize(sizeHint());
    // 52 + 3 - 15 = 40, so the badge starts 15 short of the widget's right edge, at the very top,
    // and covers the overhang as well as the tile's corner.
    badge_->move(static_cast<int>(tileWidth + badgeOverhang - 15), 0);
    badge_->hide();
    connect(badge_, &QAbstractButton::clicked, this, [this] {
        if (content_.remove) {
            content_.remove();
        }
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (content_.select) {
            content_.select();
        }
    });
    connect(thumbnail_, &ReferenceFileThumbnail::imageChanged, this, qOverload<>(&QWidget::update));
}

SideReferenceLibraryItem::~SideReferenceLibraryItem() = default;

void SideReferenceLibraryItem::setContent(Content content) {
    // Moved in first: all that follows reads content_, as the parameter is emptied by the move.
    content_ = std::move(content);
    thumbnail_->setUrl(content_.url);
    setText(content_.title);
    setToolTip(content_.title);
    badge_->setToolTip(QStringLiteral("Remove %1").arg(content_.title));
    badge_->setVisible(content_.isHovered || content_.isSelected);
    update();
}

QRectF SideReferenceLibraryItem::tileFrame() const {
    return {0, badgeOverhang, tileWidth, tileHeight};
}

QRectF SideReferenceLibraryItem::pictureFrame() const {
    const QRectF tile = tileFrame();
    const double nameHeight = QFontMetricsF(systemFont(6.7, QFont::DemiBold)).height();
    // Centres picture, gap of 3 and name as one block. The tile's middle is 3 + 27.5 = 30.5, so a
    // name 9 high gives a block of 50 and a top of 5.5.
    const double top = tile.center().y() - (38 + 3 + nameHeight) / 2;
    return {tile.center().x() - 19, top, 38, 38};
}

QSize SideReferenceLibraryItem::sizeHint() const {
    return {static_cast<int>(tileWidth + badgeOverhang),
            static_cast<int>(tileHeight + badgeOverhang)};
}

// Keeps the overhang strip above and to the right of the tile from counting as a press on the
// button.
bool SideReferenceLibraryItem::hitButton(const QPoint& position) const {
    return tileFrame().contains(position);
}

// The first click of the pair has already selected the tile. Returning early keeps the second
// press from the button, so no second select follows the open.
void SideReferenceLibraryItem::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && content_.open) {
        content_.open();
        return;
    }
    QAbstractButton::mouseDoubleClickEvent(event);
}

void SideReferenceLibraryItem::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    if (content_.hover) {
        content_.hover(true);
    }
}

// Moving onto the badge, a child widget, sends no leave event here, so the tile stays hovered and
// the badge stays in reach.
void SideReferenceLibraryItem::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    if (content_.hover) {
        content_.hover(false);
    }
}

void SideReferenceLibraryItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = tileFrame();
    // The inset is half the 1.5 pen, which keeps the selection outline wholly inside the tile.
    const auto shape = roundedShape(tile.adjusted(0.75, 0.75, -0.75, -0.75), 9);
    painter.fillPath(shape, white(content_.isSelected ? 0.15 : content_.isHovered ? 0.11 : 0.035));
    if (content_.isSelected) {
        painter.setPen(QPen(white(0.42), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }

    const QFont nameFont = systemFont(6.7, QFont::DemiBold);
    const double nameHeight = QFontMetricsF(nameFont).height();
    const QRectF picture = pictureFrame();
    thumbnail_->request();
    painter.save();
    painter.setClipPath(roundedShape(picture, 7));
    thumbnail_->paint(painter, picture);
    // Ends the clip before the border is drawn, which would otherwise lose its outer half.
    painter.restore();
    paintHairlineRoundedBorder(painter, picture, 7, 0.12);

    painter.setFont(nameFont);
    painter.setPen(white(0.58));
    const QRectF name(tile.center().x() - 24, picture.bottom() + 3, 48, nameHeight);
    painter.drawText(name, Qt::AlignCenter,
                     QFontMetricsF(nameFont).elidedText(content_.title, Qt::ElideMiddle, 48));
}

}  // namespace lumora::ui
