/*
 * Reads the URLs or text out of a drag and turns a widget into a drop target for local files. The
 * target sits as an event filter on the widget: entering and moving drags are tested for a local
 * file, hovering is reported through one callback, and a drop's URL texts go to the other, whose
 * answer decides the outcome.
 */
#include "ui/kit/FileDrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <algorithm>

#include "ui/FolderComparePopoverRules.h"

namespace lumora::ui {

bool mimeCarriesLocalFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return false;
    }
    // Held in a local because urls() returns a new list per call, and begin and end must come from
    // the same one.
    const auto urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

std::vector<std::string> droppedURLTexts(const QMimeData* data) {
    std::vector<std::string> items;
    if (data != nullptr) {
        for (const QUrl& url : data->urls()) {
            items.push_back(url.toString(QUrl::FullyEncoded).toStdString());
        }
    }
    return items;
}

bool mimeCarriesFolderDropType(const QMimeData* data) {
    const auto types = folderDropMimeTypes();
    return data != nullptr && std::any_of(types.begin(), types.end(), [data](const char* type) {
               return data->hasFormat(QString::fromLatin1(type));
           });
}

std::optional<DroppedItem> firstDroppedItem(const QMimeData* data) {
    if (data == nullptr) {
        return std::nullopt;
    }
    // An empty URL list falls through to the text.
    if (data->hasUrls() && !data->urls().isEmpty()) {
        const QUrl url = data->urls().front();
        // A URL without a scheme is a path given as text.
        if (url.scheme().isEmpty()) {
            return DroppedItem{DroppedItem::Kind::text, url.toString().toStdString()};
        }
        return DroppedItem{DroppedItem::Kind::url, url.toString(QUrl::FullyEncoded).toStdString()};
    }
    if (data->hasText()) {
        return DroppedItem{DroppedItem::Kind::text, data->text().toStdString()};
    }
    return std::nullopt;
}

// Parented to the widget, so the filter is deleted with it.
LocalFileDropTarget::LocalFileDropTarget(QWidget& widget, std::function<void(bool)> targeted,
                                         std::function<bool(const std::vector<std::string>&)> drop)
    : QObject(&widget), targeted_(std::move(targeted)), drop_(std::move(drop)) {
    widget.setAcceptDrops(true);
    widget.installEventFilter(this);
}

// Returning true keeps the handled drag events from the widget's own handlers.
bool LocalFileDropTarget::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!mimeCarriesLocalFiles(drag->mimeData())) {
                drag->ignore();
                return true;
            }
            drag->acceptProposedAction();
            // Reported once on entry; moves only renew the acceptance.
            if (event->type() == QEvent::DragEnter) {
                targeted_(true);
            }
            return true;
        }
        case QEvent::DragLeave:
            targeted_(false);
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // The hover state ends before the handler runs, whatever it answers.
            targeted_(false);
            const bool accepted = drop_(droppedURLTexts(drop->mimeData()));
            drop->setDropAction(accepted ? Qt::CopyAction : Qt::IgnoreAction);
            drop->setAccepted(accepted);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace lumora::ui
