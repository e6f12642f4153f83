#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/ReferenceFileAsset.h"
#include "references/ReferenceThumbnailServices.h"
#include "workspace/references/ReferenceLibraryController.h"

class QScrollArea;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class HubEmptyState;
class HubFileGrid;
class LibraryDeleteKeyHandler;

// The body of a hub popover: its library's files as a grid in a scroll area of limited height,
// or the empty-state box; the hover and the one selected file it keeps while the popover is
// open; and the Delete key, which removes the selected file. Its owner calls `refresh` when the
// view model changes; the grid and the selection stay.
class ReferenceHubFileBrowser final : public QWidget {
    Q_OBJECT

public:
    struct Library {
        ReferenceLibraryKind kind = ReferenceLibraryKind::referenceFiles;
        // What a screen reader calls the list of files.
        QString listName;
        std::string emptySymbol;
        QString emptyTitle;
        // None shown when empty.
        QString emptyMessage;
        int maximumGridHeight = 190;
        std::function<std::vector<ReferenceFileAsset>()> assets;
        std::function<std::filesystem::path(const ReferenceFileAsset&)> fileURL;
        std::function<void(const ReferenceFileAsset&)> open;
        std::function<void(const ReferenceFileAsset&)> remove;
        // Where the tiles get their thumbnails; set.
        const ReferenceThumbnailServices* thumbnails = nullptr;
        // None: the files cannot be dragged out.
        std::function<std::filesystem::path(const ReferenceFileAsset&)> dragFile;
    };

    explicit ReferenceHubFileBrowser(Library library, QWidget* parent = nullptr);

    void refresh();

    const std::optional<Uuid>& hoveredAssetID() const { return hoveredAssetID_; }
    const std::optional<Uuid>& selectedAssetID() const { return selectedAssetID_; }

    // Removes through the library, then drops the selection when it named this file.
    void hubRemoveAsset(const ReferenceFileAsset& asset);
    void hubHoverAsset(const ReferenceFileAsset& asset, bool isInside);
    // The Delete key: removes the selected file when it is still listed; the selection goes.
    void deleteSelectedItem();

    HubFileGrid& grid() const { return *grid_; }
    HubEmptyState& emptyState() const { return *emptyState_; }
    QScrollArea& scrollArea() const { return *scrollArea_; }
    LibraryDeleteKeyHandler& deleteKeyHandler() const { return *deleteKeyHandler_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitScrollArea();

    Library library_;
    std::optional<Uuid> hoveredAssetID_;
    std::optional<Uuid> selectedAssetID_;
    HubEmptyState* emptyState_;
    HubFileGrid* grid_;
    QScrollArea* scrollArea_;
    LibraryDeleteKeyHandler* deleteKeyHandler_;
};

// A library of the strip's view model as its hub popover shows it: its list, files, open and
// remove (and, for reference files, the drag-out copy), its empty state and grid height.
ReferenceHubFileBrowser::Library referenceHubLibrary(DockViewModel& viewModel,
                                                     ReferenceLibraryKind kind);

}  // namespace lumora::ui
