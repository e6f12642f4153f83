/*
 * Assigns Capture One sessions to numbered workspaces and carries a change through to the Locks,
 * the camera and the folders. An assign or clear publishes a new assignment map, then hands the
 * old one to sessionAssignmentsDidChange, which compares the two by identity key and drops what
 * belonged to the earlier session. The map is saved after that. Switching the workflow mode and
 * preparing the second workspace also make sure that a workspace has a Set slot to select.
 */
#include <algorithm>

#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "storage/OrvoStorage.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

namespace {

// No assignment gives nullopt, so comparing two results covers every case: two unassigned
// workspaces are equal, while gaining or losing a session counts as a change.
std::optional<std::string> identityKeyOf(const SlotMap<CaptureOneSessionAssignment>& map,
                                         int workspace) {
    auto found = map.find(workspace);
    if (found == map.end()) {
        return std::nullopt;
    }
    return found->second.sessionDescriptor().identityKey();
}

}  // namespace

// Keeps only the assignments whose session is open now; the first open match wins. With A stored
// for 1 and B for 2, and only B open, the result holds just 2, rebuilt from the open descriptor.
SlotMap<CaptureOneSessionAssignment> matchSessionAssignments(
    const SlotMap<CaptureOneSessionAssignment>& stored,
    const std::vector<CaptureOneSessionDescriptor>& openSessions) {
    SlotMap<CaptureOneSessionAssignment> result;
    for (const auto& [workspace, assignment] : stored) {
        const auto descriptor = assignment.sessionDescriptor();
        for (const auto& open : openSessions) {
            if (open.isSameSession(descriptor)) {
                // The stored name and paths follow renames and moves in Capture One.
                result[workspace] = CaptureOneSessionAssignment::forSession(open, workspace);
                break;
            }
        }
    }
    return result;
}

