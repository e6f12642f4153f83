/*
 * Keeps a mouse-transparent child of the anchor's window aligned with the anchor and paints two
 * stacked pictures in the band around it. Events caught by the filter, and new pictures, lead to
 * `follow`, which sets the geometry, mask and visibility together. Painting goes through
 * `paintPictures`, which maps an area of the anchor's surroundings to picture pixels.
 */
#include "ui/kit/GlowOverlay.h"

#include <QEvent>
#include <QPainter>

#include "ui/kit/AncestorWatch.h"

namespace lumora::ui {

GlowOverlay::GlowOverlay(QWidget& anchor, int margin)
    : QWidget(anchor.window()), anchor_(&anchor), margin_(margin) {
    setObjectName(QStringLiteral("GlowOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // The window is this widget's parent, not the anchor, so the anchor's destruction would not
    // delete it by itself.
    connect(&anchor, &QObject::destroyed, this, &QObject::deleteLater);
    watchAncestors(anchor_, *this);
    follow();
}

void GlowOverlay::setPictures(const QImage& lower, const QImage& upper, double upperOpacity) {
    if (lower == lower_ && upper == upper_ && upperOpacity == upperOpacity_) {
        return;
    }
    lower_ = lower;
    upper_ = upper;
    upperOpacity_ = upperOpacity;
    // Gaining or losing a picture can change whether the layer shows at all, so visibility is
    // settled before the repaint.
    follow();
    update();
}

bool GlowOverlay::hasPictures() const {
    return !lower_.isNull() || (!upper_.isNull() && upperOpacity_ > 0);
}

bool GlowOverlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            follow();
            break;
        case QEvent::ParentChange:
            // Moved into another window: the layer follows it there.
            if (anchor_ != nullptr && anchor_->window() != parentWidget()) {
                // `setParent` hides the widget; the `follow` below places it in the new window and
                // shows it again.
                setParent(anchor_->window());
            }
            watchAncestors(anchor_, *this);
            follow();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void GlowOverlay::follow() {
    if (anchor_ == nullptr || parentWidget() == nullptr) {
        hide();
        return;
    }
    const QRect anchorArea(anchor_->mapTo(parentWidget(), QPoint()), anchor_->size());
    const QSize before = size();
    setGeometry(anchorArea.adjusted(-margin_, -margin_, margin_, margin_));
    // The mask depends on size alone, so a mere move keeps it; the empty check covers the first
    // call. With margin 10 and a 100 by 40 anchor, the 120 by 60 layer loses the rectangle at (10,
    // 10).
    if (size() != before || mask().isEmpty()) {
        // The layer owns only the band: a repaint inside the anchor (a pulse drawn over it) then
        // leaves the layer alone.
        setMask(QRegion(rect()).subtracted(
            QRegion(margin_, margin_, anchor_->width(), anchor_->height())));
    }
    // `isVisibleTo` ignores whether the window itself is shown, so the layer's state is right
    // before the window opens.
    const bool shown = anchor_->isVisibleTo(parentWidget()) && hasPictures();
    if (shown != isVisibleTo(parentWidget())) {
        setVisible(shown);
        if (shown) {
            raise();
        }
    }
}

void GlowOverlay::paintPictures(QPainter& painter, const QPointF& anchorTopLeft,
                                const QRectF& area) const {
    const QPointF origin = anchorTopLeft - QPointF(margin_, margin_);
    const auto draw = [&](const QImage& picture) {
        const qreal ratio = picture.devicePixelRatio();
        // Source coordinates are in picture pixels: at ratio 2, an area 5 right of and 10 below
        // the origin starts at pixel (10, 20).
        const QRectF source((area.topLeft() - origin) * ratio, area.size() * ratio);
        painter.drawImage(area, picture, source);
    };
    if (!lower_.isNull()) {
        draw(lower_);
    }
    if (!upper_.isNull() && upperOpacity_ > 0) {
        const double opacity = painter.opacity();
        // Multiplied, so that an opacity the caller has set still holds, and put back afterwards.
        painter.setOpacity(opacity * upperOpacity_);
        draw(upper_);
        painter.setOpacity(opacity);
    }
}

void GlowOverlay::paintEvent(QPaintEvent*) {
    if (anchor_ == nullptr) {
        return;
    }
    // The band around the anchor, in four pieces: the anchor paints its own area.
    QPainter painter(this);
    const QPointF anchorTopLeft(margin_, margin_);
    const double width = anchor_->width();
    const double height = anchor_->height();
    const double full = width + 2 * margin_;
    const QRectF band[] = {
        {0, 0, full, static_cast<double>(margin_)},
        {0, margin_ + height, full, static_cast<double>(margin_)},
        {0, static_cast<double>(margin_), static_cast<double>(margin_), height},
        {margin_ + width, static_cast<double>(margin_), static_cast<double>(margin_), height}};
    for (const QRectF& piece : band) {
        paintPictures(painter, anchorTopLeft, piece);
    }
}

}  // namespace lumora::ui
