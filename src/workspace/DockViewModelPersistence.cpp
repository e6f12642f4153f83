/*
 * Keeps the settings record in state in step with a stored one that other writers share.
 * normalizeRestoredWorkspace repairs Set lists, selections, assignments and Locks and writes the
 * whole record. persistSettings normally merges instead, so that entries of the other workspace
 * survive. reloadSharedSessionState goes the other way: it remembers the old values, takes over
 * the stored ones and refreshes what differs. reloadHelperAccess takes over only the helper
 * permission and has the device authorizations reloaded.
 */
#include <algorithm>

#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

// Leaves both workspaces with at least one Set and no slot in common: lists of 1, 2 and 2, 3
// become 1, 2 and 3. Selections, Locks and the next storage slot are then fitted to the repaired
// lists.
void DockViewModel::normalizeRestoredWorkspace() {
    auto settings = state_.orvoSettings;
    std::set<int> used;
    SlotMap<std::vector<int>> lists;
    // A slot listed by both workspaces stays with workspace 1.
    for (int workspace : {1, 2}) {
        std::vector<int> kept;
        for (int slot : detail::listOrEmpty(settings.sessionSetSlots, workspace)) {
            // Drops slots outside the storage range, repeats and those beyond maxSetSlots. A slot
            // dropped for the limit is not marked as used, so workspace 2 may still keep it.
            if (detail::isStorageSlot(slot) && !used.contains(slot) &&
                static_cast<int>(kept.size()) < maxSetSlots) {
                kept.push_back(slot);
                used.insert(slot);
            }
        }
        // An emptied workspace gets a free slot. The code below relies on this: it takes the front
        // of each list and the highest used slot without checking for empty.
        if (kept.empty()) {
            kept.push_back(firstUnusedSetSlot(used));
            used.insert(kept.back());
        }
        lists[workspace] = kept;
    }
    settings.sessionSetSlots = lists;
    settings.normalizeSetDisplayNumbers();

    SlotMap<int> selections;
    for (int workspace : {1, 2}) {
        const auto& list = lists[workspace];
        auto stored = settings.selectedSetSlotBySession.find(workspace);
        // A stored selection survives only if its slot is still in the repaired list; otherwise
        // the first Set is selected.
        selections[workspace] = stored != settings.selectedSetSlotBySession.end() &&
                                        detail::contains(list, stored->second)
                                    ? stored->second
                                    : list.front();
    }
    settings.selectedSetSlotBySession = selections;
    // The repaired record goes into state before the derived fields are filled in, because
    // visibleSetCount is handed the record held there.
    state_.orvoSettings = settings;
    state_.orvoSettings.selectedSetSlot = selectedSetSlot(workspaceNumber());
    state_.orvoSettings.visibleSetSlotCount = detail::visibleSetCount(state_.orvoSettings);
    state_.orvoSettings.visibleCameraSlotCount = 1;
    state_.orvoSettings.selectedCameraSlot = 1;
    announceChange();

    auto cameraAssignments = camera_.state().assignments;
    std::erase_if(cameraAssignments,
                  [](const auto& entry) { return entry.first < 1 || entry.first > 2; });
    // Entries were only removed, so comparing sizes is enough to detect a change, and an unchanged
    // map is not written again.
    if (cameraAssignments.size() != camera_.state().assignments.size()) {
        camera_.replaceAssignments(cameraAssignments);
        storage_.saveCameraAssignments(camera_.state().assignments);
    }

    auto sessionAssignments = state_.sessionAssignments;
    std::erase_if(sessionAssignments,
                  [](const auto& entry) { return entry.first < 1 || entry.first > 2; });
    if (sessionAssignments.size() != state_.sessionAssignments.size()) {
        // Copied before publishing replaces it, because sessionAssignmentsDidChange needs the old
        // map.
        const auto previous = state_.sessionAssignments;
        publish(&DockViewModelState::sessionAssignments, sessionAssignments);
        sessionAssignmentsDidChange(previous);
        storage_.saveSessionAssignments(state_.sessionAssignments);
    }

    modifySettings([&](OrvoSettings& record) {
        // Locks on slots that neither workspace lists any more are dropped.
        std::erase_if(record.lockedSetSlots, [&](int slot) { return !used.contains(slot); });
        // The next slot must lie above those in use: with 1, 2 and 7 used it becomes at least 8,
        // and a higher stored number stays.
        record.nextSetStorageSlot = std::max(record.nextSetStorageSlot, *used.rbegin() + 1);
    });
    // Written whole because both workspaces were repaired; a merge would bring back the stored
    // list of the other one.
    persistSettings(true, true);
}

