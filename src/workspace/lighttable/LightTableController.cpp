/*
 * Keeps the light table the strip shows in step with the table stored for the selected Set, and
 * carries out the user's edits of it. An edit goes through editLightTable as a function that takes
 * a table and returns the changed one, or nothing to refuse. That function picks the table to
 * start from inside the storage's update call, then publishes the outcome and reports whether the
 * edit was stored. The member lastStored_ remembers the file's table as last read or written,
 * apart from the shown one, so a write by somebody else can be noticed. Published tables pass
 * through normalizedLightTable first.
 */
#include "workspace/lighttable/LightTableController.h"

#include <algorithm>

#include "storage/OrvoStorage.h"
#include "text/Text.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

namespace {

// Points into the row itself, so a caller can read or assign the field through the result; the
// pointer is good only as long as the row is.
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
    // Reached only by a value outside the enumeration, so that the result is never null.
    return &row.label;
}

// Zero-based position in the alphabet, so "C" gives 2; none for a row whose group does not
// normalize to a letter.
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

// Strips line breaks from both ends and leaves spaces and inner line breaks alone; text made of
// line breaks alone comes out empty.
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

// What the strip shows for a stored table, or for none: the table's constructor widens a small
// untouched table, as a reload always did.
OrvoLightSettingsTable shownLightTable(const std::optional<OrvoLightSettingsTable>& stored) {
    const auto& source = stored ? *stored : OrvoLightSettingsTable::default_();
    return OrvoLightSettingsTable(source.groupCount, source.groups, source.enabledColumns);
}

}  // namespace

OrvoLightSettingsTable normalizedLightTable(OrvoLightSettingsTable table) {
    // The count is clamped before the rows are fitted, because the rows are fitted to it: a count
    // of 0 becomes 1 first.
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
    // Rows past groupCount stay in the table but are hidden. Taking the smaller of count and row
    // number keeps the range inside the vector, and a negative count gives no rows.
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
    // Each row is copied because fieldOf needs one it may change, while this method is const. An
    // unknown ID reads as empty text.
    for (auto row : state_.lightSettingsTable.groups) {
        if (row.id == groupID) {
            return *fieldOf(row, field);
        }
    }
    return {};
}

void LightTableController::setLightGroupValue(const std::string& value, const Uuid& groupID,
                                              LightSettingsField field) {
    auto stored = trimmedLineBreaks(value);
    // A color temperature of nothing but white space is replaced by the default, so that field is
    // never stored blank; other fields may be.
    if (field == LightSettingsField::colorTemperature && text::trimmedWhiteSpace(stored).empty()) {
        stored = std::string(defaultLightColorTemperature);
    }
    editLightTable([&](OrvoLightSettingsTable table) -> std::optional<OrvoLightSettingsTable> {
        auto row = std::find_if(table.groups.begin(), table.groups.end(),
                                [&](const auto& group) { return group.id == groupID; });
        // The ID is looked up in the table the edit starts from, which may be one another writer
        // stored without this row; then nothing is changed.
        if (row == table.groups.end()) {
            return std::nullopt;
        }
        *fieldOf(*row, field) = stored;
        return table;
    });
}

// Continues after the highest visible letter instead of filling gaps: with A and C visible,
// highest is 2 and index 3 is used, not the free 1. With no lettered row, -1 leads to index 0. A
// visible Z ends the sequence even when the table has fewer than 26 rows.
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
    if (!letter) {
        return;
    }
    const bool added =
        editLightTable([&](OrvoLightSettingsTable table) -> std::optional<OrvoLightSettingsTable> {
            if (table.groupCount > 25) {
                return std::nullopt;
            }
            const int count = std::clamp(table.groupCount, 1, maxLightGroups);
            auto rows = OrvoLightSettingsTable::normalizedGroups(table.groups, count);
            // Hidden rows are set apart so that sorting cannot pull one of them into the visible
            // range.
            std::vector<OrvoLightGroupSettings> visible(rows.begin(), rows.begin() + count);
            std::vector<OrvoLightGroupSettings> hidden(rows.begin() + count, rows.end());

            OrvoLightGroupSettings added;
            added.id = Uuid::random();
            added.group = *letter;
            visible.push_back(added);
            // Lettered rows come first in letter order, then those without a letter by their text.
            // A letter already in use is not refused; the sort is stable, so where the texts
            // compare equal too, the new row lands behind the older one.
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
            table.groups = visible;
            // The count grows with the inserted row: 3 visible rows become 4, and the hidden ones
            // follow from index 4 on.
            table.groupCount = std::min(count + 1, maxLightGroups);
            return table;
        });
    if (added) {
        context_.showStatus("Added light group " + *letter);
    }
}

void LightTableController::removeLightGroup(const Uuid& groupID, int visibleIndex) {
    const bool removed =
        editLightTable([&](OrvoLightSettingsTable table) -> std::optional<OrvoLightSettingsTable> {
            // The last remaining group cannot be removed.
            if (table.groupCount < 2) {
                return std::nullopt;
            }
            const int count = std::clamp(table.groupCount, 1, maxLightGroups);
            auto rows = OrvoLightSettingsTable::normalizedGroups(table.groups, count);
            auto row = std::find_if(rows.begin(), rows.end(),
                                    [&](const auto& group) { return group.id == groupID; });
            if (row == rows.end()) {
                // When the ID is not in the table, the row's position decides, held within the
                // visible rows: with 3 visible, index 7 takes row 2 and a negative index takes row
                // 0.
                row = rows.begin() + std::min(count - 1, std::max(visibleIndex, 0));
            }
            rows.erase(row);
            table.groups = rows;
            // Lowering the count along with the erase keeps the first hidden row from sliding into
            // view.
            table.groupCount = std::max(count - 1, 1);
            return table;
        });
    if (removed) {
        context_.showStatus("Removed light group");
    }
}

