/*
 * Joins the titles, size badge, refresh button, tiles, popovers and the two other section panels
 * into one region and keeps them in step with the view model. Changes come back through refresh(),
 * which pushes the state into the children and ends in layoutContent(), where they are all placed
 * by hand. Clicks on the titles go through choose() and clicks on the tiles through toggle(). The
 * selected section decides what is visible, and the open flags decide which folder trees are kept
 * up to date.
 */
#include "ui/session/SessionRegionView.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/ThemePalette.h"
#include "ui/folders/FolderTile.h"
#include "ui/folders/FolderTreePopover.h"
#include "ui/folders/SelectFilterPopover.h"
#include "ui/folders/SessionFolderTreeInputs.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/WindowDragHandle.h"
#include "ui/references/ReferenceHubStrip.h"
#include "ui/session/SessionPanelTitleSelector.h"
#include "ui/session/SessionRefreshButton.h"
#include "ui/session/SessionTotalSizeBadge.h"
#include "ui/side/FolderCompareSection.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr double sidePadding = 8;

// The enum's order is also the order of tiles_, popovers_ and isShowingPopover_, and the left to
// right order on screen, so a new or moved value has to be matched in each.
std::size_t indexOf(SessionRegionView::Tile tile) {
    return static_cast<std::size_t>(tile);
}

}  // namespace

SessionRegionView::SessionRegionView(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      titleSelector_(new SessionPanelTitleSelector(
          [this](MacSessionSection section) { choose(section); }, this)),
      badge_(new SessionTotalSizeBadge(this)),
      refreshButton_(new SessionRefreshButton(this)),
      compareSection_(
          new FolderCompareSection(viewModel, FolderCompareSectionLayout::banner(), this)),
      referenceHub_(new ReferenceHubStrip(viewModel, this)) {
    setObjectName(QStringLiteral("SessionRegionView"));
    markAsWindowDragHandle(*this);
    const std::array<const char*, 3> tileNames = {"SelectFilterTile", "CaptureTile", "OutputTile"};
    for (std::size_t index = 0; index < tileNames.size(); ++index) {
        auto* tile = new FolderTile(this);
        tile->setObjectName(QString::fromLatin1(tileNames[index]));
        tiles_[index] = tile;
        popovers_[index] = new Popover(tile, PopoverEdge::bottom);
        // The popover reports its opening and closing here, so a popover closed without a click on
        // its tile does not leave the flag set and make the next click close it again.
        popovers_[index]->setOpenFlagWriter(
            [this, index](bool open) { isShowingPopover_[index] = open; });
        const auto kind = static_cast<Tile>(index);
        connect(tile, &QAbstractButton::clicked, this, [this, kind] { toggle(kind); });
    }
    selectFilterPopover_ = new SelectFilterPopover(
        viewModel_, toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor)),
        [this](SelectFilter filter) { viewModel_.folders().applySelectFilter(std::move(filter)); },
        [this] { popovers_[indexOf(Tile::selects)]->hide(); });
    popovers_[indexOf(Tile::selects)]->setContent(selectFilterPopover_);
    for (const auto tile : {Tile::capture, Tile::output}) {
        // Selects has no folder tree, so this array is one shorter and shifted by one: capture (1)
        // is at 0 and output (2) at 1.
        treePopovers_[indexOf(tile) - 1] = new FolderTreePopover;
        popovers_[indexOf(tile)]->setContent(treePopovers_[indexOf(tile) - 1]);
    }
    connect(refreshButton_, &QAbstractButton::clicked, this,
            [this] { viewModel_.folders().refreshSessionFolders(true); });

    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // Has to come after all the children are made, since it reaches into the tiles, the popovers
    // and both panels without checking for null.
    refresh();
}

bool SessionRegionView::isShowingPopover(Tile tile) const {
    return isShowingPopover_[indexOf(tile)];
}

FolderTile& SessionRegionView::tile(Tile tile) const {
    return *tiles_[indexOf(tile)];
}

// Only for capture and output. For selects the index 0 - 1 wraps round to a huge value and at()
// throws std::out_of_range.
FolderTreePopover& SessionRegionView::folderTreePopover(Tile tile) const {
    return *treePopovers_.at(indexOf(tile) - 1);
}

Popover& SessionRegionView::tilePopover(Tile tile) const {
    return *popovers_[indexOf(tile)];
}

QWidget& SessionRegionView::sectionPlace(MacSessionSection section) const {
    if (section == MacSessionSection::compare) {
        return *compareSection_;
    }
    return *referenceHub_;
}

// In unscaled units: the width is divided by the strip's scale here, and layoutContent multiplies
// the result by it again.
double SessionRegionView::tileWidth() const {
    return sessionTileWidth(width() / stripScale_, cardSpacing_);
}

