#include "ui/kit/GlowOverlay.h"

#include <QEvent>
#include <QPainter>

namespace lumora::ui {

GlowOverlay::GlowOverlay(QWidget& anchor, int margin)
    : QWidget(anchor.window()), anchor_(&anchor), margin_(margin) {
    setObjectName(QStringLiteral("GlowOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(&anchor, &QObject::destroyed, this, &QObject::deleteLater);
    watchAncestors();
    follow();
}

void GlowOverlay::watchAncestors() {
    for (QWidget* widget = anchor_; widget != nullptr; widget = widget->parentWidget()) {
        widget->removeEventFilter(this);
        widget->installEventFilter(this);
    }
}

void GlowOverlay::setPictures(const QImage& lower, const QImage& upper, double upperOpacity) {
    if (lower == lower_ && upper == upper_ && upperOpacity == upperOpacity_) {
        return;
    }
    lower_ = lower;
    upper_ = upper;
    upperOpacity_ = upperOpacity;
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
                setParent(anchor_->window());
            }
            watchAncestors();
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
    setGeometry(anchorArea.adjusted(-margin_, -margin_, margin_, margin_));
    // The anchor paints its own area.
    setMask(
        QRegion(rect()).subtracted(QRegion(margin_, margin_, anchor_->width(), anchor_->height())));
    const bool shown = anchor_->isVisibleTo(parentWidget()) && hasPictures();
    if (shown != isVisibleTo(parentWidget())) {
        setVisible(shown);
        if (shown) {
            raise();
        }
    }
}

void GlowOverlay::paintPictures(QPainter& painter, const QPointF& anchorTopLeft) const {
    const QPointF origin = anchorTopLeft - QPointF(margin_, margin_);
    if (!lower_.isNull()) {
        painter.drawImage(origin, lower_);
    }
    if (!upper_.isNull() && upperOpacity_ > 0) {
        const double opacity = painter.opacity();
        painter.setOpacity(opacity * upperOpacity_);
        painter.drawImage(origin, upper_);
        painter.setOpacity(opacity);
    }
}

void GlowOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPictures(painter, QPointF(margin_, margin_));
}

}  // namespace lumora::ui