void LightTableController::toggleLightSettingsColumn(LightSettingsField field) {
    editLightTable([field](OrvoLightSettingsTable table) -> std::optional<OrvoLightSettingsTable> {
        if (table.enabledColumns.contains(field)) {
            // The last column stays on: normalizedLightTable turns an empty set into all columns,
            // so switching it off would bring every column back.
            if (table.enabledColumns.size() == 1) {
                return std::nullopt;
            }
            table.enabledColumns.erase(field);
        } else {
            table.enabledColumns.insert(field);
        }
        return table;
    });
}

void LightTableController::resetLightSettingsTable() {
    if (editLightTable(
            [](const OrvoLightSettingsTable&) { return OrvoLightSettingsTable::default_(); })) {
        context_.showStatus("Light settings reset");
    }
}

// Returns true when the edit gave a table and the write was not refused, even if that table equals
// the old one; a reset of an untouched table therefore still reports success.
bool LightTableController::editLightTable(const TableEdit& edit) {
    std::optional<OrvoLightSettingsTable> stored;
    OrvoLightSettingsTable base;
    std::optional<OrvoLightSettingsTable> edited;
    const auto written = storage_.updateLightSettingsTable(
        selectedSetSlot_(), [&](std::optional<OrvoLightSettingsTable> onDisk) {
            // Another strip or the phone wrote the Set's table since this strip read it: the
            // edit applies to theirs, or the whole shown table would be stored over it.
            base = onDisk == lastStored_ ? state_.lightSettingsTable : shownLightTable(onDisk);
            // Moved only after the comparison above has read it; it is kept so that lastStored_
            // can follow the file when the edit gives nothing or the write fails.
            stored = std::move(onDisk);
            if (auto next = edit(base)) {
                edited = normalizedLightTable(std::move(*next));
            }
            return edited;
        });
    // A refused write leaves the file as it was, and the table shown stays the one saved.
    if (showFailedSave(context_, written, "the light settings")) {
        // Shows the table the edit started from, which may be another writer's newer one, without
        // the refused change.
        publishLightTable(base);
        lastStored_ = stored;
        return false;
    }
    // An edit that gave nothing still publishes its base, so a table somebody else stored appears
    // here as well.
    publishLightTable(edited ? *edited : base);
    lastStored_ = edited ? edited : stored;
    return edited.has_value();
}

OrvoLightSettingsTable LightTableController::storedLightTable(int setSlot) const {
    return shownLightTable(storage_.loadLightSettingsTable(std::max(setSlot, 1)));
}

void LightTableController::reloadLightSettingsTable() {
    lastStored_ = storage_.loadLightSettingsTable(std::max(selectedSetSlot_(), 1));
    publishLightTable(shownLightTable(lastStored_));
}

void LightTableController::takeInStoredTable() {
    auto stored = storage_.loadLightSettingsTable(std::max(selectedSetSlot_(), 1));
    // Compared with the last known file content, not with the shown table, which may have been
    // widened or normalized and so differ although nobody wrote.
    if (stored == lastStored_) {
        return;
    }
    lastStored_ = std::move(stored);
    publishLightTable(shownLightTable(lastStored_));
}

void LightTableController::publishLightTable(OrvoLightSettingsTable table) {
    context_.publish(state_, &LightTableState::lightSettingsTable,
                     normalizedLightTable(std::move(table)));
}

void LightTableController::setLightSettingsPopoverOpen(bool open) {
    // Set directly and announced on each call, even when the value is the same.
    state_.isLightSettingsPopoverOpen = open;
    context_.announceChange();
}

OrvoLightSettingsTable LightTableController::tableForProfile(int setSlot) const {
    // The selected Set answers with the table on the strip, without reading storage; another Set's
    // table is read from its file.
    if (setSlot == selectedSetSlot_()) {
        return normalizedLightTable(state_.lightSettingsTable);
    }
    // Already normal: the table's constructor fits the count, rows and columns.
    return storedLightTable(setSlot);
}

void LightTableController::clearStoredTables() {
    // Published first, because the save below takes its values from the shown state. The default
    // goes to slot 1 whichever Set is selected, and lastStored_ is then read again for the
    // selected slot so that the next edit compares with what is there now.
    publishLightTable(OrvoLightSettingsTable::default_());
    storage_.clearLightSettingsTables();
    const auto& table = state_.lightSettingsTable;
    storage_.saveLightSettingsTable(table.groupCount, table.groups, table.enabledColumns, 1);
    lastStored_ = storage_.loadLightSettingsTable(std::max(selectedSetSlot_(), 1));
}

void LightTableController::saveLightTable() {
    const auto table = normalizedLightTable(state_.lightSettingsTable);
    // Stores the whole shown table and ignores what the file holds, unlike editLightTable, which
    // starts from the file's table when that has changed.
    const auto written = storage_.updateLightSettingsTable(
        selectedSetSlot_(), [&](const auto&) { return std::optional(table); });
    if (showFailedSave(context_, written, "the light settings")) {
        // After a refused write the strip goes back to the last table known to be stored.
        publishLightTable(shownLightTable(lastStored_));
        return;
    }
    lastStored_ = table;
}

}  // namespace lumora
