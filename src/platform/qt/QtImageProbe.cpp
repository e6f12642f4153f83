/*
 * Turns image files, PDFs and file types into small RGBA rasters or plain sizes, and packs a
 * raster as JPEG. The thumbnail methods get a QImage from Qt's readers, from poppler or from the
 * desktop's cache, shrink it with qtImageProbeFitted and copy it out with qtImageProbeRaster.
 * Failure to read or render gives nullopt there, while fileTypeIcon falls back to a drawn page and
 * so has an image to return. The methods can be called in any order. Only fileTypeIcon deals with
 * threads, because theme icons have to be drawn on the application's thread.
 */
#include "platform/qt/QtImageProbe.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMetaObject>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QSize>
#include <QString>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <memory>

namespace lumora::platform {

namespace {

// Copies the pixels into a packed buffer of red, green, blue and alpha bytes that no longer
// depends on the QImage. Callers rely on this, since some pass an image that only wraps memory
// they are about to release.
RasterImage qtImageProbeRaster(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    RasterImage raster{rgba.width(), rgba.height(), {}};
    // The cast comes first so that the product is computed in size_t and cannot overflow int on a
    // large image.
    raster.rgba.resize(static_cast<std::size_t>(rgba.width()) * rgba.height() * 4);
    const auto rowBytes = static_cast<std::size_t>(rgba.width()) * 4;
    for (int row = 0; row < rgba.height(); ++row) {
        // Rows are copied one by one because a QImage row may be followed by padding, while the
        // raster has none: at 3 by 2 pixels a row is 12 bytes and the second starts at byte 12.
        std::memcpy(raster.rgba.data() + row * rowBytes, rgba.constScanLine(row), rowBytes);
    }
    return raster;
}

// Shrinks so that the longer side equals maxPixelSize and keeps the proportions: 4000 by 3000 with
// a limit of 256 becomes 256 by 192. A smaller image comes back unchanged, so results can be below
// the limit.
QImage qtImageProbeFitted(const QImage& image, int maxPixelSize) {
    if (std::max(image.width(), image.height()) <= maxPixelSize) {
        return image;
    }
    return image.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A folded page with a corner, for file types the icon theme does not draw.
QImage qtImageProbePageGlyph(int side) {
    // Coordinates are fractions of the side, so the shape scales with it; the area around the page
    // stays transparent.
    QImage glyph(side, side, QImage::Format_RGBA8888);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    QPainterPath page;
    page.moveTo(0.22 * s, 0.08 * s);
    page.lineTo(0.6 * s, 0.08 * s);
    page.lineTo(0.78 * s, 0.26 * s);
    page.lineTo(0.78 * s, 0.92 * s);
    page.lineTo(0.22 * s, 0.92 * s);
    page.closeSubpath();
    painter.fillPath(page, QColor(236, 236, 236));
    // The outline grows with the glyph but stays at least one pixel wide: 2 at a side of 128, and
    // 1 rather than 0.5 at 32.
    painter.setPen(QPen(QColor(150, 150, 150), std::max(1.0, s / 64)));
    painter.drawPath(page);
    painter.drawPolyline(
        QPolygonF({{0.6 * s, 0.08 * s}, {0.6 * s, 0.26 * s}, {0.78 * s, 0.26 * s}}));
    return glyph;
}

// Looks up the icon for the file's MIME type, then the generic one for its family. A null image
// means that neither exists or that no GUI application is running, and tells fileTypeIcon to draw
// the page glyph.
QImage qtImageProbeThemeIcon(const QString& path, int side) {
    // Pixmaps need a QGuiApplication; a plain QCoreApplication, as in a command-line tool, is not
    // enough.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return {};
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) {
        icon = QIcon::fromTheme(type.genericIconName());
    }
    if (icon.isNull()) {
        return {};
    }
    // A theme may only have a smaller pixmap than asked for, so the result is scaled to fit the
    // requested side.
    return icon.pixmap(QSize(side, side))
        .toImage()
        .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QtImageProbe::QtImageProbe(EnvironmentLookup environment) : environment_(std::move(environment)) {}

std::optional<PixelSize> QtImageProbe::pixelSize(const std::filesystem::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    // The stated size is the stored one; a rotation in the metadata does not swap it.
    reader.setAutoTransform(false);
    // The size is invalid when the file cannot be read and also when its format's reader cannot
    // tell the size, so both cases end as nullopt.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        return std::nullopt;
    }
    return PixelSize{size.width(), size.height()};
}

std::optional<std::vector<std::string>> QtImageProbe::pdfPageTexts(
    const std::filesystem::path& file) {
    return pdfText_.pageTexts(file);
}

// Decodes at a reduced size where the header gives one, then turns the result upright as the
// metadata says. A stored 4000 by 3000 photo with a limit of 256 is read at 256 by 192 and, if
// marked as rotated by a quarter turn, comes out as 192 by 256.
std::optional<RasterImage> QtImageProbe::imageThumbnail(const std::filesystem::path& file,
                                                        int maxPixelSize) {
    QImageReader reader(QString::fromStdString(file.string()));
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        return std::nullopt;
    }
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty()) {
        // Capping the factor at 1 keeps small images at their own size. For very long, thin images
        // the short side could round to zero (5 pixels at 0.064 is 0.32), hence the minimum of 1
        // below.
        const double scale =
            std::min(1.0, double(maxPixelSize) / std::max(stored.width(), stored.height()));
        // The readers that can (JPEG among them) decode straight at the smaller size; the
        // orientation is applied after the scaling, so the stored size is what is scaled.
        reader.setScaledSize(QSize(std::max(1, int(std::lround(stored.width() * scale))),
                                   std::max(1, int(std::lround(stored.height() * scale)))));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    // If the header gave no size, the image was decoded in full and is shrunk here instead.
    return qtImageProbeRaster(qtImageProbeFitted(image, maxPixelSize));
}

// Renders the first page so that it fits in width by height with its proportions kept. Files that
// cannot be opened, need a password or have no pages give nullopt.
std::optional<RasterImage> QtImageProbe::pdfFirstPageThumbnail(const std::filesystem::path& file,
                                                               int width, int height) {
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(file.string()));
    if (!document || document->is_locked() || document->pages() < 1) {
        return std::nullopt;
    }
    std::unique_ptr<poppler::page> page(document->create_page(0));
    if (!page || !poppler::page_renderer::can_render()) {
        return std::nullopt;
    }
    const poppler::rectf box = page->page_rect(poppler::media_box);
    if (box.width() <= 0 || box.height() <= 0) {
        return std::nullopt;
    }
    // Page sizes are in points, 72 to the inch, so 72 dpi draws one pixel per point and the factor
    // scales from there. A 612 by 792 page in a 200 by 200 box gets min(0.327, 0.253), about 18
    // dpi, and comes out near 155 by 200.
    const double scale = std::min(width / box.width(), height / box.height());
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    const poppler::image rendered = renderer.render_page(page.get(), 72 * scale, 72 * scale);
    if (!rendered.is_valid() || rendered.format() != poppler::image::format_argb32) {
        return std::nullopt;
    }
    // This QImage borrows poppler's pixels without copying them, so `rendered` must stay alive
    // until qtImageProbeRaster has made its copy.
    const QImage image(reinterpret_cast<const uchar*>(rendered.const_data()), rendered.width(),
                       rendered.height(), rendered.bytes_per_row(), QImage::Format_ARGB32);
    return qtImageProbeRaster(qtImageProbeFitted(image, std::max(width, height)));
}

