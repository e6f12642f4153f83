/*
 * Draws a button from a look computed out of its style, its press and the progress of an
 * animation. setStyle stores the new style and may start the animation, whose ticks move
 * progress_; currentLook then blends from the look held at the start to the target. Both
 * paintEvent and refreshGlow read that look, the first for the surface and label, the second for
 * the glow pictures handed to the overlay. Surface and glow each have a one-entry cache, keyed by
 * size, pixel ratio and look, so a settled button repaints cheaply.
 */
#include "ui/kit/DockButton.h"

#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/DropShadowImage.h"
#include "ui/kit/FocusMark.h"
#include "ui/kit/GlowOverlay.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr double springResponse = 0.18;
constexpr double springDamping = 0.7;
constexpr double glowDuration = 0.14;

SrgbColor toSrgb(const QColor& colour) {
    return {colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()};
}

// Qt easing curves take plain functions of the animation's fraction.
qreal springCurve(qreal fraction) {
    // The spring is a function of seconds, so the fraction is stretched over its settling time;
    // setStyle gives the animation that same time as its duration.
    return springProgress(fraction * springSettlingTime(springResponse, springDamping),
                          springResponse, springDamping);
}

qreal easeInOutCurve(qreal fraction) {
    // A duration of 1 lets the fraction stand for the time.
    return easeInOutProgress(fraction, 1);
}

// The border's stroke, opaque, where the button draws it within an area grown by `margin`.
QImage borderStroke(QSize size, qreal ratio, int margin, double borderWidth) {
    QImage stroke(size * ratio, QImage::Format_ARGB32_Premultiplied);
    stroke.setDevicePixelRatio(ratio);
    stroke.fill(Qt::transparent);
    QPainter painter(&stroke);
    painter.setRenderHint(QPainter::Antialiasing);
    // With a margin of 29 this is 29 + 5 + 0.5 = 34.5, which puts the stroke exactly where
    // paintSurface draws the border, 5.5 inside the button.
    const double inset = margin + DockButton::glowMargin + 0.5;
    painter.setPen(QPen(Qt::white, borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(
        roundedShape(QRectF(QPointF(), QSizeF(size)).adjusted(inset, inset, -inset, -inset), 8));
    return stroke;
}

}  // namespace

DockButton::DockButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent), animation_(new QVariantAnimation(this)) {
    setText(text);
    setFont(systemFont(11, QFont::Bold));
    installKitAccessibility();
    setFocusMarkShape(*this, glowMargin, 8);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        update();
        refreshGlow();
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        // A curve may end slightly off 1; setting it exactly makes isAnimating() false, and
        // painting goes back to the cached surface.
        progress_ = 1;
        update();
        refreshGlow();
    });
    // The press changes the look at once, without animation.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
    animatedFrom_ = dockButtonLook(targetState(false));
}

// The QPointer reads null if the window has already deleted the overlay, and deleting null does
// nothing.
DockButton::~DockButton() {
    // The overlay belongs to the window, not to the button.
    delete overlay_.data();
}

DockButtonState DockButton::targetState(bool pressed) const {
    return {style_.isActive, style_.activeGlow, pressed, toSrgb(style_.activeTint)};
}

void DockButton::setStyle(const Style& style, bool animated) {
    // Views pass their style on every refresh; the same style changes nothing, unless it asks
    // to end an animation at once.
    if (style == style_ && (animated || progress_ >= 1)) {
        return;
    }
    const bool activeChanged = style.isActive != style_.isActive;
    const bool glowChanged = style.activeGlow != style_.activeGlow;
    // Taken before style_ is replaced, because currentLook reads it. In the middle of an animation
    // this is the blended look, so a reversal continues from what is on screen instead of jumping.
    const DockButtonLook before = currentLook();
    const bool sizeChanged =
        style.height != style_.height || style.horizontalPadding != style_.horizontalPadding;
    style_ = style;
    if (!animated) {
        animation_->stop();
        // Stopping an animation by hand does not emit finished, so the progress has to be settled
        // here.
        progress_ = 1;
    } else if (activeChanged || glowChanged) {
        animatedFrom_ = before;
        progress_ = 0;
        animation_->stop();
        if (activeChanged) {
            // The spring also covers a change of both flags at once. Its settling time is in
            // seconds, the duration in whole milliseconds, rounded up.
            animation_->setDuration(static_cast<int>(
                std::ceil(springSettlingTime(springResponse, springDamping) * 1000)));
            QEasingCurve curve;
            curve.setCustomType(springCurve);
            animation_->setEasingCurve(curve);
        } else {
            animation_->setDuration(static_cast<int>(glowDuration * 1000));
            QEasingCurve curve;
            curve.setCustomType(easeInOutCurve);
            animation_->setEasingCurve(curve);
        }
        animation_->start();
    }
    if (sizeChanged) {
        // sizeHint depends on the height and padding, so the layout has to ask for it again.
        updateGeometry();
    }
    // A new tint alone starts no animation: a settled button shows it at once, a running one goes
    // on blending towards the new target.
    update();
    refreshGlow();
}

