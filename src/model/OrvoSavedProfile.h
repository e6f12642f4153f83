#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/CameraAssignment.h"
#include "model/CaptureOneAdjustState.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/Date.h"
#include "model/FolderConfig.h"
#include "model/JsonFwd.h"
#include "model/OrvoLightSettingsTable.h"
#include "model/OrvoSettings.h"
#include "model/SavedPreset.h"
#include "model/SetNotesMeasurements.h"
#include "model/SlotMap.h"

namespace lumora {

// A named snapshot of a whole workspace, saved by the user and loaded later. Beside its record
// file the store keeps a copy of the storage root as it was at save time.
struct OrvoSavedProfile {
    // As the user typed it; the file name is derived from it.
    std::string name;
    Date savedAt{};
    // The Set slots of the saved workspace, in order.
    std::vector<int> sourceSetSlots;
    // The workspace (1 or 2) the preset was saved from.
    int sourceWorkspaceSlot = 1;
    OrvoSettings orvoSettings;
    SlotMap<std::string> setNames;
    SlotMap<std::string> setNotes;
    SlotMap<SetNotesMeasurements> setNotesMeasurements;
    SlotMap<CameraAssignment> assignments;
    SlotMap<CaptureOneSessionAssignment> sessionAssignments;
    // Keyed "<camera key>__slot<set>".
    std::map<std::string, SavedPreset> presets;
    FolderConfig folderConfig;
    // Of the selected Set; the default table unless set.
    OrvoLightSettingsTable lightSettingsTable;
    CaptureOneAdjustState captureOneAdjustState = CaptureOneAdjustState::empty();
    SlotMap<OrvoLightSettingsTable> lightSettingsTablesBySet;
    SlotMap<CaptureOneAdjustState> captureOneAdjustStatesBySet;

    bool operator==(const OrvoSavedProfile&) const = default;
};

// Writes all sixteen keys.
void to_json(Json& json, const OrvoSavedProfile& profile);
// Requires "name", "savedAt" and "orvoSettings". A workspace slot below 2 reads as 1; a
// missing Set list is taken from the settings' list for that workspace.
void from_json(const Json& json, OrvoSavedProfile& profile);

}  // namespace lumora
