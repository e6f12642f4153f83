#pragma once

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>

#include "references/ReferenceThumbnailServices.h"

class QPainter;

namespace lumora::ui {

// The thumbnail of one stored file, as a tile draws it: asked for at 140 x 140 from the
// application's shared cache on its thumbnail executor the first time it is drawn, and again after
// the file's path changed, which cancels the request still running. Until the picture arrives
// the file type's icon is drawn, inset 7, on white 0.06. Main thread only.
class ReferenceFileThumbnail final : public QObject {
    Q_OBJECT

public:
    static constexpr double requestSize = 140;

    ReferenceFileThumbnail(std::filesystem::path url, const ReferenceThumbnailServices& services,
                           QObject* parent = nullptr);
    ~ReferenceFileThumbnail() override;

    const std::filesystem::path& url() const { return url_; }
    // A new path drops the picture and cancels a running request.
    void setUrl(const std::filesystem::path& url);
    // Starts the request unless it ran or runs for this path.
    void request();
    bool hasRequested() const { return token_ != nullptr || isAnswered_; }
    bool isLoading() const { return token_ != nullptr; }
    const QImage& image() const { return image_; }

    // The picture filling `frame` (cropped by the caller's clip), else the icon.
    void paint(QPainter& painter, const QRectF& frame) const;

signals:
    void imageChanged();

private:
    void cancel();

    std::filesystem::path url_;
    ReferenceThumbnailServices services_;
    QImage image_;
    // The file type's icon, looked up once per path: the provider asks the file system, and a
    // tile waiting for its picture is painted on every redraw.
    mutable std::optional<QIcon> icon_;
    bool isAnswered_ = false;
    // Shared with the running request; cleared to cancel it.
    std::shared_ptr<std::atomic<bool>> token_;
};

}  // namespace lumora::ui
