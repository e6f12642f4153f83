/*
 * Edits the light settings table of the selected Set, which holds one row per light group and a
 * set of enabled columns. An edit copies the table from state, changes the copy, passes it to
 * publishLightTable, which normalizes it, and then calls saveLightTable. Saving writes what state
 * holds, so it must come after publishing. The first groupCount rows are the visible ones, and
 * rows behind them are kept as hidden rows. Reloading goes from storage to state and saves
 * nothing.
 */
#include <algorithm>

#include "storage/OrvoStorage.h"
#include "text/Text.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

namespace {

// Gives a pointer into the row, so reading and writing share one mapping from column to member.
// The pointer is good only as long as the row itself.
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

// Zero-based place of the row's letter, so C gives 2; empty when the group text does not normalize
// to a letter.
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

// Removes line breaks at the two ends only: a break between two words stays, and so do spaces.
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

std::vector<OrvoLightGroupSettings> DockViewModel::visibleLightGroups() const {
    const auto& table = state_.lightSettingsTable;
    // groupCount may disagree with the rows, so it is limited at both ends: a count of 5 with 3
    // rows gives 3, and a negative count gives none.
    const auto count = std::min<std::size_t>(std::max(table.groupCount, 0), table.groups.size());
    return {table.groups.begin(), table.groups.begin() + static_cast<long>(count)};
}

std::vector<LightSettingsField> DockViewModel::visibleLightSettingsFields() const {
    // The set is ordered by the columns' declaration order, which is the table's column order.
    const auto& columns = state_.lightSettingsTable.enabledColumns;
    return {columns.begin(), columns.end()};
}

std::string DockViewModel::lightGroupValue(const Uuid& groupID, LightSettingsField field) const {
    // Each row is copied because fieldOf wants a mutable one and this method is const. An unknown
    // ID gives an empty string.
    for (auto row : state_.lightSettingsTable.groups) {
        if (row.id == groupID) {
            return *fieldOf(row, field);
        }
    }
    return {};
}

void DockViewModel::setLightGroupValue(const std::string& value, const Uuid& groupID,
                                       LightSettingsField field) {
    auto table = state_.lightSettingsTable;
    auto row = std::find_if(table.groups.begin(), table.groups.end(),
                            [&](const auto& group) { return group.id == groupID; });
    // An edit for a row that is no longer in the table is dropped, with nothing published or
    // saved.
    if (row == table.groups.end()) {
        return;
    }
    auto stored = trimmedLineBreaks(value);
    // A blank colour temperature turns into the default, while other fields may be blank. The
    // trimmed text serves only for the test; spaces around a real value are stored.
    if (field == LightSettingsField::colorTemperature && text::trimmedWhiteSpace(stored).empty()) {
        stored = std::string(defaultLightColorTemperature);
    }
    *fieldOf(*row, field) = stored;
    publishLightTable(std::move(table));
    saveLightTable();
}

// Offers the letter after the highest visible one and does not fill gaps: with A and D in use it
// gives E.
std::optional<std::string> DockViewModel::nextLightGroupLetter() const {
    if (state_.lightSettingsTable.groupCount > 25) {
        return std::nullopt;
    }
    // Starting at -1 makes the first offer A when no visible row has a letter.
    int highest = -1;
    for (const auto& row : visibleLightGroups()) {
        if (auto index = letterIndex(row)) {
            highest = std::max(highest, *index);
        }
    }
    // Index 25 is Z, so a visible Z ends the offers even if earlier letters are free.
    if (highest + 1 > 25) {
        return std::nullopt;
    }
    return lightGroupLetter(highest + 1);
}

void DockViewModel::addLightGroup(const std::string& letterText) {
    const auto letter = OrvoLightGroupSettings::normalizedGroupLetter(letterText);
    if (!letter || state_.lightSettingsTable.groupCount > 25) {
        return;
    }
    // The split below takes the first count rows by position, so normalizedGroups has to return at
    // least that many.
    const int count = std::clamp(state_.lightSettingsTable.groupCount, 1, maxLightGroups);
    auto rows = OrvoLightSettingsTable::normalizedGroups(state_.lightSettingsTable.groups, count);
    std::vector<OrvoLightGroupSettings> visible(rows.begin(), rows.begin() + count);
    // Hidden rows are set aside so that the sort cannot move one of them into the visible part.
    std::vector<OrvoLightGroupSettings> hidden(rows.begin() + count, rows.end());

    OrvoLightGroupSettings added;
    added.id = Uuid::random();
    added.group = *letter;
    visible.push_back(added);
    // Rows with a letter come first in letter order, then the rest by their text. The sort is
    // stable and the new row was appended last, so it lands behind a row with the same group text.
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
    // The count grows together with the visible part: going from 3 to 4 shows the new row and
    // leaves the hidden ones hidden.
    table.groupCount = std::min(count + 1, maxLightGroups);
    publishLightTable(std::move(table));
    saveLightTable();
    publish(&DockViewModelState::statusMessage, "Added light group " + *letter);
}

// Removes the row with the given ID and refuses to go below one group.
void DockViewModel::removeLightGroup(const Uuid& groupID, int visibleIndex) {
    if (state_.lightSettingsTable.groupCount < 2) {
        return;
    }
    const int count = std::clamp(state_.lightSettingsTable.groupCount, 1, maxLightGroups);
    auto rows = OrvoLightSettingsTable::normalizedGroups(state_.lightSettingsTable.groups, count);
    auto row = std::find_if(rows.begin(), rows.end(),
                            [&](const auto& group) { return group.id == groupID; });
    if (row == rows.end()) {
        // When the ID is not found, the position decides, limited to the visible rows: with three
        // groups, index 7 removes the third and -1 the first.
        row = rows.begin() + std::min(count - 1, std::max(visibleIndex, 0));
    }
    rows.erase(row);
    auto table = state_.lightSettingsTable;
    table.groups = rows;
    table.groupCount = std::max(count - 1, 1);
    publishLightTable(std::move(table));
    saveLightTable();
    publish(&DockViewModelState::statusMessage, std::string("Removed light group"));
}

void DockViewModel::toggleLightSettingsColumn(LightSettingsField field) {
    auto table = state_.lightSettingsTable;
    if (table.enabledColumns.contains(field)) {
        // The last enabled column cannot be switched off, so the table keeps at least one.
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

void DockViewModel::resetLightSettingsTable() {
    publishLightTable(OrvoLightSettingsTable::default_());
    saveLightTable();
    publish(&DockViewModelState::statusMessage, std::string("Light settings reset"));
}

// Slots below 1 read slot 1, and a slot with nothing stored gets the default table.
OrvoLightSettingsTable DockViewModel::storedLightTable(int setSlot) const {
    const auto stored = storage_.loadLightSettingsTable(std::max(setSlot, 1));
    const auto& source = stored ? *stored : OrvoLightSettingsTable::default_();
    return OrvoLightSettingsTable(source.groupCount, source.groups, source.enabledColumns);
}

void DockViewModel::reloadLightSettingsTable() {
    publishLightTable(storedLightTable(selectedSetSlot()));
}

// The edits and the reload above all pass through here, so none of them has to normalize its table
// first.
void DockViewModel::publishLightTable(OrvoLightSettingsTable table) {
    publish(&DockViewModelState::lightSettingsTable,
            detail::normalizedLightTable(std::move(table)));
}

// Takes the table from state rather than as an argument, so storage receives the normalized form.
void DockViewModel::saveLightTable() {
    const auto& table = state_.lightSettingsTable;
    storage_.saveLightSettingsTable(table.groupCount, table.groups, table.enabledColumns,
                                    selectedSetSlot());
}

}  // namespace lumora
