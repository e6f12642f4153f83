/*
 * Computes the rectangles of the header, four cells and two buttons from nothing but the region's
 * size, the cell width and the scale. The strip shares a limited width between cells and buttons,
 * while the sidebar stacks everything downwards with a running y. Both also report the height
 * their content wants, which does not depend on the height they were given.
 */
#include "ui/camera/CameraSettingsRegionFrames.h"

#include <algorithm>

namespace lumora {

namespace {

constexpr double stripPadding = 8;
constexpr double headerGap = 5;
constexpr double cellHeight = 46;
constexpr double stripCellSpacing = 8;
constexpr double stripBodySpacing = 8;
constexpr double buttonSpacing = 5;
constexpr double sideSpacing = 6;

CameraSettingsRegionFrames stripFrames(double width, double height, double fieldWidth,
                                       double scale) {
    CameraSettingsRegionFrames frames;
    const double padding = stripPadding * scale;
    const double headerHeight = cameraSettingsHeaderHeight * scale;
    const double bodyHeight = cellHeight * scale;
    const double cellSpacing = stripCellSpacing * scale;
    const double inner = std::max(0.0, width - 2 * padding);
    // The gap is whatever the height leaves over, at most 5 at scale 1. The content needs 20 + 5 +
    // 46 = 71: a height of 68 leaves a gap of 2, and from 66 down it is 0.
    const double gap = std::clamp(height - headerHeight - bodyHeight, 0.0, headerGap * scale);
    // Counts the full gap, not the squeezed one, so a caller may pass a height of 0 just to ask
    // for this value.
    frames.contentHeight = headerHeight + headerGap * scale + bodyHeight;
    const double top = std::max(0.0, (height - (headerHeight + gap + bodyHeight)) / 2);
    frames.header = {padding, top, inner, headerHeight};

    // The cells keep their width until the buttons are down to their minimum.
    const double wantedCells = 4 * fieldWidth * scale + 3 * cellSpacing;
    // At scale 1 with fields of 92 the cells want 4 * 92 + 3 * 8 = 392, which fits from a width of
    // 541. At 441 they get 425 - 8 - 125 = 292, so 67 each, and the buttons stay at 60. Beyond 541
    // the buttons take all the extra width.
    const double cellsWidth =
        std::clamp(inner - stripBodySpacing * scale - cameraSettingsMinimumButtonGroupWidth * scale,
                   0.0, wantedCells);
    const double cellWidth = std::max(0.0, (cellsWidth - 3 * cellSpacing) / 4);
    const double bodyTop = top + headerHeight + gap;
    for (std::size_t index = 0; index < frames.cells.size(); ++index) {
        frames.cells[index] = {padding + static_cast<double>(index) * (cellWidth + cellSpacing),
                               bodyTop, cellWidth, bodyHeight};
    }
    const double groupLeft = padding + cellsWidth + stripBodySpacing * scale;
    const double groupWidth = std::max(0.0, padding + inner - groupLeft);
    const double spacing = buttonSpacing * scale;
    const double buttonWidth = std::max(0.0, (groupWidth - spacing) / 2);
    frames.save = {groupLeft, bodyTop, buttonWidth, cameraSettingsButtonHeight * scale};
    frames.lock = {groupLeft + buttonWidth + spacing, bodyTop, buttonWidth,
                   cameraSettingsButtonHeight * scale};
    return frames;
}

CameraSettingsRegionFrames sideFrames(double width, double height, double fieldWidth) {
    CameraSettingsRegionFrames frames;
    const double sideHeader = cameraSettingsHeaderHeight;
    // Five spacings: three between the cells, one above Save and one between Save and Lock. The
    // sum is 331.
    frames.contentHeight =
        sideHeader + headerGap + 4 * cellHeight + 5 * sideSpacing + 2 * cameraSettingsButtonHeight;
    double y = std::max(0.0, (height - frames.contentHeight) / 2);
    frames.header = {0, y, width, sideHeader};
    y += sideHeader + headerGap;
    // The column is centred; the cells are as wide as the sidebar says.
    const double cellLeft = (width - fieldWidth) / 2;
    for (auto& cell : frames.cells) {
        cell = {cellLeft, y, fieldWidth, cellHeight};
        y += cellHeight + sideSpacing;
    }
    frames.save = {0, y, width, cameraSettingsButtonHeight};
    y += cameraSettingsButtonHeight + sideSpacing;
    frames.lock = {0, y, width, cameraSettingsButtonHeight};
    return frames;
}

}  // namespace

CameraSettingsRegionFrames cameraSettingsRegionFrames(CameraSettingsRegionLayout layout,
                                                      double width, double height,
                                                      double fieldWidth, double stripScale) {
    return layout == CameraSettingsRegionLayout::horizontal
               ? stripFrames(width, height, fieldWidth, stripScale)
               : sideFrames(width, height, fieldWidth);
}

}  // namespace lumora
