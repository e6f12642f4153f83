/*
 * Shows the reference files as a grid of tiles above a button that adds the Capture One selection
 * and one that clears the list. The view model owns the files; this column keeps only the
 * selection, the hover, the drop highlight and a map from file id to tile. Clicks, drops and
 * deletions go to the view model, whose changes lead back to refresh. That compares ids, updates
 * the tiles, lays them out and finally informs the focus helper. Selecting and hovering take the
 * shorter way through refreshItems.
 */
#include "ui/side/SideReferenceLibraryColumn.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/ReferenceHubLook.h"
#include "ui/ThemePalette.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/FileDrops.h"
#include "ui/kit/LibraryDeleteKeyHandler.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/QtColors.h"
#include "ui/references/AddedFileFocus.h"
#include "ui/references/ReferenceFileAccessibility.h"
#include "ui/side/SideLibraryParts.h"
#include "ui/side/SideReferenceLibraryItem.h"
#include "ui/side/SideSessionRules.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr auto sideReferenceKind = ReferenceLibraryKind::referenceFiles;

int sideReferenceRounded(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

SideReferenceLibraryColumn::SideReferenceLibraryColumn(DockViewModel& viewModel, double width,
                                                       QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      width_(width),
      emptyState_(new SideLibraryEmptyState("plus.rectangle.on.folder",
                                            QStringLiteral("Drop images"), this)),
      captureOneButton_(
          new SideLibraryStackedTextButton({QStringLiteral("Add"), QStringLiteral("from"),
                                            QStringLiteral("Capture"), QStringLiteral("One")},
                                           this)),
      renderingLabel_(
          new SideLibraryActionLabel(QStringLiteral("Rendering"), "camera.viewfinder", this)),
      clearButton_(new SideLibraryActionLabel(QStringLiteral("Clear"), "trash", this)),
      deleteKeyHandler_(new LibraryDeleteKeyHandler(*this, [this] { deleteSelectedItem(); })),
      addedFileFocus_(new AddedFileFocus(
          *captureOneButton_, [this] { return shownIDs_; },
          [this](const Uuid& id) -> QWidget* { return item(id); })) {
    setObjectName(QStringLiteral("SideReferenceLibraryColumn"));
    // This label is shown only during rendering, so it keeps the loading look, and its title and
    // symbol are not painted.
    renderingLabel_->setLoading(true);
    renderingLabel_->setEnabled(false);
    connect(captureOneButton_, &QAbstractButton::clicked, this, [this] {
        // shownIDs_ still lists the files from before the request when begin is called.
        addedFileFocus_->begin();
        viewModel_.references().addCaptureOneSelectionToReferences();
    });
    // Clear asks nothing first.
    connect(clearButton_, &QAbstractButton::clicked, this,
            [this] { viewModel_.references().clearLibraryFiles(sideReferenceKind); });
    new LocalFileDropTarget(
        *this,
        [this](bool targeted) {
            isDropTargeted_ = targeted;
            update();
        },
        [this](const std::vector<std::string>& items) {
            return viewModel_.references().dropFiles(sideReferenceKind, items);
        });
    // Starting from the current list means the first refresh sees no change of ids and goes on to
    // build the tiles.
    for (const auto& asset : assets()) {
        shownIDs_.push_back(asset.id);
    }
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

const std::vector<ReferenceFileAsset>& SideReferenceLibraryColumn::assets() const {
    // This is a reference into the view model's state, not a copy, so a removal can invalidate
    // elements taken from it.
    return viewModel_.references().state().referenceFiles;
}

void SideReferenceLibraryColumn::setColumnWidth(double width) {
    // Only positions and sizes depend on the width, so the tiles are kept as they are.
    width_ = width;
    layoutContent();
}

SideReferenceLibraryItem* SideReferenceLibraryColumn::item(const Uuid& id) const {
    const auto found = items_.find(id);
    return found != items_.end() ? found->second : nullptr;
}

std::vector<SideReferenceLibraryItem*> SideReferenceLibraryColumn::items() const {
    std::vector<SideReferenceLibraryItem*> ordered;
    // Follows the order of the files; the map is ordered by id and would give the grid a different
    // order.
    for (const auto& asset : assets()) {
        if (auto* tile = item(asset.id)) {
            ordered.push_back(tile);
        }
    }
    return ordered;
}

void SideReferenceLibraryColumn::refresh() {
    std::vector<Uuid> ids;
    for (const auto& asset : assets()) {
        ids.push_back(asset.id);
    }
    // A selection whose file left the list goes; the hover stays with the pointer.
    if (ids != shownIDs_) {
        shownIDs_ = std::move(ids);
        selectedAssetID_ = sideReferenceSelectionAfterChange(selectedAssetID_, assets());
    }
    const auto& settings = viewModel_.settings().state().orvoSettings;
    const bool rendering = viewModel_.references().state().isRenderingReferenceFilesFromCaptureOne;
    emptyState_->setSubtitle(
        qt(sideReferenceScopeLabel(settings.referenceFileScope, viewModel_.workspaceNumber())));
    captureOneButton_->setLook(false, toQColor(accentColor(settings.themeColor)));
    // The button and the rendering label share one place, and just one of them is shown at a time.
    // layoutContent reads which, so this has to be set before it runs.
    captureOneButton_->setVisible(!rendering);
    renderingLabel_->setVisible(rendering);
    // Tiles must exist before layoutContent can place them, and the focus helper comes last
    // because it looks tiles up by id.
    refreshItems();
    layoutContent();
    update();
    addedFileFocus_->update(rendering);
}

// Reuses tiles by id. A tile whose file is still listed moves from items_ to the new map, so
// whatever remains in items_ after the loop belongs to files that are gone.
void SideReferenceLibraryColumn::refreshItems() {
    const auto& list = assets();
    std::map<Uuid, SideReferenceLibraryItem*> kept;
    for (const auto& asset : list) {
        auto found = items_.find(asset.id);
        SideReferenceLibraryItem* tile = nullptr;
        if (found != items_.end()) {
            tile = found->second;
            items_.erase(found);
        } else {
            tile = new SideReferenceLibraryItem(viewModel_.referenceThumbnails(), this);
            // A child created after its parent became visible stays hidden until it is shown
            // explicitly.
            tile->show();
        }
        // The callbacks hold copies of the id or the asset, because the list they come from may
        // change before a click.
        tile->setContent({
            .title = qt(referenceFileDisplayName(asset.originalFilename)),
            .url = viewModel_.references().store(sideReferenceKind).fileURL(asset),
            .isHovered = hoveredAssetID_ == asset.id,
            .isSelected = selectedAssetID_ == asset.id,
            .select = [this, id = asset.id] { selectAsset(id); },
            .open = [this, asset] { viewModel_.references().openReferenceFile(asset); },
            .remove = [this, asset] { removeAsset(asset); },
            .hover = [this, id = asset.id](bool inside) { hoverAsset(id, inside); },
        });
        describeReferenceFileItem(*tile, asset, sideReferenceKind, selectedAssetID_ == asset.id,
                                  tile->pictureFrame().toAlignedRect());
        kept.emplace(asset.id, tile);
    }
    for (auto& [id, tile] : items_) {
        // Removal can start in a tile's own remove callback, so deleting the tile at once would
        // destroy it while its code is still running. Hiding it takes it off the screen until the
        // deferred deletion happens.
        tile->deleteLater();
        tile->hide();
    }
    items_ = std::move(kept);
    // The delete key is handled only while something is selected.
    deleteKeyHandler_->setEnabled(selectedAssetID_.has_value());
    emptyState_->setVisible(list.empty());
    clearButton_->setVisible(!list.empty());
}

void SideReferenceLibraryColumn::layoutContent() {
    // A width smaller than both paddings gives 0 rather than a negative width.
    const double inner = std::max(0.0, width_ - 2 * padding);
    double y = padding;
    const auto list = items();
    if (list.empty()) {
        const int height = emptyState_->sizeHint().height();
        emptyState_->setGeometry(QRectF(padding, y, inner, height).toRect());
        y += height;
    } else {
        const auto columns = sideReferenceGridColumns(inner);
        const double rowHeight = SideReferenceLibraryItem::tileHeight;
        for (std::size_t index = 0; index < list.size(); ++index) {
            // Tiles fill row by row: with two columns, index 3 lands in column 1 of row 1. The
            // count is a divisor and must be at least 1.
            const auto column = static_cast<int>(index % static_cast<std::size_t>(columns.count));
            const auto row = static_cast<int>(index / static_cast<std::size_t>(columns.count));
            // A cell can be wider than its tile, which is then centred in it.
            const double cellLeft = padding + column * (columns.width + spacing);
            const double tileLeft =
                cellLeft + (columns.width - SideReferenceLibraryItem::tileWidth) / 2;
            // The widget reaches 3 above the tile for the badge's overhang.
            list[index]->move(sideReferenceRounded(tileLeft),
                              sideReferenceRounded(y + row * (rowHeight + spacing) -
                                                   SideReferenceLibraryItem::badgeOverhang));
        }
        // Rounds up to whole rows: five tiles in two columns give (5 + 1) / 2 = 3 rows with two
        // gaps between them.
        const auto rows = (list.size() + static_cast<std::size_t>(columns.count) - 1) /
                          static_cast<std::size_t>(columns.count);
        y += double(rows) * rowHeight + double(rows - 1) * spacing;
    }
    y += spacing;
    const int captureHeight = captureOneButton_->sizeHint().height();
    // Both widgets get the same top; y then advances by the height of the one in use. isHidden is
    // asked because isVisible would also be false while the column itself is not on screen.
    captureOneButton_->setGeometry(QRectF(padding, y, inner, captureHeight).toRect());
    renderingLabel_->setGeometry(QRectF(padding, y, inner, 22).toRect());
    // While Capture One's selection renders only the spinner's capsule shows.
    y += captureOneButton_->isHidden() ? 22 : captureHeight;
    if (!list.empty()) {
        y += spacing;
        clearButton_->setGeometry(QRectF(padding, y, inner, 22).toRect());
        y += 22;
    }
    y += padding;
    // The height follows from the content, so the size is fixed anew after each layout.
    setFixedSize(sideReferenceRounded(width_), sideReferenceRounded(y));
    for (auto* tile : list) {
        // A tile's widget reaches above its cell, so raising keeps its badge over whatever it
        // overlaps.
        tile->raise();
    }
}

void SideReferenceLibraryColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent =
        toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const auto shape = roundedShape(frame, 8);
    painter.fillPath(shape,
                     isDropTargeted_ ? withAlpha(accent, 0.13) : toQColor(dockControlFill, 0.82));
    QPen border(isDropTargeted_ ? withAlpha(accent, 0.46) : toQColor(dockHairline, 0.5), 1);
    // An empty list gets a dashed outline, 5 on and 4 off; dash lengths count in pen widths, here
    // 1.
    if (assets().empty()) {
        border.setDashPattern({5, 4});
    }
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void SideReferenceLibraryColumn::selectAsset(const Uuid& id) {
    selectedAssetID_ = id;
    // A selection changes neither the list nor the layout, so updating the tiles is enough.
    refreshItems();
}

void SideReferenceLibraryColumn::hoverAsset(const Uuid& id, bool inside) {
    if (inside) {
        hoveredAssetID_ = id;
    } else {
        hoveredAssetID_.reset();
    }
    // The highlight lives in the tiles' content, so it is passed on without a new layout.
    refreshItems();
}

void SideReferenceLibraryColumn::removeAsset(const ReferenceFileAsset& asset) {
    // Read before the removal, since a refresh in between could already have changed the
    // selection. Removing an unselected file leaves the selection alone.
    const bool wasSelected = selectedAssetID_ == asset.id;
    viewModel_.references().removeLibraryFile(sideReferenceKind, asset.id);
    if (wasSelected) {
        selectedAssetID_.reset();
    }
    refresh();
}

void SideReferenceLibraryColumn::deleteSelectedItem() {
    if (selectedAssetID_) {
        const auto& list = assets();
        const auto found = std::find_if(list.begin(), list.end(), [this](const auto& asset) {
            return asset.id == *selectedAssetID_;
        });
        if (found != list.end()) {
            // Copied because the removal changes the list that found points into.
            const auto asset = *found;
            // Cleared first, so a refresh set off by the removal already finds nothing selected.
            selectedAssetID_.reset();
            viewModel_.references().removeLibraryFile(sideReferenceKind, asset.id);
        }
    }
    // Also drops a selection whose file is no longer in the list.
    selectedAssetID_.reset();
    refresh();
}

}  // namespace lumora::ui