std::optional<CaptureOneSessionAssignment> DockViewModel::currentSessionAssignment() const {
    auto found = state_.sessionAssignments.find(workspaceNumber());
    if (found == state_.sessionAssignments.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<CaptureOneSessionDescriptor> DockViewModel::currentSessionDescriptor() const {
    return sessionDescriptor(workspaceNumber());
}

// Returns nullopt only for a workspace without an assignment. An open match is returned in place
// of the stored descriptor, so callers get the name and paths of the session list held in state_.
std::optional<CaptureOneSessionDescriptor> DockViewModel::sessionDescriptor(int workspace) const {
    auto found = state_.sessionAssignments.find(workspace);
    if (found == state_.sessionAssignments.end()) {
        return std::nullopt;
    }
    const auto descriptor = found->second.sessionDescriptor();
    for (const auto& open : state_.openCaptureOneSessions) {
        if (open.isSameSession(descriptor)) {
            return open;
        }
    }
    // A closed session still names its document, so the Capture One call itself reports it.
    return descriptor;
}

std::optional<int> DockViewModel::assignedWorkspace(
    const CaptureOneSessionDescriptor& session) const {
    for (const auto& [workspace, assignment] : state_.sessionAssignments) {
        if (assignment.sessionDescriptor().isSameSession(session)) {
            return workspace;
        }
    }
    return std::nullopt;
}

// Assigning a session that another workspace holds moves it. Assigning the one the target already
// holds still rebuilds and saves the entry, but doesn't release the target's camera, and its
// unchanged key leaves its Locks alone.
void DockViewModel::assignSession(const CaptureOneSessionDescriptor& session,
                                  std::optional<int> workspace) {
    const int target = detail::clampedWorkspace(workspace.value_or(workspaceNumber()));
    const auto held = identityKeyOf(state_.sessionAssignments, target);
    const bool sameSession = held && *held == session.identityKey();
    bool folderConfigChanged = false;
    if (!sameSession) {
        folderConfigChanged = updateFolderConfigForAssignedSession();
    }

    // The move takes two steps, each with its own comparison. Moving a session from 1 to 2 first
    // publishes a map without 1, which clears 1's Locks, and then a map with 2;
    // saveSessionAssignments runs after the second.
    if (auto other = assignedWorkspace(session); other && *other != target) {
        const auto previous = state_.sessionAssignments;
        auto next = previous;
        next.erase(*other);
        publish(&DockViewModelState::sessionAssignments, next);
        sessionAssignmentsDidChange(previous);
        releaseCamera(*other);
    }
    if (!sameSession) {
        releaseCamera(target);
    }

    // A fresh copy, taken after the step above, so the comparison sees only the target's change.
    // The publish must come first because sessionAssignmentsDidChange reads the new map from
    // state_.
    const auto previous = state_.sessionAssignments;
    auto next = previous;
    next[target] = CaptureOneSessionAssignment::forSession(session, target);
    publish(&DockViewModelState::sessionAssignments, next);
    sessionAssignmentsDidChange(previous);
    storage_.saveSessionAssignments(state_.sessionAssignments);

    publish(&DockViewModelState::statusMessage, sessionDisplayName(session.sessionName) +
                                                    " assigned to Slot " + std::to_string(target));
    if (polling_.isPollingLifecycleActive()) {
        polling_.startPolling();
    }
    camera_.refreshCameraList(session, target);
    if (target == workspaceNumber()) {
        refreshAfterSessionChange();
    } else if (folderConfigChanged) {
        refreshSessionFolders(true);
    }
}

void DockViewModel::clearSessionAssignment(std::optional<int> workspace) {
    const int target = detail::clampedWorkspace(workspace.value_or(workspaceNumber()));
    if (!state_.sessionAssignments.contains(target)) {
        return;
    }
    const auto previous = state_.sessionAssignments;
    auto next = previous;
    next.erase(target);
    publish(&DockViewModelState::sessionAssignments, next);
    sessionAssignmentsDidChange(previous);
    storage_.saveSessionAssignments(state_.sessionAssignments);
    releaseCamera(target);
    publish(&DockViewModelState::statusMessage,
            "Slot " + std::to_string(target) + " session assignment cleared");
    if (target == workspaceNumber()) {
        refreshAfterSessionChange();
    }
    if (polling_.isPollingLifecycleActive()) {
        polling_.startPolling();
    }
}

// Call it after the new map is published, with the map from before. Workspaces of both maps are
// looked at, since a cleared one is only in the old map and a new one only in the current. From
// {1: A} to {1: A, 2: B}, 1 is skipped and 2 is handled.
void DockViewModel::sessionAssignmentsDidChange(
    const SlotMap<CaptureOneSessionAssignment>& previous) {
    std::set<int> candidates;
    for (const auto& [workspace, assignment] : previous) {
        candidates.insert(workspace);
    }
    for (const auto& [workspace, assignment] : state_.sessionAssignments) {
        candidates.insert(workspace);
    }
    bool ownChanged = false;
    for (int workspace : candidates) {
        if (identityKeyOf(previous, workspace) ==
            identityKeyOf(state_.sessionAssignments, workspace)) {
            continue;
        }
        const bool own = workspace == workspaceNumber();
        ownChanged = ownChanged || own;
        const auto& slots = detail::listOrEmpty(state_.orvoSettings.sessionSetSlots, workspace);
        const auto& locked = state_.orvoSettings.lockedSetSlots;
        // Worked out before the erase below, which would leave no Lock to find. With slots 3 and 4
        // and a Lock on 4 the settings are written; with no Lock and autoPilotEnabled off there is
        // nothing to write.
        const bool lockChanges = std::any_of(slots.begin(), slots.end(),
                                             [&](int slot) { return locked.contains(slot); }) ||
                                 (own && state_.orvoSettings.autoPilotEnabled);
        // A Lock must never hold a camera to values saved for another session.
        modifySettings([&](OrvoSettings& settings) {
            for (int slot : slots) {
                settings.lockedSetSlots.erase(slot);
            }
            if (own) {
                settings.autoPilotEnabled = false;
            }
        });
        camera_.forgetCachedValues(workspace);
        if (lockChanges) {
            persistSettings(false, false, workspace);
        }
    }
    // The steps below act on this strip's own live settings and Lock, so a change in another
    // workspace must not reach them.
    if (!ownChanged) {
        return;
    }
    camera_.invalidateLiveRefresh();
    lock_.cancelLockWatchdogRetry();
    lock_.resetLockCaptureVerification();
    camera_.clearLiveSettings();
    lock_.refreshSavedPreset();
}

std::string DockViewModel::sessionUnavailableMessage() const {
    return currentSessionAssignment() ? "Assigned Capture One session is not open"
                                      : "Select a Capture One session for this slot";
}

// Each false return has its reason in the status line. A closed session still has a descriptor, so
// it gets as far as activateDocument and is reported by the second message.
bool DockViewModel::activateSessionOfSelectedSet() {
    const int workspace = selectedSetWorkspace();
    const auto session = sessionDescriptor(workspace);
    if (!session) {
        publish(&DockViewModelState::statusMessage, sessionUnavailableMessage());
        return false;
    }
    if (captureOneService_.documents().activateDocument(session->sessionID)) {
        return true;
    }
    publish(&DockViewModelState::statusMessage,
            std::string("Assigned Capture One session is not open"));
    return false;
}

void DockViewModel::setSessionWorkflowMode(SessionWorkflowMode mode) {
    if (mode == state_.orvoSettings.sessionWorkflowMode) {
        return;
    }
    modifySettings([mode](OrvoSettings& settings) {
        settings.sessionWorkflowMode = mode;
        // Multi mode also forces manual camera slots; going back clears multiWindowEnabled and
        // leaves cameraSlotMode as it is.
        if (mode == SessionWorkflowMode::multi) {
            settings.cameraSlotMode = CameraSlotMode::manual;
            settings.multiWindowEnabled = true;
        } else {
            settings.multiWindowEnabled = false;
        }
    });
    startOpenSessionRefresh(true);

    const int own = workspaceNumber();
    const auto& list = detail::listOrEmpty(state_.orvoSettings.sessionSetSlots, own);
    if (!list.empty()) {
        // The remembered slot counts only while it is still in the list. For slots 4 and 7, a
        // remembered 7 is selected, while a remembered 9 falls back to 4.
        int selection = list.front();
        if (auto stored = state_.orvoSettings.selectedSetSlotBySession.find(own);
            stored != state_.orvoSettings.selectedSetSlotBySession.end() &&
            detail::contains(list, stored->second)) {
            selection = stored->second;
        }
        modifySettings([&](OrvoSettings& settings) {
            settings.selectedSetSlotBySession[own] = selection;
            settings.selectedSetSlot = selection;
        });
    } else {
        // A workspace without Sets gets one, shown as number 1, so the selection names a slot that
        // is in its list.
        const int slot = takeNextSetStorageSlot();
        modifySettings([&](OrvoSettings& settings) {
            settings.sessionSetSlots[own] = {slot};
            settings.setDisplayNumbersBySession[own] = {{slot, 1}};
            settings.selectedSetSlotBySession[own] = slot;
            settings.selectedSetSlot = slot;
        });
    }
    persistSettings();
    notificationCenter_.post(std::string(notifications::multiWindowDidChange), this);
    polling_.startPolling();
    refreshSessionFolders(true);
    camera_.checkCamera();
    camera_.refreshLiveSettings();
    publish(&DockViewModelState::statusMessage,
            std::string(mode == SessionWorkflowMode::multi ? "Vura Zezarud" : "Single Session"));
}

void DockViewModel::prepareSecondSessionWorkspace(std::function<void(int)> completion) {
    auto& service = captureOneService_;
    runInBackground(
        [&service] { return service.sessions().openSessionDocuments(); },
        [completion = std::move(completion)](DockViewModel& self, auto sessions) {
            // A failed read leaves the open sessions and assignments as they were; the slot is
            // still prepared and the completion still called.
            if (sessions) {
                self.setOpenCaptureOneSessions(*sessions);
                self.reconcileSessionAssignments(*sessions);
            }
            // Existing slots of workspace 2 are kept, so a repeated call adds none. Only the slot
            // remembered for workspace 2 is set here, not selectedSetSlot.
            if (detail::listOrEmpty(self.state_.orvoSettings.sessionSetSlots, 2).empty()) {
                const int slot = self.takeNextSetStorageSlot();
                self.modifySettings([slot](OrvoSettings& settings) {
                    settings.sessionSetSlots[2] = {slot};
                    settings.setDisplayNumbersBySession[2] = {{slot, 1}};
                    settings.selectedSetSlotBySession[2] = slot;
                });
                self.persistSettings(true, false);
            }
            if (completion) {
                completion(self.selectedSetSlot(2));
            }
        });
}

}  // namespace lumora
