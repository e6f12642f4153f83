#include "ui/references/ReferenceHubShotListPopover.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/references/HubCountBadge.h"
#include "ui/references/ReferenceHubFileBrowser.h"
#include "ui/references/ReferenceHubStyle.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

ReferenceHubShotListPopover::ReferenceHubShotListPopover(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      countBadge_(new HubCountBadge),
      browser_(new ReferenceHubFileBrowser(
          {.emptySymbol = "list.clipboard",
           .emptyTitle = QStringLiteral("Drop shot-list files"),
           .maximumGridHeight = 190,
           .assets = [&viewModel] { return viewModel.references().state().shotListFiles; },
           .fileURL =
               [&viewModel](const ReferenceFileAsset& asset) {
                   return viewModel.references()
                       .store(ReferenceLibraryKind::shotLists)
                       .fileURL(asset);
               },
           .open =
               [&viewModel](const ReferenceFileAsset& asset) {
                   viewModel.references().openLibraryFile(asset, ReferenceLibraryKind::shotLists,
                                                          "Shot list file missing");
               },
           .remove =
               [&viewModel](const ReferenceFileAsset& asset) {
                   viewModel.references().removeLibraryFile(ReferenceLibraryKind::shotLists,
                                                            asset.id);
               }})) {
    setObjectName(QStringLiteral("ReferenceHubShotListPopover"));
    setFixedWidth(310);
    fillWithPopoverBackground(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new PopoverHeader(QStringLiteral("Shot List")));
    header->addStretch(1);
    header->addWidget(countBadge_);
    layout->addLayout(header);
    layout->addWidget(browser_);
    subscription_ = viewModel_.changes().subscribe([this] { refresh(); });
    refresh();
}

void ReferenceHubShotListPopover::refresh() {
    countBadge_->setCount(viewModel_.references().state().shotListFiles.size());
    browser_->refresh();
    refitHubPopoverContent(*this);
}

}  // namespace lumora::ui