// Merges this model into the stored record for one target workspace, by default the strip's own.
// Fields not merged below are written as this model has them. With writeWhole the stored record is
// not read at all, and the other two arguments have no effect.
void DockViewModel::persistSettings(bool replaceWorkspaceEntries, bool writeWhole,
                                    std::optional<int> workspace) {
    auto copy = state_.orvoSettings;
    if (writeWhole) {
        copy.normalizeSetDisplayNumbers();
        copy.visibleSetSlotCount = detail::visibleSetCount(copy);
        storage_.writeSettings(copy);
        return;
    }

    // The other strip and the mobile helper write the same file: keep their workspace's
    // entries unless this write is meant to replace them.
    const auto stored = readStoredSettings().value_or(OrvoSettings{});
    const auto& model = state_.orvoSettings;
    const int target = detail::clampedWorkspace(workspace.value_or(workspaceNumber()));

    auto lists = stored.sessionSetSlots;
    // The stored lists take precedence here; the model only fills in a list that is missing or
    // empty.
    for (int number : {1, 2}) {
        if (!lists.contains(number) || lists[number].empty()) {
            if (auto own = model.sessionSetSlots.find(number); own != model.sessionSetSlots.end()) {
                lists[number] = own->second;
            } else {
                lists.erase(number);
            }
        }
    }
    // For the target the model now wins, even when it has no list, in which case the stored one is
    // removed.
    if (replaceWorkspaceEntries) {
        if (auto own = model.sessionSetSlots.find(target); own != model.sessionSetSlots.end()) {
            lists[target] = own->second;
        } else {
            lists.erase(target);
        }
    }
    copy.sessionSetSlots = lists;

    // Display numbers follow the same two stages as the lists and are normalized once both are
    // merged.
    auto numbers = stored.setDisplayNumbersBySession;
    for (int number : {1, 2}) {
        auto own = model.setDisplayNumbersBySession.find(number);
        if (!numbers.contains(number) && own != model.setDisplayNumbersBySession.end()) {
            numbers[number] = own->second;
        }
    }
    if (replaceWorkspaceEntries) {
        if (auto own = model.setDisplayNumbersBySession.find(target);
            own != model.setDisplayNumbersBySession.end()) {
            numbers[target] = own->second;
        } else {
            numbers.erase(target);
        }
    }
    copy.setDisplayNumbersBySession = numbers;
    copy.normalizeSetDisplayNumbers();

    auto selections = stored.selectedSetSlotBySession;
    for (int number : {1, 2}) {
        auto own = model.selectedSetSlotBySession.find(number);
        if (!selections.contains(number) && own != model.selectedSetSlotBySession.end()) {
            selections[number] = own->second;
        }
    }
    // The target's selection comes from the model even without replaceWorkspaceEntries, so a plain
    // save still records which Set is selected.
    if (auto own = model.selectedSetSlotBySession.find(target);
        own != model.selectedSetSlotBySession.end()) {
        selections[target] = own->second;
    } else {
        selections.erase(target);
    }
    copy.selectedSetSlotBySession = selections;

    std::vector<int> targetList;
    if (auto merged = lists.find(target); merged != lists.end()) {
        targetList = merged->second;
    } else if (auto own = model.sessionSetSlots.find(target); own != model.sessionSetSlots.end()) {
        targetList = own->second;
    }
    // Locks are divided by the target's list: slots outside it come from the file, slots inside it
    // from the model. With target slots 1 and 2, stored Locks 2 and 5 and a model Lock on 1, the
    // result is 1 and 5.
    std::set<int> locked;
    for (int slot : stored.lockedSetSlots) {
        if (!detail::contains(targetList, slot)) {
            locked.insert(slot);
        }
    }
    for (int slot : model.lockedSetSlots) {
        if (detail::contains(targetList, slot)) {
            locked.insert(slot);
        }
    }
    copy.lockedSetSlots = locked;
    // Taking the higher number keeps one writer from moving the counter back and handing out a
    // slot the other already uses.
    copy.nextSetStorageSlot = std::max(model.nextSetStorageSlot, stored.nextSetStorageSlot);
    copy.visibleSetSlotCount = detail::visibleSetCount(copy);
    // This single field is shared, so only the primary strip sets it; others write back the stored
    // value.
    copy.selectedSetSlot =
        role_ == DockViewModelRole::primary ? selectedSetSlot() : stored.selectedSetSlot;
    storage_.writeSettings(copy);
}

