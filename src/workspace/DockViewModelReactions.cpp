#include <algorithm>

#include "storage/OrvoStorage.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

// What follows a Set or session change across the features: the strip's wiring, run from the
// controllers' hooks.

namespace lumora {

void DockViewModel::reloadSelectedSetStores() {
    lock_.refreshSavedPreset();
    lightTable_.reloadLightSettingsTable();
    adjust_.reloadCaptureOneAdjustState();
    // Another Set shows another call-sheet list: its reload drops the contacts parsed before.
    reloadReferenceCollections();
}

void DockViewModel::takeInStoreChange(const std::filesystem::path& file) {
    // Set texts and light tables are written at every keystroke, in either strip or from the
    // phone: such a write costs the strips one read of that file, not a reload of everything.
    if (setTexts_.reloadFile(file)) {
        return;
    }
    if (!file.empty() && file.parent_path() == storage_.lightSettingsDirectoryURL()) {
        if (file == storage_.lightSettingsSetURL(sets_.selectedSetSlot())) {
            lightTable_.takeInStoredTable();
        }
        return;
    }
    reloadSharedSessionState();
}

void DockViewModel::releaseCamera(int workspace) {
    // A copy: the assignment change below can unlock these Sets.
    const auto slots =
        detail::listOrEmpty(settings_.state().orvoSettings.sessionSetSlots, workspace);
    const auto assignment = camera_.state().assignments.find(workspace);
    const auto& locked = settings_.state().orvoSettings.lockedSetSlots;
    const bool anyLocked =
        std::any_of(slots.begin(), slots.end(), [&](int slot) { return locked.contains(slot); });
    if (assignment == camera_.state().assignments.end() && !anyLocked) {
        return;
    }
    camera_.forgetCachedValues(workspace);
    auto next = camera_.state().assignments;
    next.erase(workspace);
    camera_.replaceAssignments(std::move(next));
    // The camera goes with the session whatever the disk says: unsaved, the release is written
    // again by the next poll, and the Locks' change by the record's next write.
    camera_.saveAssignmentsAutomatically();

    settings_.modifySettings([&](OrvoSettings& settings) {
        for (int slot : slots) {
            settings.lockedSetSlots.erase(slot);
        }
    });
    context_.automaticSaves().saved(settings_.persistSettings());
    if (workspace == workspaceNumber()) {
        camera_.clearLiveValues();
        lock_.refreshSavedPreset();
    }
}

void DockViewModel::refreshAfterSessionChange() {
    lock_.refreshSavedPreset();
    if (polling_.isPollingLifecycleActive()) {
        polling_.startPolling();
    }
    folders_.syncFolderStateWithSession();
    if (sessions_.currentSessionAssignment()) {
        camera_.refreshActiveCameraForSelectedSet();
        folders_.refreshSessionFolders(true);
        camera_.checkCamera();
        camera_.refreshLiveSettings();
        return;
    }
    camera_.invalidateLiveRefresh();
    folders_.discardRunningFolderRefresh();
    lock_.cancelLockWatchdogRetry();
    camera_.resetLiveStateWithoutSession();
    camera_.forgetDetectedCameras();
}

void DockViewModel::refreshWorkspaceFromCaptureOne() {
    sessions_.startOpenSessionRefresh(true);
    camera_.checkCamera();
    camera_.refreshLiveSettings();
    folders_.refreshSessionFolders(true);
    captureModes_.pollPlateProtocol();
}

}  // namespace lumora