void SessionRegionView::setScales(double stripScale, double typographyScale) {
    if (stripScale == stripScale_ && typographyScale == typographyScale_) {
        return;
    }
    stripScale_ = stripScale;
    typographyScale_ = typographyScale;
    // The children take the new scales before layoutContent runs, because it reads their size
    // hints.
    titleSelector_->setScales(stripScale, typographyScale);
    badge_->setScales(stripScale, typographyScale);
    refreshButton_->setScales(stripScale);
    compareSection_->setScale(stripScale);
    referenceHub_->setScale(stripScale);
    refreshTiles();
    layoutContent();
}

void SessionRegionView::setCardSpacing(double cardSpacing) {
    cardSpacing_ = cardSpacing;
    layoutContent();
}

void SessionRegionView::setUsesCompactFormatTypography(bool compact) {
    usesCompactFormatTypography_ = compact;
    refreshTiles();
}

void SessionRegionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const auto stored = viewModel_.settings().state().orvoSettings.selectedSessionPanel;
    std::optional<SessionSectionLeft> left;
    // Empty on the first show, so there is no earlier section to return to. Later the section left
    // and the panel stored at that time are passed together, which lets the choice take account of
    // a stored panel that changed in the meantime.
    if (knownStoredPanel_) {
        left = SessionSectionLeft{.section = selectedSection_, .storedPanel = *knownStoredPanel_};
    }
    selectedSection_ = sessionSectionOnAppear(stored, left);
    knownStoredPanel_ = stored;
    refresh();
}

void SessionRegionView::choose(MacSessionSection section) {
    selectedSection_ = section;
    if (section == MacSessionSection::folders) {
        viewModel_.preferences().selectSessionPanel(SessionPanel::folders);
    } else if (section == MacSessionSection::references) {
        viewModel_.preferences().selectSessionPanel(SessionPanel::references);
    }
    // Read back after the write, so that this region's own choice counts as already seen the next
    // time it is shown. Compare writes nothing and leaves the stored panel as it was.
    knownStoredPanel_ = viewModel_.settings().state().orvoSettings.selectedSessionPanel;
    refresh();
}

void SessionRegionView::toggle(Tile tile) {
    const auto index = indexOf(tile);
    isShowingPopover_[index] = !isShowingPopover_[index];
    // refresh() skips closed trees, so the inputs may be old by now; they are renewed before the
    // popover is presented, and the tree opens with its expansion reset.
    if (isShowingPopover_[index] && tile != Tile::selects) {
        refreshTreePopover(tile);
        folderTreePopover(tile).resetExpansion();
    }
    popovers_[index]->setPresented(isShowingPopover_[index]);
    if (tile != Tile::selects) {
        // Also when the click closes the popover.
        viewModel_.folders().refreshSessionFolders(true);
    }
}

void SessionRegionView::refresh() {
    const auto& settings = viewModel_.settings().state().orvoSettings;
    const auto& folders = viewModel_.folders().state();
    const QColor accent = toQColor(accentColor(settings.themeColor));
    const bool showsFolders = selectedSection_ == MacSessionSection::folders;
    titleSelector_->setSelectedSection(selectedSection_);
    badge_->setContent(qt(sessionSizeBadgeText(folders.sessionSummary)), accent,
                       showsFolders ? 1 : 0);
    refreshButton_->setState(folders.isRefreshingSessionFolders, accent, showsFolders ? 1 : 0);
    // At opacity 0 the button still has its place and would take clicks and focus, so outside the
    // Folder section it is disabled as well.
    refreshButton_->setEnabled(showsFolders && !folders.isRefreshingSessionFolders);
    for (auto* place : tiles_) {
        place->setVisible(showsFolders);
    }
    refreshTiles();
    selectFilterPopover_->setAccent(accent);
    for (const auto tile : {Tile::capture, Tile::output}) {
        if (isShowingPopover_[indexOf(tile)]) {
            refreshTreePopover(tile);
            // New folders can change the size of the tree, so an open popover is fitted to it
            // again.
            popovers_[indexOf(tile)]->refit();
        }
    }
    compareSection_->setVisible(selectedSection_ == MacSessionSection::compare);
    referenceHub_->setVisible(selectedSection_ == MacSessionSection::references);
    // Last, because a new size text changes the badge's size hints and with them the split of the
    // title row.
    layoutContent();
}

