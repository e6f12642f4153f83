#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "references/DroppedFileURL.h"

class QMimeData;

// What a drag over a strip view carries, read the same way by every drop target.
namespace lumora::ui {

// The drag carries at least one local file URL (the reference, call-sheet and shot-list
// targets take nothing else).
bool mimeCarriesLocalFiles(const QMimeData* data);
// Every URL of the drop, fully encoded, in order.
std::vector<std::string> droppedURLTexts(const QMimeData* data);
// The drag offers a type a folder target takes: a URL list or a text.
bool mimeCarriesFolderDropType(const QMimeData* data);
// The drop's first item by the first type it offers: a URL (a scheme-less one as the path text
// it is), else the text.
std::optional<DroppedItem> firstDroppedItem(const QMimeData* data);

// Makes a widget a drop target for local files: while a drag carrying one hovers over it,
// `targeted` is told true (false when it leaves or drops); a drop hands the URL texts to
// `drop`, whose answer accepts or refuses it. Other drags are refused.
class LocalFileDropTarget final : public QObject {
    Q_OBJECT

public:
    LocalFileDropTarget(QWidget& widget, std::function<void(bool)> targeted,
                        std::function<bool(const std::vector<std::string>&)> drop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(bool)> targeted_;
    std::function<bool(const std::vector<std::string>&)> drop_;
};

}  // namespace lumora::ui
