#include "ui/references/HubFileGrid.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <QUrl>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/ReferenceHubLook.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/references/HubFileTile.h"
#include "ui/references/ReferenceFileAccessibility.h"
#include "ui/references/ReferenceFileThumbnail.h"

namespace lumora::ui {

namespace {

constexpr double hubFileGridRowSpacing = 8;
constexpr double hubFileGridPadding = 3;
constexpr double hubFileGridRowHeight = ReferenceFileCarouselGeometry::cardHeight;

}  // namespace

HubFileGrid::HubFileGrid(const ReferenceThumbnailServices& thumbnails, ReferenceLibraryKind kind,
                         const QString& listName, QWidget* parent)
    : QWidget(parent), kind_(kind), thumbnails_(thumbnails) {
    setObjectName(QStringLiteral("HubFileGrid"));
    markAsList(*this, listName);
    // Without tracking, Qt sends move events only while a button is held, and hover needs them at
    // other times too.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The width sets the number of columns and so the number of rows, which is why layouts must
    // ask for the height by width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Start and end are the same value, so a new tile rests in its state instead of animating into it.
// springTo gives the animation a distance to run.
QVariantAnimation* HubFileGrid::makeSpring(double value) {
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(springDuration);
    // A spring of response 0.18 s and damping 0.72 settles with a small overshoot.
    QEasingCurve curve(QEasingCurve::OutBack);
    curve.setOvershoot(0.9);
    animation->setEasingCurve(curve);
    animation->setStartValue(value);
    animation->setEndValue(value);
    connect(animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    return animation;
}

// Compares with the end value, not the current one, so a repeated call for the same target leaves
// a running animation alone. A new target starts from where the value stands: a hover reversed at
// 0.6 runs from 0.6 to 0 without a jump.
void HubFileGrid::springTo(QVariantAnimation& animation, double target) {
    if (animation.endValue().toDouble() == target) {
        return;
    }
    const double from = animation.currentValue().toDouble();
    animation.stop();
    animation.setStartValue(from);
    animation.setEndValue(target);
    animation.start();
}

void HubFileGrid::setItems(std::vector<ReferenceFileCarouselItem> items) {
    // The popovers hand the list over on every change of the strip, ten times a second with the
    // Lock on: what a tile shows only moves when a file, its path, hover or selection does.
    const bool looksTheSame = std::ranges::equal(
        items, items_,
        [](const ReferenceFileCarouselItem& next, const ReferenceFileCarouselItem& shown) {
            return next.asset == shown.asset && next.url == shown.url &&
                   next.isHovered == shown.isHovered && next.isSelected == shown.isSelected;
        });
    if (looksTheSame) {
        // The actions may capture newer state.
        items_ = std::move(items);
        return;
    }
    // A focused tile whose file goes hands the keyboard to the one taking its place.
    std::optional<std::size_t> focusedGoing;
    for (std::size_t index = 0; index < items_.size(); ++index) {
        const auto& id = items_[index].asset.id;
        const auto* standIn = tiles_.at(id).standIn;
        // The window's focus widget is asked for, not the application's, so the tile is also found
        // while another window is active.
        if (window()->focusWidget() == standIn &&
            std::ranges::none_of(items, [&](const auto& item) { return item.asset.id == id; })) {
            focusedGoing = index;
        }
    }
    std::map<Uuid, Tile> kept;
    for (const auto& item : items) {
        const auto found = tiles_.find(item.asset.id);
        Tile tile;
        if (found != tiles_.end()) {
            tile = found->second;
            // Taking reused tiles out leaves just the removed files in tiles_, which are cleaned
            // up at the end.
            tiles_.erase(found);
            tile.thumbnail->setUrl(item.url);
            springTo(*tile.hover, item.isHovered ? 1 : 0);
            springTo(*tile.selection, item.isSelected ? 1 : 0);
        } else {
            tile.thumbnail = new ReferenceFileThumbnail(item.url, thumbnails_, this);
            connect(tile.thumbnail, &ReferenceFileThumbnail::imageChanged, this,
                    [this] { update(); });
            tile.hover = makeSpring(item.isHovered ? 1 : 0);
            tile.selection = makeSpring(item.isSelected ? 1 : 0);
            tile.standIn = makeStandIn(item.asset.id);
        }
        kept[item.asset.id] = tile;
    }
    const auto going = std::move(tiles_);
    tiles_ = std::move(kept);
    // Must be worked out before items_ is replaced on the next line.
    const bool countChanged = items.size() != items_.size();
    items_ = std::move(items);
    // A removed file gets no hover-off call; the next pointer event starts from no item.
    if (pointerItem_ && !tiles_.contains(*pointerItem_)) {
        pointerItem_.reset();
    }
    if (currentItem_ && !tiles_.contains(*currentItem_)) {
        currentItem_.reset();
    }
    if (focusedGoing && !items_.empty()) {
        // The index is that of the old list. With A, B, C and the focus on C, removing C gives
        // min(2, 1) = 1, so B takes over; removing B leaves index 1 to C.
        currentItem_ = items_[std::min(*focusedGoing, items_.size() - 1)].asset.id;
    }
    placeStandIns();
    if (focusedGoing && currentItem_) {
        tiles_.at(*currentItem_).standIn->setFocus(Qt::OtherFocusReason);
    }
    for (const auto& [id, tile] : going) {
        delete tile.thumbnail;
        delete tile.hover;
        delete tile.selection;
        // The key that removed the file may still be on its way to the stand-in.
        tile.standIn->hide();
        tile.standIn->deleteLater();
    }
    // Hover and selection do not affect the height, so layout runs again only when the number of
    // files changes.
    if (countChanged) {
        updateGeometry();
    }
    update();
}

void HubFileGrid::setHoverHandler(std::function<void(const ReferenceFileAsset&, bool)> hover) {
    hover_ = std::move(hover);
}

// Rows are rounded up: 7 files in 3 columns give (7 + 2) / 3 = 3 rows, with 2 gaps between them.
// The column count is a divisor and must be at least 1.
int HubFileGrid::heightForWidth(int width) const {
    if (items_.empty()) {
        return 0;
    }
    const int columns = hubFileGridColumns(width).count;
    const auto rows = static_cast<double>((items_.size() + columns - 1) / columns);
    return static_cast<int>(std::ceil(2 * hubFileGridPadding + rows * hubFileGridRowHeight +
                                      (rows - 1) * hubFileGridRowSpacing));
}

QSize HubFileGrid::sizeHint() const {
    return {width(), heightForWidth(width())};
}

// Fills row by row: with 3 columns, index 4 is row 1, column 1, so its x is one column width plus
// the gap of 8.
QRectF HubFileGrid::cellAt(std::size_t index) const {
    const auto columns = hubFileGridColumns(width());
    const auto row = index / static_cast<std::size_t>(columns.count);
    const auto column = index % static_cast<std::size_t>(columns.count);
    return {column * (columns.width + 8),
            hubFileGridPadding + row * (hubFileGridRowHeight + hubFileGridRowSpacing),
            columns.width, hubFileGridRowHeight};
}

std::optional<QRectF> HubFileGrid::cellFrame(const Uuid& id) const {
    for (std::size_t index = 0; index < items_.size(); ++index) {
        if (items_[index].asset.id == id) {
            return cellAt(index);
        }
    }
    return std::nullopt;
}

HubFileTile* HubFileGrid::tile(const Uuid& id) const {
    const auto found = tiles_.find(id);
    return found == tiles_.end() ? nullptr : found->second.standIn;
}

void HubFileGrid::runAction(const Uuid& id,
                            std::function<void()> ReferenceFileCarouselItem::*action) const {
    for (const auto& item : items_) {
        if (item.asset.id == id && item.*action) {
            // A copy: the action may replace the items.
            const auto run = item.*action;
            run();
            return;
        }
    }
}

// The signals are bound to the id and not to an index, since indexes shift as files come and go.
HubFileTile* HubFileGrid::makeStandIn(const Uuid& id) {
    auto* standIn = new HubFileTile(this);
    connect(standIn, &QAbstractButton::clicked, this,
            [this, id] { runAction(id, &ReferenceFileCarouselItem::select); });
    connect(standIn, &HubFileTile::openRequested, this,
            [this, id] { runAction(id, &ReferenceFileCarouselItem::open); });
    connect(standIn, &HubFileTile::arrowPressed, this, [this](int key) { moveFocus(key); });
    connect(standIn, &HubFileTile::focused, this, [this, id, standIn] {
        if (currentItem_ != id) {
            currentItem_ = id;
            placeStandIns();
        }
        // Scrolls the nearest enclosing scroll area only, keeping 8 clear above and below the
        // tile, so that moving by keyboard does not lead out of view.
        for (QWidget* above = parentWidget(); above != nullptr; above = above->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(above)) {
                area->ensureWidgetVisible(standIn, 0, 8);
                break;
            }
        }
    });
    // A child created after its parent is already visible stays hidden until it is shown.
    standIn->show();
    return standIn;
}

void HubFileGrid::placeStandIns() {
    if (!currentItem_ && !items_.empty()) {
        currentItem_ = items_.front().asset.id;
    }
    for (std::size_t index = 0; index < items_.size(); ++index) {
        const auto& item = items_[index];
        auto* standIn = tiles_.at(item.asset.id).standIn;
        const QRectF card = ReferenceFileCarouselGeometry::card(cellAt(index));
        standIn->setGeometry(card.toAlignedRect());
        const QRectF thumbnail = ReferenceFileCarouselGeometry::thumbnail(card);
        describeReferenceFileItem(*standIn, item.asset, kind_, item.isSelected,
                                  thumbnail.translated(-card.topLeft()).toAlignedRect());
        // One Tab stop for the whole list.
        standIn->setFocusPolicy(currentItem_ == item.asset.id ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// Left and Right follow list order and so cross row ends, while Up and Down jump by one column
// count. A target outside the list is dropped: with 3 columns and 7 files, Down from index 5 would
// be 8, so the focus stays.
void HubFileGrid::moveFocus(int key) {
    const auto at = std::ranges::find_if(
        items_, [this](const auto& item) { return currentItem_ == item.asset.id; });
    if (at == items_.end()) {
        return;
    }
    // Signed, so that a step back from the first row turns negative and fails the range check
    // instead of wrapping to a huge index.
    const auto index = static_cast<long>(at - items_.begin());
    const long columns = hubFileGridColumns(width()).count;
    long next = index;
    switch (key) {
        case Qt::Key_Left:
            next = index - 1;
            break;
        case Qt::Key_Right:
            next = index + 1;
            break;
        case Qt::Key_Up:
            next = index - columns;
            break;
        case Qt::Key_Down:
            next = index + columns;
            break;
        default:
            break;
    }
    if (next < 0 || next >= static_cast<long>(items_.size()) || next == index) {
        return;
    }
    currentItem_ = items_[static_cast<std::size_t>(next)].asset.id;
    // The target gets its Tab policy before it takes the focus, and its focused handler then finds
    // currentItem_ already set.
    placeStandIns();
    tiles_.at(*currentItem_).standIn->setFocus(Qt::TabFocusReason);
}

void HubFileGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeStandIns();
}

ReferenceFileThumbnail* HubFileGrid::thumbnail(const Uuid& id) const {
    const auto found = tiles_.find(id);
    return found == tiles_.end() ? nullptr : found->second.thumbnail;
}

QVariantAnimation* HubFileGrid::hoverAnimation(const Uuid& id) const {
    const auto found = tiles_.find(id);
    return found == tiles_.end() ? nullptr : found->second.hover;
}

QVariantAnimation* HubFileGrid::selectionAnimation(const Uuid& id) const {
    const auto found = tiles_.find(id);
    return found == tiles_.end() ? nullptr : found->second.selection;
}

ReferenceFileCarouselMotion HubFileGrid::motion(const Uuid& id) const {
    const auto found = tiles_.find(id);
    if (found == tiles_.end()) {
        return {};
    }
    return {found->second.hover->currentValue().toDouble(),
            found->second.selection->currentValue().toDouble()};
}

// A point in the gaps between cells, or in the padding above and below them, gives none.
std::optional<std::size_t> HubFileGrid::indexAt(const QPointF& point) const {
    // The whole cell takes clicks, its transparent parts included.
    for (std::size_t index = 0; index < items_.size(); ++index) {
        if (cellAt(index).contains(point)) {
            return index;
        }
    }
    return std::nullopt;
}

// The index must be valid. The test uses the animated hover value, not its target, so it follows
// the badge during the animation.
bool HubFileGrid::isOnRemoveBadge(std::size_t index, const QPointF& point) const {
    if (!items_[index].showsRemoveBadge()) {
        return false;
    }
    const auto& tile = tiles_.at(items_[index].asset.id);
    const QRectF card = ReferenceFileCarouselGeometry::card(cellAt(index));
    const double hover = tile.hover->currentValue().toDouble();
    const double scale = referenceFileCarouselScale(hover);
    // The badge moves with the tile's scale and lift.
    const QPointF centre = card.center() + QPointF(0, -3 * hover);
    const QRectF badge = ReferenceFileCarouselGeometry::removeBadge(card);
    // Scales the badge's offset from the card's centre along with its size: a corner at (-40, -30)
    // from the centre lies at (-42, -31.5) for a scale of 1.05.
    const QRectF scaled(centre + (badge.topLeft() - card.center()) * scale, badge.size() * scale);
    return scaled.contains(point);
}

void HubFileGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect visible = visibleRegion().boundingRect();
    for (std::size_t index = 0; index < items_.size(); ++index) {
        const QRectF cell = cellAt(index);
        if (!visible.intersects(cell.toAlignedRect())) {
            continue;
        }
        const auto& item = items_[index];
        const auto& tile = tiles_.at(item.asset.id);
        // The grid requests thumbnails only here, after the visibility test, so files scrolled out
        // of view wait until they are painted. A later imageChanged brings another repaint.
        tile.thumbnail->request();
        paintReferenceFileCarouselItem(
            painter, cell, item, *tile.thumbnail,
            {tile.hover->currentValue().toDouble(), tile.selection->currentValue().toDouble()});
    }
}

// Turns pointer positions into paired hover calls, off for the previous file and then on for the
// new one. Moving within one cell reports nothing.
void HubFileGrid::hoverAt(std::optional<std::size_t> index) {
    const std::optional<Uuid> now =
        index ? std::optional<Uuid>(items_[*index].asset.id) : std::nullopt;
    if (now == pointerItem_) {
        return;
    }
    const auto previous = pointerItem_;
    // Stored before the handler is called, so a setItems that the handler sets off already sees
    // the new pointer item.
    pointerItem_ = now;
    if (!hover_) {
        return;
    }
    if (previous) {
        for (const auto& item : items_) {
            if (item.asset.id == *previous) {
                hover_(item.asset, false);
                break;
            }
        }
    }
    if (index) {
        hover_(items_[*index].asset, true);
    }
}

void HubFileGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    // The distance is the sum of both axes: 6 across and 4 down count as 10.
    if (pressedIndex_ && !isDragging_ && (event->buttons() & Qt::LeftButton) != 0 &&
        (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
        const std::size_t index = *pressedIndex_;
        // Cleared even when the file offers no drag, so a press that has moved this far no longer
        // counts as a click on release.
        pressedIndex_.reset();
        // The list may have become shorter since the press, so the stored index is checked again.
        if (index < items_.size() && items_[index].dragItemProvider) {
            startDrag(index);
            return;
        }
    }
    hoverAt(indexAt(point));
}

// Callers must have checked that the item has a dragItemProvider, because it is called
// unconditionally.
void HubFileGrid::startDrag(std::size_t index) {
    isDragging_ = true;
    const auto file = items_[index].dragItemProvider();
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec returns only when the drag has ended and handles events meanwhile; isDragging_ keeps
    // mouse moves from starting a second drag until then. The drag object owns the mime data.
    drag->exec(Qt::CopyAction);
    isDragging_ = false;
}

void HubFileGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressedIndex_ = indexAt(event->position());
    pressPoint_ = event->position();
}

void HubFileGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedIndex_) {
        return;
    }
    const std::size_t index = *pressedIndex_;
    pressedIndex_.reset();
    // A click needs press and release over the same cell, so sliding off a tile before letting go
    // cancels it. The size check covers a list that shrank in between.
    if (index >= items_.size() || indexAt(event->position()) != index) {
        return;
    }
    // Copies: the action may replace the items.
    const auto item = items_[index];
    // The badge lies within reach of the tile, so it is tested first; otherwise a click on it
    // would select the file.
    if (isOnRemoveBadge(index, event->position())) {
        if (item.remove) {
            item.remove();
        }
    } else if (item.select) {
        // Set before select runs, so the next placement moves the Tab stop to the clicked file.
        currentItem_ = item.asset.id;
        item.select();
    }
}

// The first click has already run select by the time this arrives. No press is recorded here, so
// the release that follows finds pressedIndex_ empty and does not select again.
void HubFileGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const auto index = indexAt(event->position());
    if (event->button() != Qt::LeftButton || !index || isOnRemoveBadge(*index, event->position())) {
        return;
    }
    const auto item = items_[*index];
    if (item.open) {
        item.open();
    }
}

void HubFileGrid::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // No move event follows once the pointer is outside, so the last file's hover is ended here.
    hoverAt(std::nullopt);
}

bool HubFileGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto index = indexAt(help->pos());
        // Between the tiles an older tip is hidden and the event ignored, so no tip appears for
        // this spot.
        if (!index) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const auto& asset = items_[*index].asset;
        // Over the remove badge the tip names the action with the display name; elsewhere on the
        // tile it gives the full original filename.
        const QString tip =
            isOnRemoveBadge(*index, help->pos())
                ? QStringLiteral("Remove ") + qt(referenceFileDisplayName(asset.originalFilename))
                : qt(asset.originalFilename);
        QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

}  // namespace lumora::ui