void SessionRegionView::refreshTiles() {
    const auto& folders = viewModel_.folders();
    const auto& state = folders.state();
    const auto& summary = state.sessionSummary;
    const QColor accent =
        toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
    // Counts the file formats that have at least one file; entries left at zero take no row.
    const auto formatRows = [](const FolderCount& count) {
        return std::count_if(count.extensionCounts.begin(), count.extensionCounts.end(),
                             [](const auto& entry) { return entry.second > 0; });
    };
    // The larger of the two goes to all three tiles so that they size their rows alike: with 3
    // formats in Capture and 1 in Output, each tile is given 3.
    const long long sizingRows = std::max(formatRows(summary.capture), formatRows(summary.output));
    const auto& filter = state.folderConfig.selectFilter;
    const double width = tileWidth();
    tiles_[indexOf(Tile::selects)]->setContent({
        .title = "",
        .count = summary.selects,
        .metadataCount = folders.selectFilterMetadataCount(),
        .metadataFilter = filter,
        .helpText = summary.selects.formatBreakdownLines(),
        .isFiltered = !filter.ratings.empty() || !filter.colorTags.empty(),
        .accent = accent,
        .width = width,
        .formatSizingRowCount = sizingRows,
        .usesCompactFormatTypography = false,
        .typographyScale = typographyScale_,
        .scale = stripScale_,
    });
    for (const auto tile : {Tile::capture, Tile::output}) {
        const auto& count = tile == Tile::capture ? summary.capture : summary.output;
        tiles_[indexOf(tile)]->setContent({
            .title = tile == Tile::capture ? "Capture" : "Output",
            .count = count,
            .folderCount = count.folderCount,
            .helpText = count.formatBreakdownLines(),
            .accent = accent,
            .width = width,
            .formatSizingRowCount = sizingRows,
            .usesCompactFormatTypography = usesCompactFormatTypography_,
            .typographyScale = typographyScale_,
            .scale = stripScale_,
        });
    }
}

void SessionRegionView::refreshTreePopover(Tile tile) {
    const auto index = indexOf(tile);
    // The last argument lets the tree close its own popover; hiding it also clears the open flag
    // through the writer set in the constructor.
    folderTreePopover(tile).setInputs(sessionFolderTreeInputs(
        viewModel_, tile == Tile::capture, [this, index] { popovers_[index]->hide(); }));
}

void SessionRegionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

void SessionRegionView::layoutContent() {
    const double s = stripScale_;
    const double left = sidePadding * s;
    const double contentWidth = std::max(0.0, width() - 2 * left);
    const double rowHeight = sessionTitleRowHeight * s;
    // In a very low region the title row starts no further down than the middle.
    const double top = std::min(sessionTitleRowTop * s, height() / 2.0);
    const QSize refreshSize = refreshButton_->sizeHint();
    const QSize titles = titleSelector_->sizeHint();
    titleSelector_->setGeometry(
        QRectF(left, top + (rowHeight - titles.height()) / 2, titles.width(), titles.height())
            .toRect());
    // The titles keep their width. Between them and the row's end, the badge's caption gives
    // way first, then the refresh button's label, so that the size itself stays whole; only
    // then does the size shrink and, at last, get cut.
    const double gap = 6 * s;
    const double titlesEnd = left + titles.width() + gap;
    double right = left + contentWidth;
    const double shared = std::max(0.0, right - titlesEnd - gap);
    // The button gets what the badge's minimum leaves, within its own limits. With 152 shared and
    // a button between 58 and 75 wide, a badge minimum of 70 leaves 82, so the button takes 75; a
    // minimum of 90 leaves 62, which it takes; a minimum of 110 leaves 42, so it stops at 58.
    // std::clamp needs the lower limit to be no greater than the upper, which holds because the
    // minimum hint counts the same label at 0.62 of its width.
    const double refreshWidth =
        std::clamp(shared - badge_->minimumSizeHint().width(),
                   double(refreshButton_->minimumSizeHint().width()), double(refreshSize.width()));
    refreshButton_->setGeometry(
        QRectF(right - refreshWidth, top, refreshWidth, rowHeight).toRect());
    right -= refreshWidth + gap;
    // In the last case above 152 - 58 = 94 remains for a badge that wants at least 110, so its
    // value has to shrink. A negative rest becomes a width of 0.
    const double badgeWidth =
        std::clamp(right - titlesEnd, 0.0, double(badge_->sizeHint().width()));
    badge_->setGeometry(QRectF(right - badgeWidth, top, badgeWidth, rowHeight).toRect());

    // Every section's panel takes the height the title row leaves, down to the region's bottom
    // edge: the tiles, the compare banner and the hub fit their content into it.
    const double contentTop = std::round(top + rowHeight + sessionRowSpacing * s);
    const double panelHeight = std::max(0.0, height() - contentTop);
    // The tiles hug the trailing edge.
    const double tile = tileWidth() * s;
    const double spacing = cardSpacing_ * s;
    // Worked back from the right: with left 8, content 284, tiles of 60 and spacing 3, the row is
    // 186 wide, starts at 106 and ends at 292, the content's right edge.
    double x = left + contentWidth - (3 * tile + 2 * spacing);
    for (auto* place : tiles_) {
        place->setGeometry(QRectF(x, contentTop, tile, panelHeight).toRect());
        x += tile + spacing;
    }
    compareSection_->setGeometry(QRectF(left, contentTop, contentWidth, panelHeight).toRect());
    referenceHub_->setGeometry(QRectF(left, contentTop, contentWidth, panelHeight).toRect());
}

}  // namespace lumora::ui
