/*
 * Lays out the reference library column above three action tiles and joins each tile to what it
 * starts. Tiles, popovers and their flags sit in arrays indexed by the tile's enum value, so one
 * index leads to all of a tile's parts. Clicks go through toggle(), which either starts the share
 * or flips a popover. Dropped files go straight to the view model. refresh() rewrites the tiles'
 * contents from the view model's state and the local hover flags, and runs after a change in
 * either.
 */
#include "ui/side/SideSessionReferencesPanel.h"

#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/ReferenceHubLook.h"
#include "ui/ThemePalette.h"
#include "ui/kit/FileDrops.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/references/ReferenceHubCallSheetPopover.h"
#include "ui/references/ReferenceHubShotListPopover.h"
#include "ui/side/SideReferenceLibraryColumn.h"
#include "ui/side/SideSessionActionTile.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Relies on the enum counting from zero without gaps: airDrop 0, callSheet 1, shotList 2. A new
// tile needs the arrays, names and help texts to grow in the same order.
std::size_t sideReferencesPanelIndex(SideSessionReferencesPanel::Tile tile) {
    return static_cast<std::size_t>(tile);
}

}  // namespace

// The two popover contents are created without a parent here and handed to their Popover further
// down, once the tiles those popovers hang from exist.
SideSessionReferencesPanel::SideSessionReferencesPanel(DockViewModel& viewModel, double width,
                                                       QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      width_(width),
      column_(new SideReferenceLibraryColumn(viewModel, width, this)),
      callSheetPopover_(new ReferenceHubCallSheetPopover(viewModel)),
      shotListPopover_(new ReferenceHubShotListPopover(viewModel)) {
    setObjectName(QStringLiteral("SideSessionReferencesPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(column_, 0, Qt::AlignHCenter);
    // Both lists are in the order of the Tile enum, because the loop below pairs them with tiles
    // by index alone.
    const std::array<const char*, 3> names = {"SideAirDropTile", "SideCallSheetTile",
                                              "SideShotListTile"};
    const std::array<const char*, 3> help = {
        "Export the selected Capture One images with Lumora's sharing recipe, then show them "
        "in the file manager to send them on.",
        "Drop a call sheet here, or click to analyze contacts from the call sheet.",
        "Drop shot-list files here, or click to review saved shot-list documents."};
    for (std::size_t index = 0; index < tiles_.size(); ++index) {
        auto* tile = new SideSessionActionTile(this);
        tile->setObjectName(QString::fromLatin1(names[index]));
        tile->setToolTip(QString::fromUtf8(help[index]));
        layout->addWidget(tile, 0, Qt::AlignHCenter);
        tiles_[index] = tile;
        // The index is captured by value, since the loop variable is gone by the time a click
        // arrives. Casting it back gives the tile, for instance 2 becomes shotList.
        connect(tile, &QAbstractButton::clicked, this,
                [this, index] { toggle(static_cast<Tile>(index)); });
    }
    // Only these two tiles get a popover and accept drops. Entry 0 of popovers_, for airDrop,
    // stays null, so popover() must not be asked for it.
    for (const auto tile : {Tile::callSheet, Tile::shotList}) {
        const auto index = sideReferencesPanelIndex(tile);
        popovers_[index] = new Popover(tiles_[index], PopoverEdge::right);
        // Keeps the flag in step when the popover opens or closes other than by a click on its
        // tile. With a stale true, the next click would only clear the flag instead of opening the
        // popover.
        popovers_[index]->setOpenFlagWriter(
            [this, index](bool open) { isShowingPopover_[index] = open; });
        const auto kind = tile == Tile::callSheet ? ReferenceLibraryKind::callSheets
                                                  : ReferenceLibraryKind::shotLists;
        // The hover callback and the drop callback each capture what they need by value: the array
        // index for the highlight, the library kind for the files.
        new LocalFileDropTarget(
            *tiles_[index],
            [this, index](bool targeted) {
                isDropTargeted_[index] = targeted;
                // The hover flag belongs to this panel and not to the view model, so no change
                // notice follows it; the tint has to be redrawn from here.
                refresh();
            },
            [this, kind](const std::vector<std::string>& items) {
                return viewModel_.references().dropFiles(kind, items);
            });
    }
    popovers_[sideReferencesPanelIndex(Tile::callSheet)]->setContent(callSheetPopover_);
    popovers_[sideReferencesPanelIndex(Tile::shotList)]->setContent(shotListPopover_);
    // Observing starts only after the tiles are in place, because refresh() dereferences all
    // three. The direct call after it fills them the first time without waiting for a change.
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

SideSessionActionTile& SideSessionReferencesPanel::tile(Tile tile) const {
    return *tiles_[sideReferencesPanelIndex(tile)];
}

Popover& SideSessionReferencesPanel::popover(Tile tile) const {
    return *popovers_.at(sideReferencesPanelIndex(tile));
}

bool SideSessionReferencesPanel::isShowingPopover(Tile tile) const {
    return isShowingPopover_[sideReferencesPanelIndex(tile)];
}

bool SideSessionReferencesPanel::isDropTargeted(Tile tile) const {
    return isDropTargeted_[sideReferencesPanelIndex(tile)];
}

// Sharing is a one-off action that touches no flag or popover, so it returns before the index is
// used; that also keeps the null popover entry out of reach.
void SideSessionReferencesPanel::toggle(Tile tile) {
    if (tile == Tile::airDrop) {
        viewModel_.references().airDropCaptureOneSelection();
        return;
    }
    // The call-sheet popover starts the analysis itself when it opens over files whose
    // contacts were not read yet.
    const auto index = sideReferencesPanelIndex(tile);
    // The flag is flipped first and then passed on. From closed, a click turns false into true and
    // presents the popover; a second click turns it back and dismisses it.
    isShowingPopover_[index] = !isShowingPopover_[index];
    popovers_[index]->setPresented(isShowingPopover_[index]);
}

// Sets each tile's whole content every time instead of tracking what changed, so it may be called
// at any moment after construction.
void SideSessionReferencesPanel::refresh() {
    const auto& libraries = viewModel_.references().state();
    const QColor accent =
        toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
    const bool airDropping = libraries.isAirDroppingCaptureOneSelection;
    tile(Tile::airDrop)
        .setContent({.title = QStringLiteral("Share"),
                     .subtitle = qt(airDropTileSubtitle(airDropping)),
                     .systemImage = "airdrop",
                     .width = width_,
                     .accent = accent,
                     .isActive = airDropping});
    // A disabled button emits no clicks, so a second share cannot be started from this tile while
    // one is running. The next refresh after the state clears enables it again.
    tile(Tile::airDrop).setEnabled(!airDropping);
    // The subtitle is worked out from the number of files held, with the drop hint passed along.
    // The active look means a drag is hovering, not that the popover is open.
    tile(Tile::callSheet)
        .setContent(
            {.title = QStringLiteral("Call Sheet"),
             .subtitle = qt(fileTileSubtitle(libraries.callSheetFiles.size(), "Drop call sheet")),
             .systemImage = "person.text.rectangle",
             .width = width_,
             .accent = accent,
             .isActive = isDropTargeted(Tile::callSheet)});
    tile(Tile::shotList)
        .setContent(
            {.title = QStringLiteral("Shot List"),
             .subtitle = qt(fileTileSubtitle(libraries.shotListFiles.size(), "Drop shot list")),
             .systemImage = "list.clipboard",
             .width = width_,
             .accent = accent,
             .isActive = isDropTargeted(Tile::shotList)});
}

}  // namespace lumora::ui
