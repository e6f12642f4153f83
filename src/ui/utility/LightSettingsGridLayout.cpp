/*
 * Turns a group count into a grid shape, a row and column into a group index, and a cell's
 * optional texts into what the cell shows, with plain integers and strings and no widgets.
 */
#include "ui/utility/LightSettingsGridLayout.h"

#include <algorithm>

#include "model/TrimmedText.h"

namespace lumora {

CompactGridShape compactGridShape(int groupCount) {
    const int columns = std::min(std::max(groupCount, 1), 3);
    // Rounds up to whole rows: 4 groups in 3 columns give (4 + 2) / 3 = 2, and 0 groups still give
    // 1.
    const int rows = std::max(1, (std::max(groupCount, 0) + columns - 1) / columns);
    return {.columnCount = columns, .rowCount = rows};
}

std::optional<int> compactGridGroupIndex(int groupCount, int row, int column) {
    const int index = row * compactGridShape(groupCount).columnCount + column;
    if (row < 0 || column < 0 || index >= groupCount) {
        return std::nullopt;
    }
    return index;
}

std::string compactCellLetter(const std::optional<std::string>& groupText) {
    if (!groupText) {
        return "-";
    }
    return trimmedNonEmpty(*groupText).value_or("-");
}

std::string compactCellValue(const std::optional<std::string>& value) {
    if (!value) {
        return {};
    }
    return trimmedNonEmpty(*value).value_or("-");
}

std::string lightGroupCountText(int groupCount) {
    return std::to_string(groupCount) + " groups";
}

}  // namespace lumora
