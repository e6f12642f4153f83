/*
 * Pins the rectangles that cameraSettingsRegionFrames computes for the header, the four value
 * cells and the Save and Lock buttons. Each test calls that one function with a layout, a width, a
 * height and a cell width, then compares plain numbers, so no widget is built. The strip is tested
 * at a comfortable size, when too low or narrow, and at half scale; the sidebar once.
 */
#include <gtest/gtest.h>

#include "ui/camera/CameraSettingsRegionFrames.h"

namespace lumora {
namespace {

TEST(CameraSettingsRegionFramesTest, StripCellsInARowAndButtonsTakeWhatIsLeft) {
    // 8 padding; 4 cells of 80 with 8 between (344); 8; buttons share the remaining 232.
    const auto frames =
        cameraSettingsRegionFrames(CameraSettingsRegionLayout::horizontal, 600, 71, 80);
    EXPECT_EQ(frames.header, (RegionRect{8, 0, 584, 20}));
    EXPECT_EQ(frames.cells[0], (RegionRect{8, 25, 80, 46}));
    // Cells repeat every 88 (80 plus the gap of 8), so the fourth starts at 8 + 3 * 88 = 272 and
    // ends at 352.
    EXPECT_EQ(frames.cells[3], (RegionRect{272, 25, 80, 46}));
    EXPECT_EQ(frames.save, (RegionRect{360, 25, 113.5, 46}));
    // The two buttons sit 5 apart: 113.5 + 5 + 113.5 = 232, which ends at 592 and leaves the right
    // padding of 8.
    EXPECT_EQ(frames.lock, (RegionRect{478.5, 25, 113.5, 46}));
}

TEST(CameraSettingsRegionFramesTest, ShortStripsGiveWayInOrder) {
    // 66 high: the header's gap goes before anything is cut.
    const auto low =
        cameraSettingsRegionFrames(CameraSettingsRegionLayout::horizontal, 600, 66, 80);
    EXPECT_EQ(low.header.y, 0);
    EXPECT_EQ(low.cells[0].y, 20);
    EXPECT_EQ(low.cells[0].y + low.cells[0].height, 66);

    // Too narrow: the buttons shrink to 125 together, then the cells lose width.
    const struct {
        double width;
        double cellWidth;
        // Measured from Save's left edge to Lock's right edge, gap included.
        double groupWidth;
    } cases[] = {
        {16 + 344 + 8 + 125, 80, 125},
        {16 + 344 + 8 + 150, 80, 150},
        {16 + 304 + 8 + 125, 70, 125},
    };
    for (const auto& [width, cellWidth, groupWidth] : cases) {
        const auto frames =
            cameraSettingsRegionFrames(CameraSettingsRegionLayout::horizontal, width, 71, 80);
        EXPECT_DOUBLE_EQ(frames.cells[1].width, cellWidth) << width;
        EXPECT_DOUBLE_EQ(frames.lock.x + frames.lock.width - frames.save.x, groupWidth) << width;
    }
}

TEST(CameraSettingsRegionFramesTest, AStripDrawnAtASmallerScaleScalesEveryFrame) {
    const auto halved = [](const RegionRect& rect) {
        return RegionRect{rect.x / 2, rect.y / 2, rect.width / 2, rect.height / 2};
    };
    for (const double height : {66.0, 71.0}) {
        const auto full =
            cameraSettingsRegionFrames(CameraSettingsRegionLayout::horizontal, 500, height, 80);
        // The cell width stays at 80 because it is given unscaled; the last argument scales it.
        // Halving is exact in binary floating point, so the frames can be compared for equality.
        const auto half = cameraSettingsRegionFrames(CameraSettingsRegionLayout::horizontal, 250,
                                                     height / 2, 80, 0.5);
        EXPECT_EQ(half.header, halved(full.header)) << height;
        for (std::size_t index = 0; index < full.cells.size(); ++index) {
            EXPECT_EQ(half.cells[index], halved(full.cells[index])) << height;
        }
        EXPECT_EQ(half.save, halved(full.save)) << height;
        EXPECT_EQ(half.lock, halved(full.lock)) << height;
    }
}

TEST(CameraSettingsRegionFramesTest, SidebarStacksEverythingInOneColumnWithoutPadding) {
    const auto frames =
        cameraSettingsRegionFrames(CameraSettingsRegionLayout::sideStrip, 120, 0, 120);
    // Header 20, gap 5, four cells of 46 and two buttons of 46, 6 apart.
    EXPECT_EQ(frames.contentHeight, 20 + 5 + 6 * 46 + 5 * 6);
    EXPECT_EQ(frames.header, (RegionRect{0, 0, 120, 20}));
    EXPECT_EQ(frames.cells[0], (RegionRect{0, 25, 120, 46}));
    // Rows repeat every 52, a height of 46 plus the gap of 6.
    EXPECT_EQ(frames.cells[3], (RegionRect{0, 25 + 3 * 52, 120, 46}));
    EXPECT_EQ(frames.save, (RegionRect{0, 25 + 4 * 52, 120, 46}));
    EXPECT_EQ(frames.lock, (RegionRect{0, 25 + 5 * 52, 120, 46}));
}

}  // namespace
}  // namespace lumora
