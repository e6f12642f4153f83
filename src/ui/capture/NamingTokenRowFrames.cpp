/*
 * Computes one rectangle per size, in input order, filling rows from left to right and centring
 * each row vertically once its tallest item is known.
 */
#include "ui/capture/NamingTokenRowFrames.h"

#include <algorithm>

namespace lumora {

namespace {

void namingTokenRowFramesCentre(std::vector<platform::Rect>& frames, std::size_t rowStart,
                                double rowHeight) {
    // Treats everything from rowStart to the end as the row, so it has to run before the next
    // row's first frame is added.
    for (std::size_t index = rowStart; index < frames.size(); ++index) {
        frames[index].y += (rowHeight - frames[index].height) * 0.5;
    }
}

}  // namespace

std::vector<platform::Rect> rowFrames(const std::vector<platform::Size>& sizes, double maximumWidth,
                                      double columnSpacing, double rowSpacing) {
    const double cap = maximumWidth >= 0 ? maximumWidth : 0;
    double x = 0;
    double y = 0;
    double rowHeight = 0;
    std::size_t rowStart = 0;
    std::vector<platform::Rect> frames;
    frames.reserve(sizes.size());
    for (const auto& size : sizes) {
        const double width = std::min(size.width, cap);
        // With a width of 90, spacing 5 and items 40 wide, the second ends at 85 and stays; the
        // third would start at 90 and wraps.
        if (x > 0 && x + width > maximumWidth) {
            namingTokenRowFramesCentre(frames, rowStart, rowHeight);
            y += rowHeight + rowSpacing;
            x = 0;
            rowHeight = 0;
            rowStart = frames.size();
        }
        frames.push_back({x, y, width, size.height});
        rowHeight = std::max(rowHeight, size.height);
        x += width + columnSpacing;
    }
    // The loop centres a row only when another one follows, so the last row is done here.
    namingTokenRowFramesCentre(frames, rowStart, rowHeight);
    return frames;
}

}  // namespace lumora