void DockViewModel::reloadSharedSessionState() {
    bool undecodable = false;
    auto storedSettings = readStoredSettings(&undecodable);
    if (undecodable) {
        // The store keeps the unreadable file aside at its next write; taking the default
        // record in now would drop this strip's Sets, selections and Locks.
        log::line("Lumora skipped a reload of unreadable shared settings");
        return;
    }

    lock_.reloadCameraSettingsPresets();

    const auto stored = storedSettings.value_or(OrvoSettings{});
    // These values are taken before the record is replaced; the comparisons further down decide
    // from them what to refresh.
    const auto previousInterval = polling_.automaticPollInterval();
    const bool previousLock = lock_.isAnyLockEnabled();
    const auto previousMode = state_.orvoSettings.sessionWorkflowMode;
    const auto previousSession = currentSessionAssignment();
    const auto previousSetSlots = setSlots();
    const int previousSelection = selectedSetSlot();

    modifySettings([&](OrvoSettings& settings) {
        settings.sessionWorkflowMode = stored.sessionWorkflowMode;
        settings.multiWindowEnabled = stored.multiWindowEnabled;
        settings.sessionSetSlots = stored.sessionSetSlots;
        if (settings.setDisplayNumbersBySession != stored.setDisplayNumbersBySession) {
            settings.setDisplayNumbersBySession = stored.setDisplayNumbersBySession;
            settings.normalizeSetDisplayNumbers();
        }
        settings.selectedSetSlotBySession = stored.selectedSetSlotBySession;
        // Unlike the fields around it, the counter is not simply taken over, so it cannot go down.
        settings.nextSetStorageSlot =
            std::max(settings.nextSetStorageSlot, stored.nextSetStorageSlot);
        settings.visibleSetSlotCount = detail::visibleSetCount(settings);
        settings.lockedSetSlots = stored.lockedSetSlots;
    });
    // A separate edit, so that selectedSetSlot() already sees the selections taken over in the
    // first one.
    modifySettings([&](OrvoSettings& settings) { settings.selectedSetSlot = selectedSetSlot(); });

    auto cameraAssignments = storage_.loadCameraAssignments();
    if (cameraAssignments != camera_.state().assignments) {
        camera_.replaceAssignments(cameraAssignments);
    }

    auto sessionAssignments = storage_.loadSessionAssignments();
    if (sessionAssignments != state_.sessionAssignments) {
        const auto previous = state_.sessionAssignments;
        publish(&DockViewModelState::sessionAssignments, sessionAssignments);
        sessionAssignmentsDidChange(previous);
        // A change to the other workspace's session is published but does not refresh this strip.
        if (currentSessionAssignment() != previousSession) {
            refreshAfterSessionChange();
            if (currentSessionAssignment()) {
                startOpenSessionRefresh(true);
            }
        }
    }

    lock_.reloadSavedSettings();

    if (setSlots() != previousSetSlots) {
        setTexts_.reload();
    }

    // The selection can move without a click in this strip, so the data that depends on the
    // selected Set is loaded again here.
    if (selectedSetSlot() != previousSelection) {
        reloadSelectedSetStores();
        syncSessionFolderSummary();
        camera_.refreshActiveCameraForSelectedSet();
        refreshSessionFolders(true);
        camera_.refreshLiveSettings();
    }

    if (polling_.automaticPollInterval() == previousInterval &&
        lock_.isAnyLockEnabled() == previousLock &&
        state_.orvoSettings.sessionWorkflowMode == previousMode) {
        return;
    }
    // The old interval travels with the call because state already holds the new one when it runs.
    post([previousInterval](DockViewModel& self) {
        self.polling_.restartPollingAfterSharedChange(previousInterval);
    });
}

// Copies a single field, so Sets, selections and Locks in state stay untouched. The authorizations
// are reloaded even if the permission did not change.
void DockViewModel::reloadHelperAccess() {
    const auto stored = readStoredSettings().value_or(OrvoSettings{});
    if (stored.allowMobileHelperChanges != state_.orvoSettings.allowMobileHelperChanges) {
        modifySettings([&](OrvoSettings& settings) {
            settings.allowMobileHelperChanges = stored.allowMobileHelperChanges;
        });
    }
    helperService_.reloadDeviceAuthorizations();
}

}  // namespace lumora
