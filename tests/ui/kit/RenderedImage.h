#pragma once

#include <QImage>
#include <QWidget>

namespace lumora::ui {

// What a widget and its children paint, on a transparent background.
inline QImage renderedImage(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace lumora::ui
