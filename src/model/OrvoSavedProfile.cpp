/*
 * Writes a saved profile as JSON and reads it back through one shared field table, so both
 * directions use the same keys. Reading decodes into a separate value, corrects the workspace
 * slot, and uses the corrected slot to fill in a Set list the file lacks. The caller's profile is
 * replaced last, so a decode that throws leaves it as it was.
 */
#include "model/OrvoSavedProfile.h"

#include "model/StoredJson.h"

namespace lumora {

const auto orvoSavedProfileFields = std::tuple{
    requiredField("name", &OrvoSavedProfile::name),
    requiredField("savedAt", &OrvoSavedProfile::savedAt),
    field("sourceSetSlots", &OrvoSavedProfile::sourceSetSlots),
    field("sourceWorkspaceSlot", &OrvoSavedProfile::sourceWorkspaceSlot),
    requiredField("orvoSettings", &OrvoSavedProfile::orvoSettings),
    field("setNames", &OrvoSavedProfile::setNames),
    field("setNotes", &OrvoSavedProfile::setNotes),
    field("setNotesMeasurements", &OrvoSavedProfile::setNotesMeasurements),
    field("assignments", &OrvoSavedProfile::assignments),
    field("sessionAssignments", &OrvoSavedProfile::sessionAssignments),
    field("presets", &OrvoSavedProfile::presets),
    field("folderConfig", &OrvoSavedProfile::folderConfig),
    field("lightSettingsTable", &OrvoSavedProfile::lightSettingsTable),
    field("captureOneAdjustState", &OrvoSavedProfile::captureOneAdjustState),
    field("lightSettingsTablesBySet", &OrvoSavedProfile::lightSettingsTablesBySet),
    field("captureOneAdjustStatesBySet", &OrvoSavedProfile::captureOneAdjustStatesBySet),
};

void to_json(Json& json, const OrvoSavedProfile& profile) {
    writeFields(json, profile, orvoSavedProfileFields);
}

void from_json(const Json& json, OrvoSavedProfile& profile) {
    auto decoded = decodedFields(json, orvoSavedProfileFields);
    // Must come before the Set list lookup below, which uses this slot as its key. A slot of 0 or
    // -4 becomes 1, while 2 stays 2.
    if (decoded.sourceWorkspaceSlot < 2) {
        decoded.sourceWorkspaceSlot = 1;
    }
    // A profile saved before it named its Sets took those of its workspace.
    if (auto stored = json.find("sourceSetSlots"); stored == json.end() || stored->is_null()) {
        // A stored empty list counts as present and is kept. With slot 2 and settings holding 1:
        // [1] and 2: [2, 5], the profile gets [2, 5]; without an entry for the slot, the list
        // stays as decoded.
        const auto& sessionSetSlots = decoded.orvoSettings.sessionSetSlots;
        if (auto found = sessionSetSlots.find(decoded.sourceWorkspaceSlot);
            found != sessionSetSlots.end()) {
            decoded.sourceSetSlots = found->second;
        }
    }
    profile = std::move(decoded);
}

}  // namespace lumora
