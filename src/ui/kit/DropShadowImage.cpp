#include "ui/kit/DropShadowImage.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace lumora::ui {

QImage dropShadowImage(const QImage& source, double blurRadius, const QColor& colour) {
    const qreal ratio = source.devicePixelRatio();
    if (source.isNull()) {
        QImage none(source.size(), QImage::Format_ARGB32_Premultiplied);
        none.fill(Qt::transparent);
        return none;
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
