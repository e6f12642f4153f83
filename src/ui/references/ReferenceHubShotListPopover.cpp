/*
 * Shows the shot-list files under a header with an add button and a count. It keeps no file state
 * of its own: adding, opening and removing go through the view model, whose changes bring the
 * popover back to `refresh`.
 */
#include "ui/references/ReferenceHubShotListPopover.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/references/HubAddFileButton.h"
#include "ui/references/HubCountBadge.h"
#include "ui/references/ReferenceHubFileBrowser.h"
#include "ui/references/ReferenceHubStyle.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

// The browser gets its list, actions and empty-state text from `referenceHubLibrary`, so only the
// header is particular to this popover.
ReferenceHubShotListPopover::ReferenceHubShotListPopover(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      countBadge_(
          new HubCountBadge({QStringLiteral("shot list file"), QStringLiteral("shot list files")})),
      browser_(new ReferenceHubFileBrowser(
          referenceHubLibrary(viewModel, ReferenceLibraryKind::shotLists))) {
    setObjectName(QStringLiteral("ReferenceHubShotListPopover"));
    auto* layout = hubPopoverColumn(*this, 310, 8);
    auto* header = hubPopoverHeaderRow(QStringLiteral("Shot List"));
    // Beside the tile's drop, for the keyboard and a screen reader.
    header->addWidget(makeHubAddFileButton(viewModel_, ReferenceLibraryKind::shotLists));
    header->addWidget(countBadge_);
    layout->addLayout(header);
    layout->addWidget(browser_);
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // Fills the count and the grid at construction, without waiting for a first change.
    refresh();
}

void ReferenceHubShotListPopover::refresh() {
    countBadge_->setCount(viewModel_.references().state().shotListFiles.size());
    browser_->refresh();
    // Comes after the browser's refresh, which may have swapped the grid for the empty-state box
    // or changed its height.
    refitHubPopoverContent(*this);
}

}  // namespace lumora::ui
