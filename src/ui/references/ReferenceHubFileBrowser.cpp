#include "ui/references/ReferenceHubFileBrowser.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/kit/LibraryDeleteKeyHandler.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/references/HubEmptyState.h"
#include "ui/references/HubFileGrid.h"

namespace lumora::ui {

ReferenceHubFileBrowser::ReferenceHubFileBrowser(Library library, QWidget* parent)
    : QWidget(parent),
      library_(std::move(library)),
      emptyState_(new HubEmptyState(library_.emptySymbol, library_.emptyTitle,
                                    library_.emptyMessage, this)),
      scrollArea_(new QScrollArea(this)),
      grid_(new HubFileGrid),
      deleteKeyHandler_(new LibraryDeleteKeyHandler(*this, [this] { deleteSelectedItem(); })) {
    setObjectName(QStringLiteral("ReferenceHubFileBrowser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(emptyState_);
    layout->addWidget(scrollArea_);
    scrollArea_->setObjectName(QStringLiteral("HubFileScrollArea"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_->verticalScrollBar()->setStyleSheet(thinScrollBarStyleSheet());
    scrollArea_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scrollArea_->viewport()->setAutoFillBackground(false);
    grid_->setAutoFillBackground(false);
    scrollArea_->setWidget(grid_);
    grid_->setHoverHandler(
        [this](const ReferenceFileAsset& asset, bool inside) { hubHoverAsset(asset, inside); });
    refresh();
}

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
        item.isHovered = hoveredAssetID_ == asset.id;
        item.isSelected = selectedAssetID_ == asset.id;
        if (library_.dragFile) {
            item.dragItemProvider = [this, asset] { return library_.dragFile(asset); };
        }
        item.select = [this, id = asset.id] {
            selectedAssetID_ = id;
            refresh();
        };
        item.open = [this, asset] { library_.open(asset); };
        item.remove = [this, asset] { hubRemoveAsset(asset); };
        items.push_back(std::move(item));
    }
    grid_->setItems(std::move(items));
    deleteKeyHandler_->setEnabled(selectedAssetID_.has_value());
    emptyState_->setVisible(assets.empty());
    scrollArea_->setVisible(!assets.empty());
    fitScrollArea();
}

void ReferenceHubFileBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitScrollArea();
}

void ReferenceHubFileBrowser::fitScrollArea() {
    const int gridHeight = grid_->heightForWidth(std::max(1, width()));
    scrollArea_->setFixedHeight(std::min(gridHeight, library_.maximumGridHeight));
}

}  // namespace lumora::ui
