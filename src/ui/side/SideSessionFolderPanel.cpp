/*
 * Stacks a refresh button and three folder tiles, and ties each tile to a popover of its own: a
 * filter chooser for the first, folder trees for the other two. A click goes through toggle, which
 * flips the tile's open flag, fills a tree that is about to open and presents or hides the
 * popover. Changes in the view model come in through refresh, which rewrites the tiles and any
 * tree on show. The open flags are shared by both paths and by the popovers, which write them too.
 */
#include "ui/side/SideSessionFolderPanel.h"

#include <QVBoxLayout>

#include "ui/ThemePalette.h"
#include "ui/folders/FolderTreePopover.h"
#include "ui/folders/SelectFilterPopover.h"
#include "ui/folders/SessionFolderTreeInputs.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/side/SideFolderTile.h"
#include "ui/side/SideSessionRefreshButton.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// The tiles, popovers, flags and object names are all indexed by this value, so the enumerators
// must run filters 0, capture 1, output 2. Reordering them would pair tiles with the wrong
// popovers.
std::size_t sideFolderPanelIndex(SideSessionFolderPanel::Tile tile) {
    return static_cast<std::size_t>(tile);
}

}  // namespace

SideSessionFolderPanel::SideSessionFolderPanel(DockViewModel& viewModel, double width,
                                               QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      width_(width),
      refreshButton_(new SideSessionRefreshButton(viewModel, width, this)) {
    setObjectName(QStringLiteral("SideSessionFolderPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(refreshButton_, 0, Qt::AlignHCenter);
    const std::array<const char*, 3> names = {"SideFiltersTile", "SideCaptureTile",
                                              "SideOutputTile"};
    for (std::size_t index = 0; index < tiles_.size(); ++index) {
        auto* tile = new SideFolderTile(this);
        tile->setObjectName(QString::fromLatin1(names[index]));
        layout->addWidget(tile, 0, Qt::AlignHCenter);
        tiles_[index] = tile;
        // The arrow stays on the tile's trailing side whichever edge the sidebar is on.
        popovers_[index] = new Popover(tile, PopoverEdge::right);
        // Gives the popover a way to write the flag when it opens or closes by other means than
        // toggle. A stale flag would make the next click do the opposite of what is seen.
        popovers_[index]->setOpenFlagWriter(
            [this, index](bool open) { isShowingPopover_[index] = open; });
        connect(tile, &QAbstractButton::clicked, this,
                [this, index] { toggle(static_cast<Tile>(index)); });
    }
    selectFilterPopover_ = new SelectFilterPopover(
        viewModel_, toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor)),
        [this](SelectFilter filter) { viewModel_.folders().applySelectFilter(std::move(filter)); },
        [this] { popovers_[sideFolderPanelIndex(Tile::filters)]->hide(); });
    popovers_[sideFolderPanelIndex(Tile::filters)]->setContent(selectFilterPopover_);
    for (const auto tile : {Tile::capture, Tile::output}) {
        // The trees leave out the filters tile, hence the shift by one: capture is tree 0 and
        // output tree 1.
        treePopovers_[sideFolderPanelIndex(tile) - 1] = new FolderTreePopover;
        popovers_[sideFolderPanelIndex(tile)]->setContent(
            treePopovers_[sideFolderPanelIndex(tile) - 1]);
    }
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // Has to come last, because refresh uses the tiles, the filter popover and, for open ones, the
    // trees built above.
    refresh();
}

SideFolderTile& SideSessionFolderPanel::tile(Tile tile) const {
    return *tiles_[sideFolderPanelIndex(tile)];
}

Popover& SideSessionFolderPanel::popover(Tile tile) const {
    return *popovers_[sideFolderPanelIndex(tile)];
}

bool SideSessionFolderPanel::isShowingPopover(Tile tile) const {
    return isShowingPopover_[sideFolderPanelIndex(tile)];
}

// Only for capture and output. For filters, 0 - 1 wraps to a huge index, which at() refuses with
// an exception.
FolderTreePopover& SideSessionFolderPanel::folderTreePopover(Tile tile) const {
    return *treePopovers_.at(sideFolderPanelIndex(tile) - 1);
}

void SideSessionFolderPanel::toggle(Tile tile) {
    const auto index = sideFolderPanelIndex(tile);
    isShowingPopover_[index] = !isShowingPopover_[index];
    // A tree is filled and its expansion reset before it is presented, so it opens on current
    // folders. On closing, both steps are skipped.
    if (isShowingPopover_[index] && tile != Tile::filters) {
        refreshTreePopover(tile);
        folderTreePopover(tile).resetExpansion();
    }
    popovers_[index]->setPresented(isShowingPopover_[index]);
    if (tile != Tile::filters) {
        // Also when the click closes the popover.
        viewModel_.folders().refreshSessionFolders(true);
    }
}

// Pushes the current state into the tiles and popovers; it runs once at construction and then
// through the observer.
void SideSessionFolderPanel::refresh() {
    auto& folders = viewModel_.folders();
    const auto& state = folders.state();
    const auto& summary = state.sessionSummary;
    const QColor accent =
        toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
    const auto& filter = state.folderConfig.selectFilter;
    tile(Tile::filters)
        .setContent({.title = "Filters",
                     .summary = filter.filterDescription(),
                     .metadataFilter = filter,
                     .metadataCount = folders.selectFilterMetadataCount(),
                     .isFiltered = isSelectFilterChosen(filter),
                     .hidesIcon = true,
                     .accent = accent,
                     .width = width_});
    tile(Tile::capture)
        .setContent({.title = "Capture",
                     .summary = summary.capture.formatBreakdownLines(),
                     .accent = accent,
                     .width = width_});
    tile(Tile::output)
        .setContent({.title = "Output",
                     .summary = summary.output.formatBreakdownLines(),
                     .accent = accent,
                     .width = width_});
    // The filter popover got its accent at construction, so a later change of theme colour reaches
    // it only here.
    selectFilterPopover_->setAccent(accent);
    for (const auto shown : {Tile::capture, Tile::output}) {
        // Closed trees can be skipped since toggle fills them on opening. An open one is refitted
        // after its new inputs, as its content may have changed size.
        if (isShowingPopover(shown)) {
            refreshTreePopover(shown);
            popover(shown).refit();
        }
    }
}

void SideSessionFolderPanel::refreshTreePopover(Tile tile) {
    const auto index = sideFolderPanelIndex(tile);
    // The flag picks the capture tree when true and the output tree when false. The callback holds
    // the index, not the popover, and closes the popover this tree sits in.
    folderTreePopover(tile).setInputs(sessionFolderTreeInputs(
        viewModel_, tile == Tile::capture, [this, index] { popovers_[index]->hide(); }));
}

}  // namespace lumora::ui
