/*
 * Supplies the screen scale for thumbnails and converts decoded rasters to QImage.
 */
#include "ui/references/ReferenceThumbnailServices.h"

#include <QGuiApplication>
#include <QScreen>

namespace lumora::ui {

double referenceThumbnailScreenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 2.0;
}

QImage toQImage(const platform::RasterImage& image) {
    // A buffer shorter than width * height * 4 gives a null image instead of a read past its end;
    // 2 by 2 pixels need 16 bytes.
    if (image.isEmpty() ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        return {};
    }
    // This constructor only borrows the pixels, so copy() is needed for the result to outlive the
    // raster.
    return QImage(image.rgba.data(), image.width, image.height, image.width * 4,
                  QImage::Format_RGBA8888)
        .copy();
}

}  // namespace lumora::ui
