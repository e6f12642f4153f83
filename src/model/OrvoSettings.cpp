#include "model/OrvoSettings.h"

namespace lumora {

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
    setDisplayNumbersBySession = std::move(normalized);
}

void to_json(Json& json, const OrvoSettings& settings) {
    json = Json::object();
    writeField(json, "selectedSetSlot", settings.selectedSetSlot);
    writeField(json, "sessionSetSlots", settings.sessionSetSlots);
    writeField(json, "setDisplayNumbersBySession", settings.setDisplayNumbersBySession);
    writeField(json, "selectedSetSlotBySession", settings.selectedSetSlotBySession);
    writeField(json, "nextSetStorageSlot", settings.nextSetStorageSlot);
    writeField(json, "selectedCameraSlot", settings.selectedCameraSlot);
    writeField(json, "selectedUtilityPanel", settings.selectedUtilityPanel);
    writeField(json, "selectedSessionPanel", settings.selectedSessionPanel);
    writeField(json, "visibleSetSlotCount", settings.visibleSetSlotCount);
    writeField(json, "visibleCameraSlotCount", settings.visibleCameraSlotCount);
    writeField(json, "slotLabelStyle", settings.slotLabelStyle);
    writeField(json, "cameraSlotMode", settings.cameraSlotMode);
    writeField(json, "sessionWorkflowMode", settings.sessionWorkflowMode);
    writeField(json, "multiWindowEnabled", settings.multiWindowEnabled);
    writeField(json, "lockedSetSlots", settings.lockedSetSlots);
    writeField(json, "autoPilotEnabled", settings.autoPilotEnabled);
    writeField(json, "keepAboveOtherWindows", settings.keepAboveOtherWindows);
    writeField(json, "dockEdge", settings.dockEdge);
    writeField(json, "windowStackingMode", settings.windowStackingMode);
    writeField(json, "themeColor", settings.themeColor);
    writeField(json, "referenceFileScope", settings.referenceFileScope);
    writeField(json, "folderRefreshCadence", settings.folderRefreshCadence);
    writeField(json, "allowMobileHelperChanges", settings.allowMobileHelperChanges);
    writeField(json, "watchConnectionMode", settings.watchConnectionMode);
    writeField(json, "appLanguage", settings.appLanguage);
    writeField(json, "moodboardWatchesCaptureOneAlbum", settings.moodboardWatchesCaptureOneAlbum);
    writeField(json, "moodboardCaptureOneAlbumID", settings.moodboardCaptureOneAlbumID);
    writeField(json, "moodboardCaptureOneAlbumIDs", settings.moodboardCaptureOneAlbumIDs);
    writeField(json, "lastExposureBracketOptions", settings.lastExposureBracketOptions);
    writeField(json, "lastFocusBracketOptions", settings.lastFocusBracketOptions);
    writeField(json, "lastPlateCaptureOptions", settings.lastPlateCaptureOptions);
}

void from_json(const Json& json, OrvoSettings& settings) {
    OrvoSettings decoded;
    readField(json, "selectedSetSlot", decoded.selectedSetSlot);
    readField(json, "sessionSetSlots", decoded.sessionSetSlots);
    readField(json, "setDisplayNumbersBySession", decoded.setDisplayNumbersBySession);
    readField(json, "selectedSetSlotBySession", decoded.selectedSetSlotBySession);
    readField(json, "nextSetStorageSlot", decoded.nextSetStorageSlot);
    readField(json, "selectedCameraSlot", decoded.selectedCameraSlot);
    readField(json, "selectedUtilityPanel", decoded.selectedUtilityPanel);
    readField(json, "selectedSessionPanel", decoded.selectedSessionPanel);
    decoded.selectedSessionPanel = selectableSessionPanel(decoded.selectedSessionPanel);
    readField(json, "visibleSetSlotCount", decoded.visibleSetSlotCount);
    readField(json, "visibleCameraSlotCount", decoded.visibleCameraSlotCount);
    readField(json, "slotLabelStyle", decoded.slotLabelStyle);
    readField(json, "cameraSlotMode", decoded.cameraSlotMode);
    readField(json, "sessionWorkflowMode", decoded.sessionWorkflowMode);
    readField(json, "multiWindowEnabled", decoded.multiWindowEnabled);
    readField(json, "lockedSetSlots", decoded.lockedSetSlots);
    readField(json, "autoPilotEnabled", decoded.autoPilotEnabled);
    // keepAboveOtherWindows is never read back: only its presence tells an older file apart.
    readField(json, "dockEdge", decoded.dockEdge);
    decoded.windowStackingMode = json.contains("keepAboveOtherWindows")
                                     ? WindowStackingMode::normalWindow
                                     : WindowStackingMode::reserveArea;
    readField(json, "windowStackingMode", decoded.windowStackingMode);
    readField(json, "themeColor", decoded.themeColor);
    if (decoded.themeColor == ThemeColor::captureOne) {
        decoded.themeColor = ThemeColor::orange;
    }
    readField(json, "referenceFileScope", decoded.referenceFileScope);
    readField(json, "folderRefreshCadence", decoded.folderRefreshCadence);
    readField(json, "allowMobileHelperChanges", decoded.allowMobileHelperChanges);
    readField(json, "watchConnectionMode", decoded.watchConnectionMode);
    readField(json, "appLanguage", decoded.appLanguage);
    readField(json, "moodboardWatchesCaptureOneAlbum", decoded.moodboardWatchesCaptureOneAlbum);
    readField(json, "moodboardCaptureOneAlbumID", decoded.moodboardCaptureOneAlbumID);
    readField(json, "moodboardCaptureOneAlbumIDs", decoded.moodboardCaptureOneAlbumIDs);
    if (decoded.moodboardCaptureOneAlbumIDs.empty() && decoded.moodboardCaptureOneAlbumID) {
        decoded.moodboardCaptureOneAlbumIDs = {*decoded.moodboardCaptureOneAlbumID};
    }
    readField(json, "lastExposureBracketOptions", decoded.lastExposureBracketOptions);
    readField(json, "lastFocusBracketOptions", decoded.lastFocusBracketOptions);
    readField(json, "lastPlateCaptureOptions", decoded.lastPlateCaptureOptions);
    settings = std::move(decoded);
}

}  // namespace lumora