DockButtonLook DockButton::currentLook() const {
    // The press is never animated: blend the unpressed looks, then apply the pressed parts.
    const DockButtonLook target = dockButtonLook(targetState(isDown()));
    // A curve that passes 1 gets the target itself, so colours are never extrapolated.
    if (progress_ >= 1) {
        return target;
    }
    DockButtonLook look = blendedLook(animatedFrom_, target, progress_);
    // The label's opacity follows the press without delay.
    look.labelOpacity = target.labelOpacity;
    return look;
}

QSize DockButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // The gap of 4 counts only between a symbol and a text.
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + (text().isEmpty() ? 0 : 4);
    const QSize surface(static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + iconWidth +
                                                   2 * style_.horizontalPadding)),
                        static_cast<int>(std::ceil(style_.height)));
    // A text 40 wide with the default padding gives 40 + 20 = 60 by 28, and 70 by 38 with the glow
    // margin.
    return surface + QSize(2 * glowMargin, 2 * glowMargin);
}

void DockButton::paintSurface(QPainter& painter, const QRectF& rect, const DockButtonLook& look) {
    painter.setRenderHint(QPainter::Antialiasing);
    // The extra half centres a border 1 wide on a pixel row, with its outer edge at the glow
    // margin.
    const double inset = glowMargin + 0.5;
    const QRectF surface = rect.adjusted(inset, inset, -inset, -inset);
    painter.fillPath(roundedShape(surface, 8), toQColor(look.fill));
    painter.setPen(QPen(toQColor(look.border), look.borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedShape(surface, 8));
}

void DockButton::setGlowAnchor(QWidget& anchor) {
    if (glowAnchor_ != &anchor) {
        // The anchor is kept as a plain pointer and read on later refreshes, so it has to outlive
        // them.
        glowAnchor_ = &anchor;
        // An overlay is tied to the anchor it was made for; refreshGlow makes a new one if there
        // is something to show.
        delete overlay_.data();
        overlay_ = nullptr;
        refreshGlow();
    }
}

void DockButton::setPaintsBackdrop(bool on) {
    // The anchor is read once, when the backdrop is made, so setGlowAnchor belongs before this
    // call.
    if (on && backdrop_ == nullptr) {
        // The anchor the button fills stops a repaint with it.
        backdrop_ = std::make_unique<WidgetBackdrop>(
            *this, glowAnchor_ != nullptr && glowAnchor_ != this ? glowAnchor_ : nullptr);
    } else if (!on) {
        backdrop_.reset();
    }
}

void DockButton::setCastShadow(const QImage& shadow) {
    castShadow_ = shadow;
    refreshGlow();
}

void DockButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    refreshGlow();
}

QWidget& DockButton::glowAnchor() {
    return glowAnchor_ != nullptr ? *glowAnchor_ : *this;
}

