/*
 * Builds the reference-files column and keeps it in step with the view model. Clicks only start
 * work there; the outcome arrives as a state change, for which the observer calls `refresh`.
 * Adding from Capture One also involves `addedFileFocus_`: it is told when an add begins and, on
 * each refresh, whether one is still running, and it reaches the new tiles through the two
 * callbacks given to it.
 */
#include "ui/references/ReferenceHubReferencePopover.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/references/AddedFileFocus.h"
#include "ui/references/HubCapsuleButton.h"
#include "ui/references/HubCountBadge.h"
#include "ui/references/HubFileGrid.h"
#include "ui/references/HubFileTile.h"
#include "ui/references/ReferenceHubFileBrowser.h"
#include "ui/references/ReferenceHubStyle.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

// The focus helper takes `*addButton_` at once, so that button must stay declared before it. Its
// callbacks reach `browser_` through `this`, and so see the grid as it is when they are called.
ReferenceHubReferencePopover::ReferenceHubReferencePopover(DockViewModel& viewModel,
                                                           QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      countBadge_(
          new HubCountBadge({QStringLiteral("reference file"), QStringLiteral("reference files")})),
      addButton_(new HubCapsuleButton({.text = QStringLiteral("Add from C1"),
                                       .foreground = white(0.9),
                                       .symbol = "camera.viewfinder",
                                       .horizontalPadding = 10,
                                       .height = 25})),
      browser_(new ReferenceHubFileBrowser(
          referenceHubLibrary(viewModel, ReferenceLibraryKind::referenceFiles))),
      clearButton_(new HubCapsuleButton({.text = QStringLiteral("Clear References"),
                                         .foreground = white(0.78),
                                         .fill = white(0.08),
                                         .hairlineOpacity = 0.1,
                                         .height = 24})),
      addedFileFocus_(new AddedFileFocus(
          *addButton_,
          [this] {
              // Collected afresh on each call, in the order of the library's list.
              std::vector<Uuid> ids;
              for (const auto& asset : viewModel_.references().state().referenceFiles) {
                  ids.push_back(asset.id);
              }
              return ids;
          },
          [this](const Uuid& id) -> QWidget* { return browser_->grid().tile(id); })) {
    setObjectName(QStringLiteral("ReferenceHubReferencePopover"));
    addButton_->setToolTip(QStringLiteral(
        "Export selected Capture One images with the Lumora Reference Files recipe."));
    clearButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Both act at once (an export from Capture One, the list emptied): the focus never starts
    // on them.
    keepFromFirstFocus(*addButton_);
    keepFromFirstFocus(*clearButton_);

    auto* layout = hubPopoverColumn(*this, 340, 8);
    auto* header = hubPopoverHeaderRow(QStringLiteral("References"));
    header->addWidget(countBadge_);
    header->addStretch(1);
    header->addWidget(addButton_);
    layout->addLayout(header);
    layout->addWidget(browser_);
    layout->addWidget(clearButton_);

    connect(addButton_, &QAbstractButton::clicked, this, [this] {
        // Must come before the export is asked for, so that the helper is already waiting when the
        // state starts to change.
        addedFileFocus_->begin();
        viewModel_.references().addCaptureOneSelectionToReferences();
    });
    // Hides nothing itself: the emptied list comes back as a change, and `refresh` then takes the
    // button away.
    connect(clearButton_, &QAbstractButton::clicked, this, [this] {
        viewModel_.references().clearLibraryFiles(ReferenceLibraryKind::referenceFiles);
    });
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

// Runs on each observed change and once at construction, so it must work for any state, an empty
// library and an export under way included.
void ReferenceHubReferencePopover::refresh() {
    const auto& state = viewModel_.references().state();
    const QColor accent = hubThemeAccent(viewModel_);
    auto look = addButton_->look();
    // Both tints come from the current accent, at 0.2 for the fill and 0.5 for the outline, while
    // the text, symbol and sizes set in the constructor are kept.
    look.fill = withAlpha(accent, 0.2);
    look.outline = withAlpha(accent, 0.5);
    addButton_->setLook(look);
    const bool adding = state.isRenderingReferenceFilesFromCaptureOne;
    addButton_->setBusy(adding, QStringLiteral("Adding..."));
    // Disabled during an export, so a second click cannot begin another add before the first has
    // ended.
    addButton_->setEnabled(!adding);
    countBadge_->setCount(state.referenceFiles.size());
    browser_->refresh();
    clearButton_->setVisible(!state.referenceFiles.empty());
    // Done once the browser and the Clear button have their new visibility, since both count
    // towards the height.
    refitHubPopoverContent(*this);
    // Has to follow the browser's refresh: the helper finds a file by its tile, and the grid is
    // handed the new files only there.
    addedFileFocus_->update(adding);
}

}  // namespace lumora::ui
