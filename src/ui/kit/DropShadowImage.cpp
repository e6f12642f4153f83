#include "ui/kit/DropShadowImage.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace lumora::ui {

QImage dropShadowImage(const QImage& unpadded, double blurRadius, const QColor& colour,
                       int margin) {
    const qreal ratio = unpadded.devicePixelRatio();
    if (unpadded.isNull()) {
        QImage none(unpadded.size(), QImage::Format_ARGB32_Premultiplied);
        none.fill(Qt::transparent);
        return none;
    }
    QImage source = unpadded;
    if (margin > 0) {
        const int pixels = static_cast<int>(std::ceil(margin * ratio));
        source = QImage(unpadded.size() + QSize(2 * pixels, 2 * pixels),
                        QImage::Format_ARGB32_Premultiplied);
        source.setDevicePixelRatio(ratio);
        source.fill(Qt::transparent);
        QPainter padding(&source);
        padding.drawImage(QPointF(pixels / ratio, pixels / ratio), unpadded);
        padding.end();
    }
    // Qt blurs only inside its graphics effects, and an effect sees only the part of its
    // source inside the device it draws on: the effect casts the shadow well below the source,
    // where nothing of the source reaches, onto a device tall enough for both, and only the
    // shadow's part is kept.
    const QSizeF size = source.deviceIndependentSize();
    const double shift = std::ceil(size.height() + 4 * blurRadius);
    QGraphicsScene scene;
    auto* item = scene.addPixmap(QPixmap::fromImage(source));
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(blurRadius);
    effect->setColor(colour);
    effect->setOffset(0, shift);
    item->setGraphicsEffect(effect);
    const QSizeF both(size.width(), shift + size.height());
    QImage canvas((both * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    scene.render(&painter, QRectF(QPointF(), both), QRectF(QPointF(), both));
    painter.end();
    QImage shadow = canvas.copy(QRect(QPoint(0, static_cast<int>(shift * ratio)), source.size()));
    shadow.setDevicePixelRatio(ratio);
    return shadow;
}

}  // namespace lumora::ui
