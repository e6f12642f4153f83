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

CameraSettingsRegionFrames stripFrames(double width, double height, double fieldWidth) {
    CameraSettingsRegionFrames frames;
    const double inner = std::max(0.0, width - 2 * stripPadding);
    const double gap = std::clamp(height - cameraSettingsHeaderHeight - cellHeight, 0.0, headerGap);
    frames.contentHeight = cameraSettingsHeaderHeight + headerGap + cellHeight;
    const double top =
        std::max(0.0, (height - (cameraSettingsHeaderHeight + gap + cellHeight)) / 2);
    frames.header = {stripPadding, top, inner, cameraSettingsHeaderHeight};

    // The cells keep their width until the buttons are down to their minimum.
    const double wantedCells = 4 * fieldWidth + 3 * stripCellSpacing;
    const double cellsWidth = std::clamp(
        inner - stripBodySpacing - cameraSettingsMinimumButtonGroupWidth, 0.0, wantedCells);
    const double cellWidth = std::max(0.0, (cellsWidth - 3 * stripCellSpacing) / 4);
    const double bodyTop = top + cameraSettingsHeaderHeight + gap;
    for (std::size_t index = 0; index < frames.cells.size(); ++index) {
        frames.cells[index] = {
            stripPadding + static_cast<double>(index) * (cellWidth + stripCellSpacing), bodyTop,
            cellWidth, cellHeight};
    }
    const double groupLeft = stripPadding + cellsWidth + stripBodySpacing;
    const double groupWidth = std::max(0.0, stripPadding + inner - groupLeft);
    const double buttonWidth = std::max(0.0, (groupWidth - buttonSpacing) / 2);
    frames.save = {groupLeft, bodyTop, buttonWidth, cameraSettingsButtonHeight};
    frames.lock = {groupLeft + buttonWidth + buttonSpacing, bodyTop, buttonWidth,
                   cameraSettingsButtonHeight};
    return frames;
}

CameraSettingsRegionFrames sideFrames(double width, double height, double fieldWidth) {
    CameraSettingsRegionFrames frames;
    const double sideHeader = cameraSettingsHeaderHeight;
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
                                                      double fieldWidth) {
    return layout == CameraSettingsRegionLayout::horizontal ? stripFrames(width, height, fieldWidth)
                                                            : sideFrames(width, height, fieldWidth);
}

}  // namespace lumora
