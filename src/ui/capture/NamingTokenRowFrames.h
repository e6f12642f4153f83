#pragma once

#include <vector>

#include "platform/Screens.h"

namespace lumora {

// Token buttons laid out left to right and wrapped into rows no wider than `maximumWidth` (may
// be infinite): an item moves down only when it would pass the width after the spacing, the
// first of a row never moves, an item wider than the row is narrowed to it, and each row's items
// are centred on its tallest.
std::vector<platform::Rect> rowFrames(const std::vector<platform::Size>& sizes, double maximumWidth,
                                      double columnSpacing, double rowSpacing);

}  // namespace lumora
