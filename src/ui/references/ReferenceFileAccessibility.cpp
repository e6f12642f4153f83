/*
 * Describes a painted tile to assistive technology. The name, kind and selection go on the tile's
 * own widget, and an unpainted child stands in for the picture. Describing a tile again updates
 * that child, which is found by its object name and made on the first call. An accessibility
 * factory has Qt read it as an image.
 */
#include "ui/references/ReferenceFileAccessibility.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <filesystem>

#include "platform/qt/QtText.h"
#include "ui/kit/KitAccessibility.h"

namespace lumora::ui {

namespace {

constexpr const char* thumbnailObjectName = "ReferenceFileThumbnailImage";
constexpr const char* readerImageProperty = "lumoraReaderImage";

// The thumbnail is drawn by its tile; this stands where it lies, read as an image.
QAccessibleInterface* readerImageFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget") && object->property(readerImageProperty).toBool()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

void installReaderImageAccessibility() {
    static const bool installed = [] {
        // Qt asks the factory installed last first, so this one goes in after the kit's setup.
        installKitAccessibility();
        QAccessible::installFactory(readerImageFactory);
        return true;
    }();
    (void)installed;
}

QWidget& thumbnailImage(QWidget& item) {
    if (auto* found = item.findChild<QWidget*>(QString::fromLatin1(thumbnailObjectName),
                                               Qt::FindDirectChildrenOnly)) {
        return *found;
    }
    installReaderImageAccessibility();
    auto* image = new QWidget(&item);
    image->setObjectName(QString::fromLatin1(thumbnailObjectName));
    image->setProperty(readerImageProperty, true);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setFocusPolicy(Qt::NoFocus);
    // Qt leaves a child added to an already visible parent hidden until it is shown.
    image->show();
    return *image;
}

}  // namespace

QString referenceLibraryItemKind(ReferenceLibraryKind kind) {
    switch (kind) {
        case ReferenceLibraryKind::referenceFiles:
            return QStringLiteral("Reference file");
        case ReferenceLibraryKind::shotLists:
            return QStringLiteral("Shot list file");
        case ReferenceLibraryKind::callSheets:
            return QStringLiteral("Call sheet");
    }
    return {};
}

void describeReferenceFileItem(QWidget& item, const ReferenceFileAsset& asset,
                               ReferenceLibraryKind kind, bool isSelected,
                               const QRect& thumbnailFrame) {
    // The name as stored may carry the folder it came from.
    const auto file = std::filesystem::path(asset.originalFilename).filename().string();
    // "shoot/a.jpg" becomes "a.jpg". A stored name ending in a slash has no last part, so it is
    // used whole.
    const QString name = qt(file.empty() ? asset.originalFilename : file);
    updateAccessibleName(item, name);
    updateAccessibleDescription(item, referenceLibraryItemKind(kind));
    setAccessibleSelected(item, isSelected);
    QWidget& image = thumbnailImage(item);
    updateAccessibleName(image, QStringLiteral("Thumbnail of ") + name);
    if (image.geometry() != thumbnailFrame) {
        image.setGeometry(thumbnailFrame);
    }
}

}  // namespace lumora::ui
