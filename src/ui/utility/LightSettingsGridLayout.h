#pragma once

#include <optional>
#include <string>

// The light settings panel's compact grid: at most six groups, three to a row, filled row by
// row, each cell showing the group letter and its label, power and modifier.
namespace lumora {

// How many groups the compact grid shows at most.
inline constexpr int compactGridGroupLimit = 6;

struct CompactGridShape {
    int columnCount = 1;
    int rowCount = 1;
    bool operator==(const CompactGridShape&) const = default;
};

// The grid for `groupCount` groups: up to three columns, at least one row and one column.
CompactGridShape compactGridShape(int groupCount);

// The index of the group in row `row` and column `column`, or none for an empty slot.
std::optional<int> compactGridGroupIndex(int groupCount, int row, int column);

// The cell's letter from the group's `group` text (none for an empty slot): the trimmed text,
// "-" when blank or when the slot is empty.
std::string compactCellLetter(const std::optional<std::string>& groupText);

// One of the cell's value texts (none for an empty slot): the trimmed value, "-" when blank,
// empty for an empty slot.
std::string compactCellValue(const std::optional<std::string>& value);

// The panel header's count ("6 groups", and "1 groups" too).
std::string lightGroupCountText(int groupCount);

}  // namespace lumora
