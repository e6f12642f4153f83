/*
 * Holds the measurements and focus arithmetic of the light table, apart from any widget. Column
 * descriptions supply the widths that are summed into the table width, and the popover width
 * builds on that sum. Focus moves look up the focused cell's group and field in the lists passed
 * in, step by one and clamp, so the caller has to pass both lists in display order.
 */
#include "ui/utility/LightSettingsTableLayout.h"

#include <algorithm>

namespace lumora {

namespace {

constexpr double rowInset = 14;
constexpr double removeControlWidth = 30;
constexpr double columnSpacing = 5;
constexpr double popoverMargins = 24;

template <typename T>
std::optional<int> positionOf(const std::vector<T>& values, const T& value) {
    // Gives the first match as an index, or none when the value is no longer in the list.
    const auto found = std::find(values.begin(), values.end(), value);
    if (found == values.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - values.begin());
}

}  // namespace

LightSettingsColumn lightSettingsColumn(LightSettingsField field) {
    using enum LightSettingsColumnAlignment;
    switch (field) {
        case LightSettingsField::channel:
            return {"Channel", "Ch", 34, centre};
        case LightSettingsField::group:
            return {"Group", "Group", 42, centre};
        case LightSettingsField::type:
            return {"Type", "Type", 62, leading};
        case LightSettingsField::label:
            return {"Label", "Label", 92, leading};
        case LightSettingsField::modifier:
            return {"Modifier", "Modifier", 82, leading};
        case LightSettingsField::power:
            return {"Power", "Power", 52, centre};
        case LightSettingsField::meter:
            return {"Meter", "Meter", 52, centre};
        case LightSettingsField::distance:
            return {"Distance", "Distance", 72, centre};
        case LightSettingsField::colorTemperature:
            return {"Temp", "Temp", 58, centre};
    }
    // Reached only by a value outside the cases above; it then gets the channel column.
    return {"Channel", "Ch", 34, centre};
}

std::vector<LightSettingsField> allLightSettingsFields() {
    const auto columns = OrvoLightSettingsTable::allColumns();
    return {columns.begin(), columns.end()};
}

double lightSettingsTableWidth(const std::vector<LightSettingsField>& fields) {
    double columns = 0;
    for (const auto field : fields) {
        columns += lightSettingsColumn(field).width;
    }
    // Channel, group, label and power add up to 220, so the width is 14 + 30 + 220 + 4 * 5 = 284.
    // All nine columns would need 635 and are held at 536, where the table scrolls sideways; no
    // columns at all still give 250.
    const double width = rowInset + removeControlWidth + columns +
                         columnSpacing * static_cast<double>(fields.size());
    return std::clamp(width, 250.0, 536.0);
}

double lightSettingsPopoverWidth(const std::vector<LightSettingsField>& fields) {
    // A table of 284 gives 308, while the narrowest one, 250, gives 274 and is raised to 292.
    return std::max(lightSettingsTableWidth(fields) + popoverMargins, 292.0);
}

double lightSettingsTableAreaHeight(int groupCount) {
    // Counts at least two rows, so 0 to 2 groups give 92. 8 groups give 296, and from 9 on, where
    // 330 would be needed, the area stays at 300 and scrolls.
    return std::min(std::max(groupCount, 2) * 34.0 + 24, 300.0);
}

std::optional<LightSettingsCellFocus> firstLightSettingsCell(
    const std::vector<Uuid>& groupIDs, const std::vector<LightSettingsField>& fields) {
    if (groupIDs.empty() || fields.empty()) {
        return std::nullopt;
    }
    return LightSettingsCellFocus{groupIDs.front(), fields.front()};
}

std::optional<LightSettingsCellFocus> movedLightSettingsFocus(
    const std::optional<LightSettingsCellFocus>& focused, LightSettingsMoveDirection direction,
    const std::vector<Uuid>& groupIDs, const std::vector<LightSettingsField>& fields) {
    // The fallback for a focus that cannot be stepped from: the top-left cell, or the old focus
    // unchanged when the table has no cells.
    const auto first = [&] {
        const auto cell = firstLightSettingsCell(groupIDs, fields);
        return cell ? cell : focused;
    };
    if (!focused) {
        return first();
    }
    const auto row = positionOf(groupIDs, focused->groupID);
    const auto column = positionOf(fields, focused->field);
    // The focused group may have been removed, or its column hidden, since the focus was stored.
    if (!row || !column) {
        return first();
    }
    int r = *row;
    int c = *column;
    switch (direction) {
        case LightSettingsMoveDirection::up:
            --r;
            break;
        case LightSettingsMoveDirection::down:
            ++r;
            break;
        case LightSettingsMoveDirection::left:
            --c;
            break;
        case LightSettingsMoveDirection::right:
            ++c;
            break;
    }
    // Both lists hold at least the focused entry here, so the upper bounds are not negative. A
    // step past the edge stays put and does not wrap: down from row 2 of 3 gives 3, clamped back
    // to 2.
    r = std::clamp(r, 0, static_cast<int>(groupIDs.size()) - 1);
    c = std::clamp(c, 0, static_cast<int>(fields.size()) - 1);
    return LightSettingsCellFocus{groupIDs[static_cast<std::size_t>(r)],
                                  fields[static_cast<std::size_t>(c)]};
}

}  // namespace lumora
