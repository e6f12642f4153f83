#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/OrvoLightSettingsTable.h"
#include "model/Uuid.h"

namespace lumora {

class OrvoStorage;
class WorkspaceContext;

struct LightTableState {
    // The selected Set's table, always normalised.
    OrvoLightSettingsTable lightSettingsTable;
    bool isLightSettingsPopoverOpen = false;
};

// The light settings table of the selected Set: its rows and columns as the popover edits
// them, stored per Set at every edit. The phone writes a Set's table too, through either strip:
// every edit reads the Set's file first and, when someone else changed it since this strip
// read it, applies to the stored table rather than to the one shown.
class LightTableController {
public:
    LightTableController(const WorkspaceContext& context, OrvoStorage& storage,
                         std::function<int()> selectedSetSlot);

    const LightTableState& state() const { return state_; }

    std::vector<OrvoLightGroupSettings> visibleLightGroups() const;
    std::vector<LightSettingsField> visibleLightSettingsFields() const;
    std::string lightGroupValue(const Uuid& groupID, LightSettingsField field) const;
    void setLightGroupValue(const std::string& value, const Uuid& groupID,
                            LightSettingsField field);
    std::optional<std::string> nextLightGroupLetter() const;
    void addLightGroup(const std::string& letter);
    void removeLightGroup(const Uuid& groupID, int visibleIndex);
    void toggleLightSettingsColumn(LightSettingsField field);
    void resetLightSettingsTable();
    // A view's write: announced, changed or not.
    void setLightSettingsPopoverOpen(bool open);

    // Reads the selected Set's stored table (or the default one).
    void reloadLightSettingsTable();
    // Shows the selected Set's stored table when its file changed since this strip last read
    // or wrote it; otherwise the shown table stays as it is.
    void takeInStoredTable();
    // Writes the shown table to the selected Set's file.
    void saveLightTable();
    // The table a whole-workspace preset keeps for a Set: the shown one for the selected Set,
    // the stored one for the others.
    OrvoLightSettingsTable tableForProfile(int setSlot) const;
    // Every Set's stored table dropped; the first Set starts again from the default table.
    void clearStoredTables();

private:
    using TableEdit = std::function<std::optional<OrvoLightSettingsTable>(OrvoLightSettingsTable)>;

    // The Set's stored table, or the default one, through the table's constructor.
    OrvoLightSettingsTable storedLightTable(int setSlot) const;
    void publishLightTable(OrvoLightSettingsTable table);
    // Applies the edit (none: nothing to change) to the selected Set's table as it stands on
    // disk and stores the result; true when something was stored.
    bool editLightTable(const TableEdit& edit);

    const WorkspaceContext& context_;
    OrvoStorage& storage_;
    std::function<int()> selectedSetSlot_;
    LightTableState state_;
    // What the selected Set's file held when this strip last read or wrote it (none: no
    // file); a different content on disk was written by someone else.
    std::optional<OrvoLightSettingsTable> lastStored_;
};

// Count within 1...26, rows fitted to it, never an empty column set. Unlike the table's own
// constructor this never raises a small table to the default size, so a Set or a preset keeps
// a small table as small as it was.
OrvoLightSettingsTable normalizedLightTable(OrvoLightSettingsTable table);

}  // namespace lumora