void DockButton::refreshGlow() {
    QWidget& anchor = glowAnchor();
    const DockButtonLook look = currentLook();
    // The same style with its glow on and no press is the full-strength reference for both the
    // opacity and the cached picture.
    const DockButtonLook glowing =
        dockButtonLook({style_.isActive, true, false, toSrgb(style_.activeTint)});
    // The glow fades by opacity instead of being blurred again on each frame: at 0.3 of a full 0.6
    // the picture is drawn at 0.5. A reference without glow gives 0 and avoids dividing by zero.
    const double opacity =
        glowing.innerGlow.opacity > 0 ? look.innerGlow.opacity / glowing.innerGlow.opacity : 0;
    if (overlay_ == nullptr) {
        // No overlay is made until there is a glow or shadow to show and the anchor has a parent.
        if ((opacity <= 0 && castShadow_.isNull()) || anchor.parentWidget() == nullptr) {
            return;
        }
        overlay_ = new GlowOverlay(anchor, glowReach);
    }
    if (opacity <= 0) {
        // An existing overlay stays for the next glow and shows just the shadow, if there is one.
        overlay_->setPictures(castShadow_, {});
        update();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // An anchor of 90 by 38 needs a picture of 148 by 96, 29 more on each side.
    const QSize size = anchor.size() + QSize(2 * glowReach, 2 * glowReach);
    auto& cache = glowCache_;
    // The key holds the reference look, not the current one, so the frames of a fade reuse one
    // blur.
    if (cache.image.isNull() || cache.size != size || cache.devicePixelRatio != ratio ||
        cache.look != glowing) {
        const QImage stroke = borderStroke(size, ratio, glowReach, glowing.borderWidth);
        QImage glow(size * ratio, QImage::Format_ARGB32_Premultiplied);
        glow.setDevicePixelRatio(ratio);
        glow.fill(Qt::transparent);
        QPainter painter(&glow);
        painter.drawImage(QPointF(),
                          dropShadowImage(stroke, outerGlowBlur, toQColor(glowing.outerGlow)));
        painter.drawImage(QPointF(),
                          dropShadowImage(stroke, innerGlowBlur, toQColor(glowing.innerGlow)));
        // Painting has to end before the image is moved into the cache.
        painter.end();
        cache = {size, ratio, glowing, std::move(glow)};
    }
    overlay_->setPictures(castShadow_, cache.image, std::min(1.0, opacity));
    // The part of the glow inside the button is painted by the button itself, so it needs a
    // repaint too.
    update();
}

const QPixmap& DockButton::surfacePixmap(const DockButtonLook& look) {
    const qreal ratio = devicePixelRatioF();
    auto& cache = surfaceCache_;
    if (cache.pixmap.isNull() || cache.size != size() || cache.devicePixelRatio != ratio ||
        cache.look != look) {
        QPixmap pixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintSurface(painter, QRectF(rect()), look);
        painter.end();
        cache = {size(), ratio, look, std::move(pixmap)};
    }
    return cache.pixmap;
}

QImage DockButton::settledImage() {
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const double progress = progress_;
    // render() paints before it returns, so paintEvent sees the finished progress; the running
    // animation then gets its own value back.
    progress_ = 1;
    isTakingSettledImage_ = true;
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    isTakingSettledImage_ = false;
    progress_ = progress;
    return image;
}

void DockButton::paintEvent(QPaintEvent*) {
    const DockButtonLook look = currentLook();
    QPainter painter(this);
    if (backdrop_ != nullptr && !isTakingSettledImage_) {
        backdrop_->paint(painter);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (overlay_ != nullptr && overlay_->hasPictures()) {
        QWidget& anchor = glowAnchor();
        // The anchor's corner in the button's coordinates: for a button at (5, 5) in its anchor,
        // (-5, -5).
        overlay_->paintPictures(
            painter,
            &anchor == this ? QPointF() : QPointF(mapFromGlobal(anchor.mapToGlobal(QPoint()))),
            QRectF(rect()));
    }
    // Each animation frame has a look of its own, which would miss the cache and replace its
    // pixmap every time, so frames are painted directly.
    if (isAnimating()) {
        paintSurface(painter, QRectF(rect()), look);
    } else {
        painter.drawPixmap(0, 0, surfacePixmap(look));
    }
    if (text().isEmpty() && icon().isNull()) {
        return;
    }

    painter.setPen(white(look.labelOpacity));
    painter.setFont(font());
    const QRectF inner = QRectF(rect()).adjusted(glowMargin + style_.horizontalPadding, 0,
                                                 -glowMargin - style_.horizontalPadding, 0);
    if (!icon().isNull()) {
        const QSize size = iconSize();
        // Symbol and text are centred as one group. With a symbol 12 wide and a text of 40 the
        // group is 56; in a button 86 wide it starts at 43 - 28 = 15, the margin plus the padding.
        const double width = size.width() + (text().isEmpty() ? 0 : 4) +
                             QFontMetricsF(font()).horizontalAdvance(text());
        const double left = inner.center().x() - width / 2;
        painter.setOpacity(look.labelOpacity);
        icon().paint(&painter, QRect(static_cast<int>(left), (height() - size.height()) / 2,
                                     size.width(), size.height()));
        // The pen already carries the label's opacity; leaving the painter's on would dim the text
        // twice, 0.5 becoming 0.25.
        painter.setOpacity(1);
        painter.drawText(QRectF(left + size.width() + 4, 0, width, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    } else {
        painter.drawText(inner, Qt::AlignCenter, text());
    }
}

}  // namespace lumora::ui
