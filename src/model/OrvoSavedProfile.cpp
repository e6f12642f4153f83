#include "model/OrvoSavedProfile.h"

namespace lumora {

void to_json(Json& json, const OrvoSavedProfile& profile) {
    json = Json::object();
    writeField(json, "name", profile.name);
    writeField(json, "savedAt", profile.savedAt);
    writeField(json, "sourceSetSlots", profile.sourceSetSlots);
    writeField(json, "sourceWorkspaceSlot", profile.sourceWorkspaceSlot);
    writeField(json, "orvoSettings", profile.orvoSettings);
    writeField(json, "setNames", profile.setNames);
    writeField(json, "setNotes", profile.setNotes);
    writeField(json, "setNotesMeasurements", profile.setNotesMeasurements);
    writeField(json, "assignments", profile.assignments);
    writeField(json, "sessionAssignments", profile.sessionAssignments);
    writeField(json, "presets", profile.presets);
    writeField(json, "folderConfig", profile.folderConfig);
    writeField(json, "lightSettingsTable", profile.lightSettingsTable);
    writeField(json, "captureOneAdjustState", profile.captureOneAdjustState);
    writeField(json, "lightSettingsTablesBySet", profile.lightSettingsTablesBySet);
    writeField(json, "captureOneAdjustStatesBySet", profile.captureOneAdjustStatesBySet);
}

void from_json(const Json& json, OrvoSavedProfile& profile) {
    profile = OrvoSavedProfile{};
    requireField(json, "name", profile.name);
    requireField(json, "savedAt", profile.savedAt);
    requireField(json, "orvoSettings", profile.orvoSettings);
    readField(json, "sourceWorkspaceSlot", profile.sourceWorkspaceSlot);
    if (profile.sourceWorkspaceSlot < 2) {
        profile.sourceWorkspaceSlot = 1;
    }
    std::optional<std::vector<int>> sourceSetSlots;
    readField(json, "sourceSetSlots", sourceSetSlots);
    if (sourceSetSlots) {
        profile.sourceSetSlots = std::move(*sourceSetSlots);
    } else if (auto found = profile.orvoSettings.sessionSetSlots.find(profile.sourceWorkspaceSlot);
               found != profile.orvoSettings.sessionSetSlots.end()) {
        profile.sourceSetSlots = found->second;
    }
    readField(json, "setNames", profile.setNames);
    readField(json, "setNotes", profile.setNotes);
    readField(json, "setNotesMeasurements", profile.setNotesMeasurements);
    readField(json, "assignments", profile.assignments);
    readField(json, "sessionAssignments", profile.sessionAssignments);
    readField(json, "presets", profile.presets);
    readField(json, "folderConfig", profile.folderConfig);
    readField(json, "lightSettingsTable", profile.lightSettingsTable);
    readField(json, "captureOneAdjustState", profile.captureOneAdjustState);
    readField(json, "lightSettingsTablesBySet", profile.lightSettingsTablesBySet);
    readField(json, "captureOneAdjustStatesBySet", profile.captureOneAdjustStatesBySet);
}

}  // namespace lumora