// Looks for a ready-made thumbnail and creates none: without a cache directory, a regular file or
// a current entry it gives nullopt. The result may be smaller than maxPixelSize when only a
// smaller entry exists.
std::optional<RasterImage> QtImageProbe::desktopThumbnail(const std::filesystem::path& file,
                                                          int maxPixelSize) {
    const auto cacheHome = XdgPaths::cacheHome(environment_);
    const QFileInfo info(QString::fromStdString(file.string()));
    if (!cacheHome || !info.isFile()) {
        return std::nullopt;
    }
    // Cache entries are named by the MD5 of the file's encoded URI, so the URI must match byte for
    // byte the one used by the program that wrote the thumbnail.
    const QByteArray uri = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded();
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
        QStringLiteral(".png");
    const QString modified = QString::number(info.lastModified().toSecsSinceEpoch());
    // The smallest size that covers the request first, then the larger ones, then the smaller.
    const std::array<std::pair<int, const char*>, 4> folders = {
        {{128, "normal"}, {256, "large"}, {512, "x-large"}, {1024, "xx-large"}}};
    std::vector<const char*> order;
    for (const auto& [side, folder] : folders) {
        if (side >= maxPixelSize) {
            order.push_back(folder);
        }
    }
    // Walking backwards tries the largest of the too-small sizes first, which loses the least
    // detail. A request for 300 gives x-large, xx-large, large, normal.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        if (it->first < maxPixelSize) {
            order.push_back(it->second);
        }
    }
    for (const char* folder : order) {
        const auto path = *cacheHome / "thumbnails" / folder / name.toStdString();
        QImage image;
        if (!image.load(QString::fromStdString(path.string()))) {
            continue;
        }
        // A thumbnail of an older version of the file is stale.
        if (image.text(QStringLiteral("Thumb::MTime")) != modified) {
            continue;
        }
        return qtImageProbeRaster(qtImageProbeFitted(image, maxPixelSize));
    }
    return std::nullopt;
}

// Runs the theme lookup directly on the application's thread, or when there is no application;
// from another thread it queues the lookup there and waits for the answer.
RasterImage QtImageProbe::fileTypeIcon(const std::filesystem::path& file, int pixelSize) {
    const QString path = QString::fromStdString(file.string());
    const int side = std::max(1, pixelSize);
    QImage icon;
    auto* application = QCoreApplication::instance();
    if (application != nullptr && QThread::currentThread() != application->thread()) {
        // The theme's icons are the main thread's. A strip that closes waits there for its
        // running work, so a worker waits only a moment and otherwise takes the page glyph.
        auto drawn = std::make_shared<std::promise<QImage>>();
        auto future = drawn->get_future();
        QMetaObject::invokeMethod(
            application,
            [drawn, path, side] { drawn->set_value(qtImageProbeThemeIcon(path, side)); },
            Qt::QueuedConnection);
        if (future.wait_for(std::chrono::seconds(2)) == std::future_status::ready) {
            icon = future.get();
        }
    } else {
        icon = qtImageProbeThemeIcon(path, side);
    }
    if (icon.isNull()) {
        icon = qtImageProbePageGlyph(side);
    }
    return qtImageProbeRaster(icon);
}

// Expects packed rows as qtImageProbeRaster writes them. An empty image, a buffer too short for
// its stated size or a failed encoding gives nullopt; quality is clamped to 0 to 100.
std::optional<std::string> QtImageProbe::jpegData(const RasterImage& image, int quality) {
    if (image.isEmpty() ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        return std::nullopt;
    }
    // JPEG has no alpha: the pixels are laid on white first, as a preview on a light card.
    QImage pixels(image.rgba.data(), image.width, image.height, image.width * 4,
                  QImage::Format_RGBA8888);
    QImage opaque(pixels.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, pixels);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!opaque.save(&buffer, "JPEG", std::clamp(quality, 0, 100)) || bytes.isEmpty()) {
        return std::nullopt;
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace lumora::platform
