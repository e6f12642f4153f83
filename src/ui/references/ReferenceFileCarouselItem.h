#pragma once

#include <QRectF>
#include <filesystem>
#include <functional>

#include "model/ReferenceFileAsset.h"

class QPainter;

namespace lumora::ui {

class ReferenceFileThumbnail;

// One stored file as a small tile of a hub grid. The host owns hover and selection and says
// what a click (select), a double click (open), the remove badge (remove) and a drag do; the
// grid (HubFileGrid) lays the tiles out, hit-tests and animates them, and paints each with
// `paintReferenceFileCarouselItem`.
struct ReferenceFileCarouselItem {
    ReferenceFileAsset asset;
    // The stored copy of the file.
    std::filesystem::path url;
    bool isHovered = false;
    bool isSelected = false;
    // Present: the tile can be dragged out of the popover, carrying the file this answers.
    std::function<std::filesystem::path()> dragItemProvider;
    std::function<void()> select;
    std::function<void()> open;
    std::function<void()> remove;

    bool showsRemoveBadge() const { return isHovered || isSelected; }
};

// Where the tile's parts lie in a grid cell, before the hover scale.
struct ReferenceFileCarouselGeometry {
    static constexpr double cardWidth = 46;
    static constexpr double cardHeight = 40;
    static constexpr double thumbnailSide = 29;
    static constexpr double nameWidth = 44;
    static constexpr double badgeSide = 15;

    // The 46 x 40 card centred in the cell.
    static QRectF card(const QRectF& cell);
    // The thumbnail in the card, above the name.
    static QRectF thumbnail(const QRectF& card);
    // The remove badge at the card's top-trailing corner, 2 right and 4 down.
    static QRectF removeBadge(const QRectF& card);
};

// How far the hover and the selection looks have come (0 to 1, a spring may overshoot).
struct ReferenceFileCarouselMotion {
    double hover = 0;
    double selection = 0;
};

// The tile's scale about its centre: 1.28 hovered, 0.94 otherwise.
double referenceFileCarouselScale(double hover);

void paintReferenceFileCarouselItem(QPainter& painter, const QRectF& cell,
                                    const ReferenceFileCarouselItem& item,
                                    const ReferenceFileThumbnail& thumbnail,
                                    ReferenceFileCarouselMotion motion);

}  // namespace lumora::ui
