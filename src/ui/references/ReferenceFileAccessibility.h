#pragma once

#include <QRect>
#include <QString>

#include "model/ReferenceFileAsset.h"
#include "workspace/references/ReferenceLibraryController.h"

class QWidget;

namespace lumora::ui {

// What a stored file of a library is, as a screen reader says it after the file's name.
QString referenceLibraryItemKind(ReferenceLibraryKind kind);

// A drawn tile of a library's file as a screen reader meets it: named by the file's name,
// described by what it is, selected or not, holding an image named after the file where its
// thumbnail is drawn (`thumbnailFrame`, in the tile's coordinates). The image lets the pointer
// through to the tile.
void describeReferenceFileItem(QWidget& item, const ReferenceFileAsset& asset,
                               ReferenceLibraryKind kind, bool isSelected,
                               const QRect& thumbnailFrame);

}  // namespace lumora::ui
