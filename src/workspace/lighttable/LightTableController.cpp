#include "workspace/lighttable/LightTableController.h"

#include <algorithm>

#include "storage/OrvoStorage.h"
#include "text/Text.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

namespace {

std::string* fieldOf(OrvoLightGroupSettings& row, LightSettingsField field) {
    switch (field) {
        case LightSettingsField::channel:
            return &row.channel;
        case LightSettingsField::group:
            return &row.group;
        case LightSettingsField::type:
            return &row.type;
        case LightSettingsField::label:
            return &row.label;
        case LightSettingsField::modifier:
            return &row.modifier;
        case LightSettingsField::power:
            return &row.power;
        case LightSettingsField::meter:
            return &row.meter;
        case LightSettingsField::distance:
            return &row.distance;
        case LightSettingsField::colorTemperature:
            return &row.colorTemperature;
    }
    return &row.label;
}

std::optional<int> letterIndex(const OrvoLightGroupSettings& row) {
    auto letter = OrvoLightGroupSettings::normalizedGroupLetter(row.group);
    if (!letter) {
        return std::nullopt;
    }
    return (*letter)[0] - 'A';
}

bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

std::string trimmedLineBreaks(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isLineBreak(text[begin])) {
        ++begin;
    }
    while (end > begin && isLineBreak(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

OrvoLightSettingsTable normalizedLightTable(OrvoLightSettingsTable table) {
    table.groupCount = std::clamp(table.groupCount, 1, maxLightGroups);
    table.groups =
        OrvoLightSettingsTable::normalizedGroups(std::move(table.groups), table.groupCount);
    if (table.enabledColumns.empty()) {
        table.enabledColumns = OrvoLightSettingsTable::allColumns();
    }
    return table;
}

LightTableController::LightTableController(const WorkspaceContext& context, OrvoStorage& storage,
                                           std::function<int()> selectedSetSlot)
    : context_(context), storage_(storage), selectedSetSlot_(std::move(selectedSetSlot)) {}

std::vector<OrvoLightGroupSettings> LightTableController::visibleLightGroups() const {
    const auto& table = state_.lightSettingsTable;
    const auto count = std::min<std::size_t>(std::max(table.groupCount, 0), table.groups.size());
    return {table.groups.begin(), table.groups.begin() + static_cast<long>(count)};
}

std::vector<LightSettingsField> LightTableController::visibleLightSettingsFields() const {
    // The set is ordered by the columns' declaration order, which is the table's column order.
    const auto& columns = state_.lightSettingsTable.enabledColumns;
    return {columns.begin(), columns.end()};
}

std::string LightTableController::lightGroupValue(const Uuid& groupID,
                                                  LightSettingsField field) const {
    for (auto row : state_.lightSettingsTable.groups) {
        if (row.id == groupID) {
            return *fieldOf(row, field);
        }
    }
    return {};
}

void LightTableController::setLightGroupValue(const std::string& value, const Uuid& groupID,
                                              LightSettingsField field) {
    auto table = state_.lightSettingsTable;
    auto row = std::find_if(table.groups.begin(), table.groups.end(),
                            [&](const auto& group) { return group.id == groupID; });
    if (row == table.groups.end()) {
        return;
    }
    auto stored = trimmedLineBreaks(value);
    if (field == LightSettingsField::colorTemperature && text::trimmedWhiteSpace(stored).empty()) {
        stored = std::string(defaultLightColorTemperature);
    }
    *fieldOf(*row, field) = stored;
    publishLightTable(std::move(table));
    saveLightTable();
}

std::optional<std::string> LightTableController::nextLightGroupLetter() const {
    if (state_.lightSettingsTable.groupCount > 25) {
        return std::nullopt;
    }
    int highest = -1;
    for (const auto& row : visibleLightGroups()) {
        if (auto index = letterIndex(row)) {
            highest = std::max(highest, *index);
        }
    }
    if (highest + 1 > 25) {
        return std::nullopt;
    }
    return lightGroupLetter(highest + 1);
}

void LightTableController::addLightGroup(const std::string& letterText) {
    const auto letter = OrvoLightGroupSettings::normalizedGroupLetter(letterText);
    if (!letter || state_.lightSettingsTable.groupCount > 25) {
        return;
    }
    const int count = std::clamp(state_.lightSettingsTable.groupCount, 1, maxLightGroups);
    auto rows = OrvoLightSettingsTable::normalizedGroups(state_.lightSettingsTable.groups, count);
    std::vector<OrvoLightGroupSettings> visible(rows.begin(), rows.begin() + count);
    std::vector<OrvoLightGroupSettings> hidden(rows.begin() + count, rows.end());

    OrvoLightGroupSettings added;
    added.id = Uuid::random();
    added.group = *letter;
    visible.push_back(added);
    std::stable_sort(visible.begin(), visible.end(), [](const auto& a, const auto& b) {
        const auto left = letterIndex(a);
        const auto right = letterIndex(b);
        if (left != right) {
            if (!left || !right) {
                return left.has_value();
            }
            return *left < *right;
        }
        return text::compareLocalizedStandard(a.group, b.group) < 0;
    });
    visible.insert(visible.end(), hidden.begin(), hidden.end());

    auto table = state_.lightSettingsTable;
    table.groups = visible;
    table.groupCount = std::min(count + 1, maxLightGroups);
    publishLightTable(std::move(table));
    saveLightTable();
    context_.showStatus("Added light group " + *letter);
}

void LightTableController::removeLightGroup(const Uuid& groupID, int visibleIndex) {
    if (state_.lightSettingsTable.groupCount < 2) {
        return;
    }
    const int count = std::clamp(state_.lightSettingsTable.groupCount, 1, maxLightGroups);
    auto rows = OrvoLightSettingsTable::normalizedGroups(state_.lightSettingsTable.groups, count);
    auto row = std::find_if(rows.begin(), rows.end(),
                            [&](const auto& group) { return group.id == groupID; });
    if (row == rows.end()) {
        row = rows.begin() + std::min(count - 1, std::max(visibleIndex, 0));
    }
    rows.erase(row);
    auto table = state_.lightSettingsTable;
    table.groups = rows;
    table.groupCount = std::max(count - 1, 1);
    publishLightTable(std::move(table));
    saveLightTable();
    context_.showStatus("Removed light group");
}

void LightTableController::toggleLightSettingsColumn(LightSettingsField field) {
    auto table = state_.lightSettingsTable;
    if (table.enabledColumns.contains(field)) {
        if (table.enabledColumns.size() == 1) {
            return;
        }
        table.enabledColumns.erase(field);
    } else {
        table.enabledColumns.insert(field);
    }
    publishLightTable(std::move(table));
    saveLightTable();
}

void LightTableController::resetLightSettingsTable() {
    publishLightTable(OrvoLightSettingsTable::default_());
    saveLightTable();
    context_.showStatus("Light settings reset");
}

OrvoLightSettingsTable LightTableController::storedLightTable(int setSlot) const {
    const auto stored = storage_.loadLightSettingsTable(std::max(setSlot, 1));
    const auto& source = stored ? *stored : OrvoLightSettingsTable::default_();
    return OrvoLightSettingsTable(source.groupCount, source.groups, source.enabledColumns);
}

void LightTableController::reloadLightSettingsTable() {
    publishLightTable(storedLightTable(selectedSetSlot_()));
}

void LightTableController::publishLightTable(OrvoLightSettingsTable table) {
    context_.publish(state_, &LightTableState::lightSettingsTable,
                     normalizedLightTable(std::move(table)));
}

void LightTableController::setLightSettingsPopoverOpen(bool open) {
    state_.isLightSettingsPopoverOpen = open;
    context_.announceChange();
}

OrvoLightSettingsTable LightTableController::tableForProfile(int setSlot) const {
    if (setSlot == selectedSetSlot_()) {
        return normalizedLightTable(state_.lightSettingsTable);
    }
    // Already normal: the table's constructor fits the count, rows and columns.
    return storedLightTable(setSlot);
}

void LightTableController::clearStoredTables() {
    publishLightTable(OrvoLightSettingsTable::default_());
    storage_.clearLightSettingsTables();
    const auto& table = state_.lightSettingsTable;
    storage_.saveLightSettingsTable(table.groupCount, table.groups, table.enabledColumns, 1);
}

void LightTableController::saveLightTable() {
    const auto& table = state_.lightSettingsTable;
    storage_.saveLightSettingsTable(table.groupCount, table.groups, table.enabledColumns,
                                    selectedSetSlot_());
}

}  // namespace lumora
