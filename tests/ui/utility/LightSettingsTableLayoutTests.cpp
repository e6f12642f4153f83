/*
 * Checks the pure layout and focus rules of the light settings table, without any widget. The
 * first tests pin the column table and the sizes computed from visible columns and group count,
 * including the limits at both ends. The focus tests pass the visible group ids and fields to the
 * move function, which finds the current cell in those lists and returns the next one.
 */
#include <gtest/gtest.h>

#include "ui/utility/LightSettingsTableLayout.h"

namespace lumora {
namespace {

using enum LightSettingsField;

TEST(LightSettingsTableLayoutTest, ColumnTable) {
    const std::tuple<LightSettingsField, std::string_view, std::string_view, double, bool> cases[] =
        {
            // field, picker title, header, width, centred
            {channel, "Channel", "Ch", 34, true},
            {group, "Group", "Group", 42, true},
            {type, "Type", "Type", 62, false},
            {label, "Label", "Label", 92, false},
            {modifier, "Modifier", "Modifier", 82, false},
            {power, "Power", "Power", 52, true},
            {meter, "Meter", "Meter", 52, true},
            {distance, "Distance", "Distance", 72, true},
            {colorTemperature, "Temp", "Temp", 58, true},
        };
    // Collects the fields in the order of the cases, so the table above also fixes the order that
    // allLightSettingsFields must return.
    std::vector<LightSettingsField> order;
    for (const auto& [field, picker, header, width, centred] : cases) {
        const auto column = lightSettingsColumn(field);
        EXPECT_EQ(column.pickerTitle, picker);
        EXPECT_EQ(column.headerLabel, header);
        EXPECT_EQ(column.width, width);
        EXPECT_EQ(column.alignment == LightSettingsColumnAlignment::centre, centred) << picker;
        order.push_back(field);
    }
    EXPECT_EQ(allLightSettingsFields(), order);
}

TEST(LightSettingsTableLayoutTest, WidthsFollowTheVisibleColumns) {
    // Each expected table width is 14 + 30, plus the column widths, plus 5 for each column. The
    // popover adds 24 to it, so 308 becomes 332, but never goes below 292.
    const std::tuple<std::vector<LightSettingsField>, double, double> cases[] = {
        // 14 + 30 + 546 + 45 = 635, held to 536; the table scrolls.
        {allLightSettingsFields(), 536, 560},
        // 14 + 30 + 34 + 5 = 83, raised to 250; 250 + 24 is below 292.
        {{channel}, 250, 292},
        // 14 + 30 + 244 + 20.
        {{group, label, power, colorTemperature}, 308, 332},
    };
    for (const auto& [fields, table, popover] : cases) {
        EXPECT_DOUBLE_EQ(lightSettingsTableWidth(fields), table);
        EXPECT_DOUBLE_EQ(lightSettingsPopoverWidth(fields), popover);
    }
}

TEST(LightSettingsTableLayoutTest, TableAreaHeightFollowsTheGroups) {
    // Between the limits the heights fit 24 plus 34 for each group: six give 228 and eight give
    // 296. One group would give 58 and is raised to 92; nine would give 330 and are held to 300.
    const std::pair<int, double> cases[] = {{1, 92},  {2, 92},  {6, 228},
                                            {8, 296}, {9, 300}, {26, 300}};
    for (const auto& [groups, height] : cases) {
        EXPECT_DOUBLE_EQ(lightSettingsTableAreaHeight(groups), height) << groups;
    }
}

class LightSettingsFocusTest : public ::testing::Test {
protected:
    LightSettingsCellFocus cell(int row, LightSettingsField field) const {
        return {groups[static_cast<std::size_t>(row)], field};
    }

    // The ids are random, so a group's row comes from its place in this list and not from any
    // order among the ids.
    std::vector<Uuid> groups{Uuid::random(), Uuid::random(), Uuid::random()};
    std::vector<LightSettingsField> fields{group, label, power};
};

TEST_F(LightSettingsFocusTest, ArrowsMoveOneCellAndStopAtTheEdges) {
    using enum LightSettingsMoveDirection;
    const std::tuple<LightSettingsCellFocus, LightSettingsMoveDirection, LightSettingsCellFocus>
        cases[] = {
            {cell(1, label), up, cell(0, label)},
            {cell(1, label), down, cell(2, label)},
            {cell(1, label), left, cell(1, group)},
            {cell(1, label), right, cell(1, power)},
            // Clamped, never wrapped.
            {cell(2, power), right, cell(2, power)},
            {cell(2, power), down, cell(2, power)},
            {cell(0, group), up, cell(0, group)},
            {cell(0, group), left, cell(0, group)},
        };
    for (const auto& [from, direction, to] : cases) {
        EXPECT_EQ(movedLightSettingsFocus(from, direction, groups, fields), to);
    }
}

TEST_F(LightSettingsFocusTest, NothingOrAVanishedCellFocusesTheTopLeftCell) {
    using enum LightSettingsMoveDirection;
    EXPECT_EQ(movedLightSettingsFocus(std::nullopt, down, groups, fields), cell(0, group));
    // A fresh random id matches no group in the list, like a cell whose group has been removed
    // while it had the focus.
    EXPECT_EQ(movedLightSettingsFocus(LightSettingsCellFocus{Uuid::random(), label}, down, groups,
                                      fields),
              cell(0, group));
    // The group is still there but the distance column is not shown. The row is not kept: the
    // focus goes to row 0, not to the first column of row 2.
    EXPECT_EQ(movedLightSettingsFocus(cell(2, distance), left, groups, fields), cell(0, group));
    // With no visible group nothing changes.
    EXPECT_EQ(movedLightSettingsFocus(std::nullopt, down, {}, fields), std::nullopt);
    const auto stale = cell(2, distance);
    // With no visible column there is no cell to move to, so the old focus comes back unchanged
    // instead of being cleared.
    EXPECT_EQ(movedLightSettingsFocus(stale, down, groups, {}), stale);
}

}  // namespace
}  // namespace lumora
