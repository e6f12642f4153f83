#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace lumora::ui {

// What a widget and its children paint, on a transparent background.
inline QImage renderedImage(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How many pixels of the picture are not fully transparent.
inline int paintedPixels(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return painted;
}

}  // namespace lumora::ui
