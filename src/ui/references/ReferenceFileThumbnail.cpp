/*
 * Fetches one file's picture on a worker and paints it, or an icon while there is none. `request`
 * submits a job, the job posts its answer back to the main thread, and `imageChanged` then
 * announces it. An atomic flag shared by object and job ties the two together: whatever makes the
 * answer unwanted sets the flag, and the job and its answer both check it.
 */
#include "ui/references/ReferenceFileThumbnail.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <atomic>

#include "ui/kit/QtColors.h"
#include "ui/references/ReferenceThumbnailServices.h"

namespace lumora::ui {

ReferenceFileThumbnail::ReferenceFileThumbnail(std::filesystem::path url,
                                               const ReferenceThumbnailServices& services,
                                               QObject* parent)
    : QObject(parent), url_(std::move(url)), services_(services) {}

ReferenceFileThumbnail::~ReferenceFileThumbnail() {
    cancel();
}

void ReferenceFileThumbnail::setUrl(const std::filesystem::path& url) {
    if (url == url_) {
        return;
    }
    // Must come before the new path is stored: an uncancelled answer for the old path would be
    // taken as the picture of the new one.
    cancel();
    url_ = url;
    image_ = {};
    icon_.reset();
    isAnswered_ = false;
    emit imageChanged();
}

// The job holds its own share of the flag, so dropping ours is fine while it runs. A load already
// under way is not interrupted, only its answer is discarded.
void ReferenceFileThumbnail::cancel() {
    if (token_) {
        token_->store(true);
        token_.reset();
    }
}

void ReferenceFileThumbnail::request() {
    if (hasRequested()) {
        return;
    }
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    token_ = cancelled;
    auto& services = services_;
    const double scale = referenceThumbnailScreenScale();
    QPointer<ReferenceFileThumbnail> self(this);
    auto& cache = services.cache;
    // Copied, because `url_` may change on the main thread while the job reads its path.
    const auto url = url_;
    services.executor.submit([self, cancelled, &cache, url, scale] {
        if (cancelled->load()) {
            return;
        }
        const auto thumbnail = cache.loadThumbnail(url, {requestSize, requestSize}, scale);
        // A failed load gives a null image and still counts as answered, so the icon stays and the
        // load is not tried again until the path changes.
        QImage image = thumbnail ? toQImage(thumbnail->pixels) : QImage();
        // The tile may be gone by now: the application carries the answer to the main
        // thread, where the tile is looked for.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, cancelled, image = std::move(image)] {
                // Checked on the main thread, where the object is also cancelled and destroyed, so
                // neither can happen between this test and the writes below.
                if (self.isNull() || cancelled->load()) {
                    return;
                }
                self->token_.reset();
                self->isAnswered_ = true;
                self->image_ = image;
                emit self->imageChanged();
            },
            Qt::QueuedConnection);
    });
}

void ReferenceFileThumbnail::paint(QPainter& painter, const QRectF& frame) const {
    if (!image_.isNull()) {
        // Expanding covers the frame and lets the longer side stick out: a 200 x 100 picture in a
        // 29 x 29 frame becomes 58 x 29, and the clip cuts 14.5 off the left and the right.
        const QSizeF filled =
            QSizeF(image_.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), filled);
        target.moveCenter(frame.center());
        painter.save();
        painter.setClipRect(frame, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image_);
        painter.restore();
        return;
    }
    painter.fillRect(frame, white(0.06));
    const QRectF inset = frame.adjusted(7, 7, -7, -7);
    if (!icon_) {
        static QFileIconProvider provider;
        icon_ = provider.icon(QFileInfo(QString::fromStdString(url_.string())));
    }
    icon_->paint(&painter, inset.toAlignedRect());
}

}  // namespace lumora::ui
