#pragma once

#include <array>

// Where the camera settings region puts its header, its four field cells and its Save and Lock
// buttons, in the strip (cells in a row, buttons beside them) and in the upright sidebar
// (everything in one column). Pure, so the give-and-take of widths is tested without a display.
namespace lumora {

enum class CameraSettingsRegionLayout { horizontal, sideStrip };

struct RegionRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const RegionRect&) const = default;
};

struct CameraSettingsRegionFrames {
    RegionRect header;
    // ISO, shutter, aperture, lens.
    std::array<RegionRect, 4> cells;
    // The buttons' surfaces, without the room their glows take around them.
    RegionRect save;
    RegionRect lock;
    // The height the content needs; the sidebar gives the region this much.
    double contentHeight = 0;

    bool operator==(const CameraSettingsRegionFrames&) const = default;
};

inline constexpr double cameraSettingsHeaderHeight = 20;
inline constexpr double cameraSettingsButtonHeight = 46;
// The strip's button group never gets less than this; the cells give way first.
inline constexpr double cameraSettingsMinimumButtonGroupWidth = 125;

// The frames for a region of `width` x `height` whose cells are `fieldWidth` wide. The strip
// draws its row at `stripScale`: every height, gap and width here is taken at that scale (the
// sidebar always draws at 1). In the strip a short height first takes the gap under the header;
// the content is centred vertically in both arrangements.
CameraSettingsRegionFrames cameraSettingsRegionFrames(CameraSettingsRegionLayout layout,
                                                      double width, double height,
                                                      double fieldWidth, double stripScale = 1);

}  // namespace lumora
