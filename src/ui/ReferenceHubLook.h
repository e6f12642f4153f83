#pragma once

#include <string>
#include <vector>

#include "ui/ThemePalette.h"

// What the reference hub's tiles and file grid show, computed without a display.
namespace lumora {

// The References tile keeps this orange under every theme; the other tiles take the theme's
// accent.
inline constexpr SrgbColor referencesTileAccent = makeSRGBColor(0.96, 0.55, 0.13);

// A tile's fill, outline and glyph colour. A drop hovering over the tile wins over the
// prominent look of an operation in progress.
struct ReferenceHubTileLook {
    SrgbColor fill;
    SrgbColor border;
    // The outline is dashed 5 on, 4 off.
    bool isBorderDashed = false;
    SrgbColor glyph;

    bool operator==(const ReferenceHubTileLook&) const = default;
};

ReferenceHubTileLook referenceHubTileLook(const SrgbColor& accent, bool isDropTargeted,
                                          bool isProminent);

// "Drop images", "1 reference", "3 references".
std::string referencesTileSubtitle(std::size_t count);
// `emptyText` when there is none ("Drop call sheet", "Drop shot list"), else "1 file",
// "3 files".
std::string fileTileSubtitle(std::size_t count, const std::string& emptyText);
// "Preparing images" while the selection is being prepared, else "Selected images".
std::string airDropTileSubtitle(bool isPreparing);

struct RingPoint {
    double x = 0;
    double y = 0;

    bool operator==(const RingPoint&) const = default;
};

// The four open rings of the AirDrop glyph for a rectangle (y grows downwards): radii 0.17,
// 0.28, 0.39 and 0.50 of its smaller side, around its centre, each 37 points over 270 degrees
// from the lower right, over the top, to the lower left.
std::vector<std::vector<RingPoint>> airDropRings(double x, double y, double width, double height);

// The hub grid's adaptive columns: as many as fit at least 48 wide with 8 between them (one at
// the least), sharing the width equally.
struct HubFileGridColumns {
    int count = 1;
    double width = 0;

    bool operator==(const HubFileGridColumns&) const = default;
};

HubFileGridColumns hubFileGridColumns(double availableWidth);

// The file tile's name: the file name's last component without its extension.
std::string referenceFileDisplayName(const std::string& originalFilename);

}  // namespace lumora
