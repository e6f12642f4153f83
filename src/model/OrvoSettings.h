#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/CameraAssignment.h"
#include "model/CaptureModeOptions.h"
#include "model/JsonFwd.h"
#include "model/SettingsEnumerations.h"
#include "model/SlotMap.h"

namespace lumora {

// The application settings and workspace selection state, stored as "settings.json". Both
// strips of Vura Zezarud share it, so per-workspace values are maps keyed by workspace slot
// (1 or 2) beside a few older single values.
struct OrvoSettings {
    // Used when no per-workspace selection is stored.
    int selectedSetSlot = 1;
    // The Set slots of each workspace, in display order.
    SlotMap<std::vector<int>> sessionSetSlots;
    // Workspace -> Set slot -> the number shown in the Set's label.
    SlotMap<SlotMap<int>> setDisplayNumbersBySession;
    SlotMap<int> selectedSetSlotBySession;
    // Slots 1 and 2 are the first Sets of workspaces 1 and 2.
    int nextSetStorageSlot = 3;
    int selectedCameraSlot = 1;
    UtilityPanel selectedUtilityPanel = UtilityPanel::captureMode;
    SessionPanel selectedSessionPanel = SessionPanel::folders;
    int visibleSetSlotCount = 1;
    int visibleCameraSlotCount = 1;
    // The raw text of a SetSlotLabelStyle, kept as stored (see setSlotLabelStyleFromSettings).
    std::string slotLabelStyle = "SET";
    CameraSlotMode cameraSlotMode = CameraSlotMode::auto_;
    SessionWorkflowMode sessionWorkflowMode = SessionWorkflowMode::single;
    bool multiWindowEnabled = false;
    // Sets whose Lock is on (Vura Zezarud).
    std::set<int> lockedSetSlots;
    // The Lock flag (Single Session).
    bool autoPilotEnabled = false;
    // An older window flag: written, never read back.
    bool keepAboveOtherWindows = false;
    DockEdge dockEdge = DockEdge::top;
    WindowStackingMode windowStackingMode = WindowStackingMode::reserveArea;
    ThemeColor themeColor = ThemeColor::orange;
    ReferenceFileScope referenceFileScope = ReferenceFileScope::bySet;
    FolderRefreshCadence folderRefreshCadence = FolderRefreshCadence::twentySeconds;
    // Approved mobile devices may act on the workspace.
    bool allowMobileHelperChanges = true;
    WatchConnectionMode watchConnectionMode = WatchConnectionMode::pairedIPhone;
    AppLanguage appLanguage = AppLanguage::system;
    // The contact sheet follows Capture One albums.
    bool moodboardWatchesCaptureOneAlbum = true;
    // The single album of older files, kept beside the list.
    std::optional<std::string> moodboardCaptureOneAlbumID;
    std::vector<std::string> moodboardCaptureOneAlbumIDs;
    ExposureBracketOptions lastExposureBracketOptions;
    FocusBracketOptions lastFocusBracketOptions;
    PlateCaptureOptions lastPlateCaptureOptions;

    // Rebuilds setDisplayNumbersBySession from sessionSetSlots so that every Set of every
    // workspace has a positive display number unique within its workspace; numbers that are
    // already positive and unique are kept, entries of workspaces without Sets are dropped.
    void normalizeSetDisplayNumbers();
    // Becomes `next` in place: only the fields that differ are assigned, so references into the
    // others stay valid. True when anything changed.
    bool takeChanges(const OrvoSettings& next);

    bool operator==(const OrvoSettings&) const = default;
};

void to_json(Json& json, const OrvoSettings& settings);
// Tolerant: missing keys keep their defaults and older texts are read in today's terms. Fails
// on a value of the wrong type, an unknown enumeration text, or a failing option record.
void from_json(const Json& json, OrvoSettings& settings);

}  // namespace lumora
