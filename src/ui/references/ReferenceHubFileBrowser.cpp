/*
 * Shows a library's files as selectable tiles and routes what the user does with them back to that
 * library. The browser holds no file list, only the hovered and the selected id. Each action
 * changes an id or the library and then calls `refresh`, which asks for the list again and
 * rebuilds all tile items from it. `referenceHubLibrary` supplies the callbacks for one kind of
 * library; they capture the view model by reference, so it must outlive the browser.
 */
#include "ui/references/ReferenceHubFileBrowser.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/kit/LibraryDeleteKeyHandler.h"
#include "ui/references/HubEmptyState.h"
#include "ui/references/HubFileGrid.h"
#include "ui/references/ReferenceHubStyle.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

// `library_` is declared first and so is filled first; the initialisers after it must read the
// member, since the parameter has been moved from. `thumbnails` is dereferenced here and may not
// be null.
ReferenceHubFileBrowser::ReferenceHubFileBrowser(Library library, QWidget* parent)
    : QWidget(parent),
      library_(std::move(library)),
      emptyState_(new HubEmptyState(library_.emptySymbol, library_.emptyTitle,
                                    library_.emptyMessage, this)),
      grid_(new HubFileGrid(*library_.thumbnails, library_.kind, library_.listName)),
      scrollArea_(hubScrollArea(grid_)),
      deleteKeyHandler_(new LibraryDeleteKeyHandler(*this, [this] { deleteSelectedItem(); })) {
    setObjectName(QStringLiteral("ReferenceHubFileBrowser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(emptyState_);
    layout->addWidget(scrollArea_);
    scrollArea_->setObjectName(QStringLiteral("HubFileScrollArea"));
    grid_->setHoverHandler(
        [this](const ReferenceFileAsset& asset, bool inside) { hubHoverAsset(asset, inside); });
    refresh();
}

// Only the id is compared, so removing a file other than the selected one leaves the selection as
// it was.
void ReferenceHubFileBrowser::hubRemoveAsset(const ReferenceFileAsset& asset) {
    library_.remove(asset);
    if (selectedAssetID_ == asset.id) {
        selectedAssetID_.reset();
    }
    refresh();
}

void ReferenceHubFileBrowser::hubHoverAsset(const ReferenceFileAsset& asset, bool isInside) {
    if (isInside) {
        hoveredAssetID_ = asset.id;
    } else {
        hoveredAssetID_.reset();
    }
    refresh();
}

// The file may have left the library by another way since it was selected, so its id is looked up
// in the current list first. `assets` is a local copy, which keeps `found` valid while the library
// changes under `remove`.
void ReferenceHubFileBrowser::deleteSelectedItem() {
    if (selectedAssetID_) {
        const auto assets = library_.assets();
        const auto found = std::find_if(assets.begin(), assets.end(), [this](const auto& asset) {
            return asset.id == *selectedAssetID_;
        });
        if (found != assets.end()) {
            library_.remove(*found);
        }
    }
    // Cleared even when the file was no longer listed; the refresh then turns the Delete key off.
    selectedAssetID_.reset();
    refresh();
}

void ReferenceHubFileBrowser::refresh() {
    const auto assets = library_.assets();
    std::vector<ReferenceFileCarouselItem> items;
    items.reserve(assets.size());
    for (const auto& asset : assets) {
        ReferenceFileCarouselItem item;
        item.asset = asset;
        item.url = library_.fileURL(asset);
        // An unset optional equals no id, so without a hover or a selection no tile is marked.
        item.isHovered = hoveredAssetID_ == asset.id;
        item.isSelected = selectedAssetID_ == asset.id;
        // Without a `dragFile` the provider stays empty, which is how a tile knows that it cannot
        // be dragged.
        if (library_.dragFile) {
            item.dragItemProvider = [this, asset] { return library_.dragFile(asset); };
        }
        item.select = [this, id = asset.id] {
            selectedAssetID_ = id;
            refresh();
        };
        // The asset is captured by value: these callbacks run long after the local list is gone.
        item.open = [this, asset] { library_.open(asset); };
        // Goes through `hubRemoveAsset` and not straight to the library, so that the selection is
        // dropped with the file.
        item.remove = [this, asset] { hubRemoveAsset(asset); };
        items.push_back(std::move(item));
    }
    grid_->setItems(std::move(items));
    deleteKeyHandler_->setEnabled(selectedAssetID_.has_value());
    // Exactly one of the two is visible, the empty-state box or the grid.
    emptyState_->setVisible(assets.empty());
    scrollArea_->setVisible(!assets.empty());
    // Must follow `setItems`, as the grid's height depends on its items.
    fitScrollArea();
}

// Another width can change how many tiles fit in a row and with it the grid's height, so the fit
// is done again.
void ReferenceHubFileBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitScrollArea();
}

// The area is as high as the grid up to the library's limit, and scrolls beyond it. With a limit
// of 190, a grid of 120 gets 120 and one of 260 gets 190. The width is raised to at least 1, as
// the widget may have none yet.
void ReferenceHubFileBrowser::fitScrollArea() {
    const int gridHeight = grid_->heightForWidth(std::max(1, width()));
    scrollArea_->setFixedHeight(std::min(gridHeight, library_.maximumGridHeight));
}

// Fills in the fixed texts first and then the callbacks. Whatever a kind does not set keeps its
// default from `Library`: shot lists and call sheets have no empty message, and only call sheets
// lower the grid's height limit, from 190 to 150.
ReferenceHubFileBrowser::Library referenceHubLibrary(DockViewModel& viewModel,
                                                     ReferenceLibraryKind kind) {
    ReferenceHubFileBrowser::Library library;
    library.kind = kind;
    switch (kind) {
        case ReferenceLibraryKind::referenceFiles:
            library.listName = QStringLiteral("Reference files");
            library.emptySymbol = "photo.stack";
            library.emptyTitle = QStringLiteral("Drop images");
            library.emptyMessage = QStringLiteral("Drag files onto the References tile.");
            break;
        case ReferenceLibraryKind::shotLists:
            library.listName = QStringLiteral("Shot list files");
            library.emptySymbol = "list.clipboard";
            library.emptyTitle = QStringLiteral("Drop shot-list files");
            break;
        case ReferenceLibraryKind::callSheets:
            library.listName = QStringLiteral("Call sheets");
            library.emptySymbol = "person.text.rectangle";
            library.emptyTitle = QStringLiteral("Drop a call sheet");
            library.maximumGridHeight = 150;
            break;
    }
    // The return type is deduced as a plain vector, so each call hands out a copy of the list as
    // it is at that moment.
    library.assets = [&viewModel, kind] {
        const auto& state = viewModel.references().state();
        switch (kind) {
            case ReferenceLibraryKind::referenceFiles:
                return state.referenceFiles;
            case ReferenceLibraryKind::shotLists:
                return state.shotListFiles;
            case ReferenceLibraryKind::callSheets:
                return state.callSheetFiles;
        }
        // Reached only by a value outside the three kinds; it gives the lambda a result on that
        // path too.
        return state.referenceFiles;
    };
    library.thumbnails = &viewModel.referenceThumbnails();
    library.fileURL = [&viewModel, kind](const ReferenceFileAsset& asset) {
        return viewModel.references().store(kind).fileURL(asset);
    };
    library.remove = [&viewModel, kind](const ReferenceFileAsset& asset) {
        viewModel.references().removeLibraryFile(kind, asset.id);
    };
    // Only reference files get a `dragFile`; the other two kinds leave it empty and their tiles
    // stay put.
    if (kind == ReferenceLibraryKind::referenceFiles) {
        library.open = [&viewModel](const ReferenceFileAsset& asset) {
            viewModel.references().openReferenceFile(asset);
        };
        library.dragFile = [&viewModel](const ReferenceFileAsset& asset) {
            return viewModel.references().referenceDragFile(asset);
        };
    } else {
        const std::string missing = kind == ReferenceLibraryKind::shotLists
                                        ? "Shot list file missing"
                                        : "Call sheet file missing";
        library.open = [&viewModel, kind, missing](const ReferenceFileAsset& asset) {
            viewModel.references().openLibraryFile(asset, kind, missing);
        };
    }
    return library;
}

}  // namespace lumora::ui
