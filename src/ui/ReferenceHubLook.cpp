/*
 * Turns flags, counts, sizes and a file name into the colours, captions and measurements the hub's
 * tiles and file grid are drawn with. The functions keep no state, so they can be called in any
 * order. Highlighted tiles take the accent at different opacities, and both counting subtitles
 * share one plural rule.
 */
#include "ui/ReferenceHubLook.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace lumora {

namespace {

// Works on a copy, so the caller's accent is untouched; the new opacity replaces the old one
// instead of multiplying it.
SrgbColor referenceHubWithOpacity(SrgbColor colour, double opacity) {
    colour.opacity = opacity;
    return colour;
}

// Adds a plain "s", so the noun must form its plural that way. Both callers handle zero before
// they get here.
std::string referenceHubCounted(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

ReferenceHubTileLook referenceHubTileLook(const SrgbColor& accent, bool isDropTargeted,
                                          bool isProminent) {
    if (isDropTargeted) {
        return {referenceHubWithOpacity(accent, 0.15), referenceHubWithOpacity(accent, 0.58), true,
                accent};
    }
    if (isProminent) {
        return {referenceHubWithOpacity(accent, 0.10), referenceHubWithOpacity(accent, 0.32), false,
                accent};
    }
    return {dockControlFill, {1, 1, 1, 0.08}, false, {1, 1, 1, 0.46}};
}

std::string referencesTileSubtitle(std::size_t count) {
    return count == 0 ? "Drop images" : referenceHubCounted(count, "reference");
}

std::string fileTileSubtitle(std::size_t count, const std::string& emptyText) {
    return count == 0 ? emptyText : referenceHubCounted(count, "file");
}

std::string airDropTileSubtitle(bool isPreparing) {
    return isPreparing ? "Preparing images" : "Selected images";
}

std::vector<std::vector<RingPoint>> airDropRings(double x, double y, double width, double height) {
    const double r = std::min(width, height);
    const double cx = x + width / 2;
    const double cy = y + height / 2;
    std::vector<std::vector<RingPoint>> rings;
    for (const double k : {0.17, 0.28, 0.39, 0.50}) {
        const double radius = k * r;
        std::vector<RingPoint> ring;
        // The point at -45 degrees, which the loop would give for i = 0.
        ring.push_back({cx + 0.7071067811865476 * radius, cy + 0.7071067811865475 * radius});
        for (int i = 1; i <= 36; ++i) {
            const double theta = (i * 270.0 / 36 - 45) * M_PI / 180;
            // Subtracting the sine turns the angle upwards, as y grows downwards: i = 18 gives 90
            // degrees, the top, and i = 36 gives 225, the lower left.
            ring.push_back({cx + radius * std::cos(theta), cy - radius * std::sin(theta)});
        }
        rings.push_back(std::move(ring));
    }
    return rings;
}

HubFileGridColumns hubFileGridColumns(double availableWidth) {
    constexpr double minimum = 48;
    constexpr double spacing = 8;
    // n columns need 48n + 8(n - 1), hence the extra gap in the division: 200 wide gives 208 / 56,
    // so 3 columns of (200 - 16) / 3 = 61.3.
    const int count =
        std::max(1, static_cast<int>(std::floor((availableWidth + spacing) / (minimum + spacing))));
    return {count, std::max(0.0, (availableWidth - spacing * (count - 1)) / count)};
}

std::string referenceFileDisplayName(const std::string& originalFilename) {
    return std::filesystem::path(originalFilename).stem().string();
}

}  // namespace lumora
