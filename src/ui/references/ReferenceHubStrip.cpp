/*
 * Places four tiles in a row and turns clicks and file drops on them into calls on the view model.
 * The arrays share one index, the value of Tile, so the enumerators, the tooltips and the entries
 * written in refresh() must keep the same order. A click runs through click() to present(), which
 * fills and opens the tile's popover or closes it, and the popover reports its open state back
 * into isShowing_. A hovering drag sets isDropTargeted_ and calls refresh(), which pushes the
 * current state into the tiles; the view model's change signal leads there too.
 */
#include "ui/references/ReferenceHubStrip.h"

#include <algorithm>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/ReferenceHubLook.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/references/ReferenceHubCallSheetPopover.h"
#include "ui/references/ReferenceHubReferencePopover.h"
#include "ui/references/ReferenceHubShotListPopover.h"
#include "ui/references/ReferenceHubTile.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

std::size_t referenceHubIndex(ReferenceHubStrip::Tile tile) {
    return static_cast<std::size_t>(tile);
}

// Doubles as the test for a file tile: for nullopt the constructor sets up neither a drop target
// nor a popover.
std::optional<ReferenceLibraryKind> referenceHubLibrary(ReferenceHubStrip::Tile tile) {
    switch (tile) {
        case ReferenceHubStrip::Tile::references:
            return ReferenceLibraryKind::referenceFiles;
        case ReferenceHubStrip::Tile::callSheet:
            return ReferenceLibraryKind::callSheets;
        case ReferenceHubStrip::Tile::shotList:
            return ReferenceLibraryKind::shotLists;
        case ReferenceHubStrip::Tile::airDrop:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

ReferenceHubStrip::ReferenceHubStrip(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("ReferenceHubStrip"));
    const std::array<const char*, 4> tooltips = {
        "Drop images here, or click to review References.",
        "Export the selected Capture One images with Lumora's sharing recipe, then show them "
        "in the file manager to send them on.",
        "Drop a call sheet here, or click to analyze contacts from the call sheet.",
        "Drop shot-list files here, or click to review saved shot-list documents."};
    for (std::size_t index = 0; index < tiles_.size(); ++index) {
        const auto tile = static_cast<Tile>(index);
        auto* view = new ReferenceHubTile(this);
        tiles_[index] = view;
        view->setToolTip(QString::fromUtf8(tooltips[index]));
        connect(view, &QAbstractButton::clicked, this, [this, tile] { click(tile); });
        const auto kind = referenceHubLibrary(tile);
        // The airDrop tile stops here, so its popovers_ entry stays null and its drop flag stays
        // false.
        if (!kind) {
            continue;
        }
        view->acceptFileDrops(
            [this, index](bool targeted) {
                // Stored before refresh(), which reads the flag to choose the tile's look.
                isDropTargeted_[index] = targeted;
                refresh();
            },
            [this, kind](const std::vector<std::string>& items) {
                return viewModel_.references().dropFiles(*kind, items);
            });
        popovers_[index] = new Popover(view, PopoverEdge::bottom);
        // The popover can also close by a click outside it. Without this write isShowing_ would
        // stay true and the next click on the tile would close instead of open.
        popovers_[index]->setOpenFlagWriter([this, index](bool open) { isShowing_[index] = open; });
    }
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

ReferenceHubTile& ReferenceHubStrip::tile(Tile tile) const {
    return *tiles_[referenceHubIndex(tile)];
}

// Valid for the file tiles only, since the airDrop entry is null.
Popover& ReferenceHubStrip::popover(Tile tile) const {
    return *popovers_[referenceHubIndex(tile)];
}

bool ReferenceHubStrip::isShowing(Tile tile) const {
    return isShowing_[referenceHubIndex(tile)];
}

bool ReferenceHubStrip::isDropTargeted(Tile tile) const {
    return isDropTargeted_[referenceHubIndex(tile)];
}

void ReferenceHubStrip::setScale(double scale) {
    if (scale_ == scale) {
        return;
    }
    scale_ = scale;
    // sizeHint() depends on the scale, so the parent layout has to ask for it again.
    updateGeometry();
    for (auto* tile : tiles_) {
        tile->setScale(scale);
    }
    // The gaps scale as well, and no resize event comes when the strip keeps its size.
    layoutTiles();
}

QSize ReferenceHubStrip::sizeHint() const {
    // The preferred width is four tiles of 60 at any scale, while the height follows the scale: 48
    // at 1, 36 at 0.75.
    return {4 * 60, static_cast<int>(std::lround(stripHeight * scale_))};
}

QSize ReferenceHubStrip::minimumSizeHint() const {
    // The tile that needs the most height decides; the width may shrink to 0.
    int height = 0;
    for (const auto* tile : tiles_) {
        height = std::max(height, tile->minimumSizeHint().height());
    }
    return {0, height};
}

void ReferenceHubStrip::click(Tile tile) {
    if (tile == Tile::airDrop) {
        viewModel_.references().airDropCaptureOneSelection();
        return;
    }
    const bool opening = !isShowing_[referenceHubIndex(tile)];
    // Started before the popover appears, so its own appear action finds it running.
    if (tile == Tile::callSheet && opening &&
        !viewModel_.references().state().callSheetFiles.empty() &&
        viewModel_.callSheetContacts().state().callSheetContacts.empty()) {
        // Runs only with call sheets on file and no contacts yet, so opening the popover again
        // once contacts exist starts no new analysis.
        viewModel_.callSheetContacts().analyzeCallSheets();
    }
    present(tile, opening);
}

// Sets the flag, then the content, then the visibility. Closing leaves the old content in place
// until the next opening replaces it. The tile must be a file tile; click() deals with airDrop
// before it gets here.
void ReferenceHubStrip::present(Tile tile, bool shown) {
    const auto index = referenceHubIndex(tile);
    isShowing_[index] = shown;
    auto& popover = *popovers_[index];
    if (shown) {
        // Each presentation starts with nothing hovered or selected.
        switch (tile) {
            case Tile::references:
                popover.setContent(new ReferenceHubReferencePopover(viewModel_));
                break;
            case Tile::callSheet:
                popover.setContent(new ReferenceHubCallSheetPopover(viewModel_));
                break;
            case Tile::shotList:
                popover.setContent(new ReferenceHubShotListPopover(viewModel_));
                break;
            case Tile::airDrop:
                return;
        }
    }
    popover.setPresented(shown);
}

// Hands over the full content on each call; setContent() compares it with what the tile has, so an
// unchanged tile is not repainted.
void ReferenceHubStrip::refresh() {
    const auto& libraries = viewModel_.references().state();
    const SrgbColor theme = accentColor(viewModel_.settings().state().orvoSettings.themeColor);
    const bool airDropping = libraries.isAirDroppingCaptureOneSelection;
    tiles_[0]->setContent({.title = QStringLiteral("References"),
                           .subtitle = qt(referencesTileSubtitle(libraries.referenceFiles.size())),
                           .systemImage = "photo.stack",
                           .accent = referencesTileAccent,
                           .isDropTargeted = isDropTargeted_[0]});
    tiles_[1]->setContent({.title = QStringLiteral("Share"),
                           .subtitle = qt(airDropTileSubtitle(airDropping)),
                           .systemImage = "airdrop",
                           .accent = theme,
                           .isProminent = airDropping});
    // Disabled while a share runs, so that a click cannot start a second one.
    tiles_[1]->setEnabled(!airDropping);
    tiles_[2]->setContent(
        {.title = QStringLiteral("Call Sheet"),
         .subtitle = qt(fileTileSubtitle(libraries.callSheetFiles.size(), "Drop call sheet")),
         .systemImage = "person.text.rectangle",
         .accent = theme,
         .isDropTargeted = isDropTargeted_[2]});
    tiles_[3]->setContent(
        {.title = QStringLiteral("Shot List"),
         .subtitle = qt(fileTileSubtitle(libraries.shotListFiles.size(), "Drop shot list")),
         .systemImage = "list.clipboard",
         .accent = theme,
         .isDropTargeted = isDropTargeted_[3]});
}

void ReferenceHubStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTiles();
}

void ReferenceHubStrip::layoutTiles() {
    const double spacing = 6 * scale_;
    // Four tiles share what three gaps leave: at scale 1 a width of 258 gives (258 - 18) / 4 = 60,
    // with tiles at 0, 66, 132 and 198. The lower bound keeps a strip narrower than its gaps from
    // producing negative widths.
    const double tileWidth = std::max(0.0, (width() - 3 * spacing) / 4);
    for (std::size_t index = 0; index < tiles_.size(); ++index) {
        const double x = index * (tileWidth + spacing);
        tiles_[index]->setGeometry(QRectF(x, 0, tileWidth, height()).toRect());
    }
}

}  // namespace lumora::ui
