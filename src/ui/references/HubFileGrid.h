#pragma once

#include <QPointF>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "model/Uuid.h"
#include "references/ReferenceThumbnailServices.h"
#include "ui/references/ReferenceFileCarouselItem.h"
#include "workspace/references/ReferenceLibraryController.h"

class QVariantAnimation;

namespace lumora::ui {

class HubFileTile;
class ReferenceFileThumbnail;

// A hub popover's file tiles in adaptive columns (at least 48 wide, 8 apart; rows 8 apart, 3 of
// padding above and below). It is painted, so a hovered tile (scaled up and lifted) may reach
// over its cell. Only tiles in view ask for their thumbnails; a tile keeps its thumbnail and
// its animations while its entry stays, so a redraw on a change keeps them. For the keyboard
// and a screen reader the grid is a list named `listName` of its tiles, each a stand-in over
// its card (HubFileTile) named by its file and what it is: Tab enters the list on the tile last
// visited and leaves it, the arrow keys move between tiles.
class HubFileGrid final : public QWidget {
    Q_OBJECT

public:
    static constexpr int springDuration = 180;

    // The tiles' thumbnails come from `thumbnails`; they show files of `kind`.
    HubFileGrid(const ReferenceThumbnailServices& thumbnails, ReferenceLibraryKind kind,
                const QString& listName, QWidget* parent = nullptr);

    // Items keyed by their asset's id; hover and selection changes animate.
    void setItems(std::vector<ReferenceFileCarouselItem> items);
    const std::vector<ReferenceFileCarouselItem>& items() const { return items_; }
    // The pointer entered (true) or left (false) an item.
    void setHoverHandler(std::function<void(const ReferenceFileAsset&, bool)> hover);

    std::optional<QRectF> cellFrame(const Uuid& id) const;
    ReferenceFileThumbnail* thumbnail(const Uuid& id) const;
    // Where the keyboard and a screen reader meet an item.
    HubFileTile* tile(const Uuid& id) const;
    // The animations of an item's hover and selection looks.
    QVariantAnimation* hoverAnimation(const Uuid& id) const;
    QVariantAnimation* selectionAnimation(const Uuid& id) const;
    ReferenceFileCarouselMotion motion(const Uuid& id) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Tile {
        ReferenceFileThumbnail* thumbnail = nullptr;
        QVariantAnimation* hover = nullptr;
        QVariantAnimation* selection = nullptr;
        HubFileTile* standIn = nullptr;
    };

    QRectF cellAt(std::size_t index) const;
    std::optional<std::size_t> indexAt(const QPointF& point) const;
    bool isOnRemoveBadge(std::size_t index, const QPointF& point) const;
    QVariantAnimation* makeSpring(double value);
    static void springTo(QVariantAnimation& animation, double target);
    void hoverAt(std::optional<std::size_t> index);
    void startDrag(std::size_t index);
    HubFileTile* makeStandIn(const Uuid& id);
    // The item's select or open, when it is still listed.
    void runAction(const Uuid& id, std::function<void()> ReferenceFileCarouselItem::*action) const;
    // Lays the stand-ins over their cards, names them, and lets Tab reach only the current one.
    void placeStandIns();
    void moveFocus(int key);

    std::vector<ReferenceFileCarouselItem> items_;
    std::map<Uuid, Tile> tiles_;
    std::function<void(const ReferenceFileAsset&, bool)> hover_;
    std::optional<Uuid> pointerItem_;
    // The tile Tab comes back to.
    std::optional<Uuid> currentItem_;
    ReferenceLibraryKind kind_;
    std::optional<std::size_t> pressedIndex_;
    QPointF pressPoint_;
    bool isDragging_ = false;
    ReferenceThumbnailServices thumbnails_;
};

}  // namespace lumora::ui
