#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/OrvoLightSettingsTable.h"
#include "model/Uuid.h"

// The light settings table popover's arithmetic: its fixed column table, the sizes that follow
// from the visible columns and groups, and how arrow keys move the focused cell.
namespace lumora {

enum class LightSettingsColumnAlignment { centre, leading };

struct LightSettingsColumn {
    // Shown in the column picker.
    std::string_view pickerTitle;
    // Shown above the column.
    std::string_view headerLabel;
    // Width of the header and of each cell, points.
    double width = 0;
    LightSettingsColumnAlignment alignment = LightSettingsColumnAlignment::centre;
};

LightSettingsColumn lightSettingsColumn(LightSettingsField field);

// Every field in declaration order, shown or hidden (the column picker's rows).
std::vector<LightSettingsField> allLightSettingsFields();

// The scrolling table's width for the visible columns: room for the row inset, the remove
// controls, the columns and their spacing, kept within 250 ... 536.
double lightSettingsTableWidth(const std::vector<LightSettingsField>& fields);

// The popover content's width: the table plus its margins, never below 292.
double lightSettingsPopoverWidth(const std::vector<LightSettingsField>& fields);

// The table area's height for `groupCount` visible groups: two rows at least, 300 at most.
double lightSettingsTableAreaHeight(int groupCount);

// The key of one cell: its group's id and its column.
struct LightSettingsCellFocus {
    Uuid groupID;
    LightSettingsField field = LightSettingsField::channel;
    bool operator==(const LightSettingsCellFocus&) const = default;
};

enum class LightSettingsMoveDirection { up, down, left, right };

// The top-left cell, or none without a visible group or column.
std::optional<LightSettingsCellFocus> firstLightSettingsCell(
    const std::vector<Uuid>& groupIDs, const std::vector<LightSettingsField>& fields);

// The cell an arrow key moves the focus to: one step in the direction, clamped to the table
// (the focus never wraps); the first cell when nothing is focused or the focused group or
// column is gone.
std::optional<LightSettingsCellFocus> movedLightSettingsFocus(
    const std::optional<LightSettingsCellFocus>& focused, LightSettingsMoveDirection direction,
    const std::vector<Uuid>& groupIDs, const std::vector<LightSettingsField>& fields);

}  // namespace lumora
