#include <gtest/gtest.h>

#include "ui/utility/LightSettingsGridLayout.h"

namespace lumora {
namespace {

TEST(LightSettingsGridLayoutTest, GridShapeFollowsTheGroupCount) {
    const std::tuple<int, int, int> cases[] = {
        // groups, columns, rows
        {0, 1, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 3, 2}, {5, 3, 2}, {6, 3, 2},
    };
    for (const auto& [groups, columns, rows] : cases) {
        EXPECT_EQ(compactGridShape(groups), (CompactGridShape{columns, rows})) << groups;
    }
}

TEST(LightSettingsGridLayoutTest, SlotsFillRowByRowAndLeaveTheRestEmpty) {
    // Six groups: 1-3 on top, 4-6 below.
    EXPECT_EQ(compactGridGroupIndex(6, 0, 2), 2);
    EXPECT_EQ(compactGridGroupIndex(6, 1, 0), 3);
    EXPECT_EQ(compactGridGroupIndex(6, 1, 2), 5);
    // Four groups: the second row holds the fourth and two empty slots.
    EXPECT_EQ(compactGridGroupIndex(4, 1, 0), 3);
    EXPECT_EQ(compactGridGroupIndex(4, 1, 1), std::nullopt);
    EXPECT_EQ(compactGridGroupIndex(4, 1, 2), std::nullopt);
    // Five groups: only the last slot is empty.
    EXPECT_EQ(compactGridGroupIndex(5, 1, 1), 4);
    EXPECT_EQ(compactGridGroupIndex(5, 1, 2), std::nullopt);
    EXPECT_EQ(compactGridGroupIndex(0, 0, 0), std::nullopt);
}

TEST(LightSettingsGridLayoutTest, CellTextsAreTrimmedWithADashForBlanks) {
    const std::tuple<std::optional<std::string>, std::string, std::string> cases[] = {
        // text (none: empty slot), letter, value
        {std::nullopt, "-", ""},
        {"  ", "-", "-"},
        {"\n \n", "-", "-"},
        {" B ", "B", "B"},
        {"Key light\n", "Key light", "Key light"},
    };
    for (const auto& [text, letter, value] : cases) {
        EXPECT_EQ(compactCellLetter(text), letter);
        EXPECT_EQ(compactCellValue(text), value);
    }
}

TEST(LightSettingsGridLayoutTest, HeaderCountsEveryGroup) {
    EXPECT_EQ(lightGroupCountText(6), "6 groups");
    EXPECT_EQ(lightGroupCountText(1), "1 groups");
    EXPECT_EQ(lightGroupCountText(9), "9 groups");
}

}  // namespace
}  // namespace lumora
