/*
 * Stores the settings as JSON, reads files of several ages into the current form, and keeps Set
 * display numbers consistent. One field table drives writing, reading and the in-place update of
 * takeChanges. Reading runs in a fixed order: a default that depends on the file's age is set
 * first, the stored fields are read over it, then outdated values are replaced, and the finished
 * value is assigned to the caller's settings at the end.
 */
#include "model/OrvoSettings.h"

#include "model/StoredJson.h"

namespace lumora {

// Numbers are settled in display order, so an earlier Set wins a contested one. For slots [4, 7,
// 9] stored as 4: 2, 7: 2, 9: 1, slot 4 keeps 2, slot 7 finds 2 taken and gets 1, and slot 9 then
// finds its own 1 taken and gets 3.
void OrvoSettings::normalizeSetDisplayNumbers() {
    SlotMap<SlotMap<int>> normalized;
    for (const auto& [workspace, setSlots] : sessionSetSlots) {
        const auto stored = setDisplayNumbersBySession.find(workspace);
        std::set<int> used;
        SlotMap<int> numbers;
        for (int setSlot : setSlots) {
            std::optional<int> kept;
            if (stored != setDisplayNumbersBySession.end()) {
                const auto found = stored->second.find(setSlot);
                if (found != stored->second.end() && found->second > 0 &&
                    !used.contains(found->second)) {
                    kept = found->second;
                }
            }
            // A Set without a usable stored number gets the lowest one still free, counting from
            // 1, so gaps are filled before the range grows.
            int number = kept.value_or(1);
            if (!kept) {
                while (used.contains(number)) {
                    ++number;
                }
            }
            numbers[setSlot] = number;
            used.insert(number);
        }
        normalized[workspace] = std::move(numbers);
    }
    // The old map is replaced only after the loop, because the stored numbers are looked up in it
    // for each workspace.
    setDisplayNumbersBySession = std::move(normalized);
}

// A new member needs an entry here to be written and read. Without one, takeChanges still copies
// it, but through its whole-object fallback.
const auto orvoSettingsFields = std::tuple{
    field("selectedSetSlot", &OrvoSettings::selectedSetSlot),
    field("sessionSetSlots", &OrvoSettings::sessionSetSlots),
    field("setDisplayNumbersBySession", &OrvoSettings::setDisplayNumbersBySession),
    field("selectedSetSlotBySession", &OrvoSettings::selectedSetSlotBySession),
    field("nextSetStorageSlot", &OrvoSettings::nextSetStorageSlot),
    field("selectedCameraSlot", &OrvoSettings::selectedCameraSlot),
    field("selectedUtilityPanel", &OrvoSettings::selectedUtilityPanel),
    field("selectedSessionPanel", &OrvoSettings::selectedSessionPanel),
    field("visibleSetSlotCount", &OrvoSettings::visibleSetSlotCount),
    field("visibleCameraSlotCount", &OrvoSettings::visibleCameraSlotCount),
    field("slotLabelStyle", &OrvoSettings::slotLabelStyle),
    field("cameraSlotMode", &OrvoSettings::cameraSlotMode),
    field("sessionWorkflowMode", &OrvoSettings::sessionWorkflowMode),
    field("multiWindowEnabled", &OrvoSettings::multiWindowEnabled),
    field("lockedSetSlots", &OrvoSettings::lockedSetSlots),
    field("autoPilotEnabled", &OrvoSettings::autoPilotEnabled),
    // Never read back: only its presence tells an older file apart.
    field("keepAboveOtherWindows", &OrvoSettings::keepAboveOtherWindows, FieldRule::writtenOnly),
    field("dockEdge", &OrvoSettings::dockEdge),
    field("windowStackingMode", &OrvoSettings::windowStackingMode),
    field("themeColor", &OrvoSettings::themeColor),
    field("referenceFileScope", &OrvoSettings::referenceFileScope),
    field("folderRefreshCadence", &OrvoSettings::folderRefreshCadence),
    field("allowMobileHelperChanges", &OrvoSettings::allowMobileHelperChanges),
    field("watchConnectionMode", &OrvoSettings::watchConnectionMode),
    field("appLanguage", &OrvoSettings::appLanguage),
    field("moodboardWatchesCaptureOneAlbum", &OrvoSettings::moodboardWatchesCaptureOneAlbum),
    field("moodboardCaptureOneAlbumID", &OrvoSettings::moodboardCaptureOneAlbumID),
    field("moodboardCaptureOneAlbumIDs", &OrvoSettings::moodboardCaptureOneAlbumIDs),
    field("lastExposureBracketOptions", &OrvoSettings::lastExposureBracketOptions),
    field("lastFocusBracketOptions", &OrvoSettings::lastFocusBracketOptions),
    field("lastPlateCaptureOptions", &OrvoSettings::lastPlateCaptureOptions),
};

bool OrvoSettings::takeChanges(const OrvoSettings& next) {
    // The field pass runs first, so the comparison after it finds only differences that pass left
    // behind. The fallback assigns the whole object, and references into its containers may then
    // no longer hold.
    const bool changed = takeChangedFields(*this, next, orvoSettingsFields);
    if (*this != next) {
        // A member the field table does not list.
        *this = next;
        return true;
    }
    return changed;
}

void to_json(Json& json, const OrvoSettings& settings) {
    writeFields(json, settings, orvoSettingsFields);
}

void from_json(const Json& json, OrvoSettings& settings) {
    OrvoSettings decoded;
    // A file without a stacking mode is older: one that kept the strip above other windows
    // used a normal window, one without that key reserved the area.
    decoded.windowStackingMode = json.contains("keepAboveOtherWindows")
                                     ? WindowStackingMode::normalWindow
                                     : WindowStackingMode::reserveArea;
    // Has to follow the stacking mode choice above: a stored mode overwrites it, a missing one
    // leaves it standing. Only the presence of the older key counts, so a stored false also gives
    // normalWindow.
    readFields(json, decoded, orvoSettingsFields);
    decoded.selectedSessionPanel = selectableSessionPanel(decoded.selectedSessionPanel);
    // Files may still hold this colour; it is read and then replaced by the default one.
    if (decoded.themeColor == ThemeColor::captureOne) {
        decoded.themeColor = ThemeColor::orange;
    }
    // Carries the single album over to the list: "a" with an empty list gives ["a"]. A list that
    // already has entries wins, and the single value is kept in both cases.
    if (decoded.moodboardCaptureOneAlbumIDs.empty() && decoded.moodboardCaptureOneAlbumID) {
        decoded.moodboardCaptureOneAlbumIDs = {*decoded.moodboardCaptureOneAlbumID};
    }
    settings = std::move(decoded);
}

}  // namespace lumora
