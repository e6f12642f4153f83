/*
 * Keeps the table of which Capture One session belongs to which workspace slot in step with the
 * user's choices and with the sessions open in Capture One. A user's assignment or clearing is
 * saved first and published after; a repeating timer compares session IDs and, on a difference,
 * has the full list read and the bindings matched against it. After the initial load, changes of
 * the table pass through publishAssignments, which compares it with the previous one and drops
 * Locks and camera values for slots whose session identity changed.
 */
#include "workspace/sessions/SessionBindingController.h"

#include <algorithm>

#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "storage/OrvoStorage.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/detail/DockViewModelInternals.h"
#include "workspace/sets/SetsController.h"
#include "workspace/settings/SettingsController.h"

namespace lumora {

namespace {

constexpr double openSessionIdentityTolerance = 0.75;

// An unbound slot gives no key, so comparing two tables treats bound against unbound as a change
// and unbound against unbound as none.
std::optional<std::string> identityKeyOf(const SlotMap<CaptureOneSessionAssignment>& map,
                                         int workspace) {
    auto found = map.find(workspace);
    if (found == map.end()) {
        return std::nullopt;
    }
    return found->second.sessionDescriptor().identityKey();
}

}  // namespace

// The result holds a subset of the stored slots: a binding without an open counterpart is left
// out, and an open session nobody was bound to adds nothing. With slots 1 and 2 bound to A and B
// and only A open, the result is slot 1 alone; an empty open list gives an empty table.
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

SessionBindingController::SessionBindingController(
    const WorkspaceContext& context, OrvoStorage& storage, CaptureOneService& captureOneService,
    platform::NotificationCenter& notificationCenter, SettingsController& settings,
    SetsController& sets, const DockViewModelRole& role, SessionBindingHooks hooks, std::any sender)
    : context_(context),
      storage_(storage),
      captureOneService_(captureOneService),
      notificationCenter_(notificationCenter),
      settings_(settings),
      sets_(sets),
      role_(role),
      hooks_(std::move(hooks)),
      sender_(std::move(sender)) {
    // Assigned directly rather than published, so loading the saved table counts as no session
    // change and releases no Locks.
    state_.sessionAssignments = storage_.loadSessionAssignments();
}

SessionBindingController::~SessionBindingController() {
    // The timer's callback captures this object, so it must not outlive it.
    openSessionIdentityTimer_.cancel();
}

std::optional<CaptureOneSessionAssignment> SessionBindingController::currentSessionAssignment()
    const {
    auto found = state_.sessionAssignments.find(workspaceNumber());
    if (found == state_.sessionAssignments.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<CaptureOneSessionDescriptor> SessionBindingController::currentSessionDescriptor()
    const {
    return sessionDescriptor(workspaceNumber());
}

std::optional<CaptureOneSessionDescriptor> SessionBindingController::sessionDescriptor(
    int workspace) const {
    auto found = state_.sessionAssignments.find(workspace);
    if (found == state_.sessionAssignments.end()) {
        return std::nullopt;
    }
    // The open list is searched first because its entry carries the session's present details,
    // while the assignment holds those of the last match.
    const auto descriptor = found->second.sessionDescriptor();
    for (const auto& open : state_.openCaptureOneSessions) {
        if (open.isSameSession(descriptor)) {
            return open;
        }
    }
    // A closed session still names its document, so the Capture One call itself reports it.
    return descriptor;
}

std::optional<int> SessionBindingController::assignedWorkspace(
    const CaptureOneSessionDescriptor& session) const {
    for (const auto& [workspace, assignment] : state_.sessionAssignments) {
        if (assignment.sessionDescriptor().isSameSession(session)) {
            return workspace;
        }
    }
    return std::nullopt;
}

void SessionBindingController::publishAssignments(
    SlotMap<CaptureOneSessionAssignment> assignments) {
    // Copied before publishing, which replaces the table; without the copy there would be nothing
    // left to compare the new bindings with.
    const auto previous = state_.sessionAssignments;
    context_.publish(state_, &SessionBindingState::sessionAssignments, std::move(assignments));
    sessionAssignmentsDidChange(previous);
}

std::expected<void, std::string> SessionBindingController::writeSessionAssignments() {
    return storage_.saveSessionAssignments(state_.sessionAssignments);
}

void SessionBindingController::replaceSessionAssignments(
    SlotMap<CaptureOneSessionAssignment> assignments) {
    publishAssignments(std::move(assignments));
}

void SessionBindingController::pruneRestoredAssignments() {
    auto kept = state_.sessionAssignments;
    // Slots are numbered 1 and 2: a restored table with keys 0, 1 and 3 keeps only 1. Erasing can
    // only shrink the table, so comparing sizes below is enough to tell whether anything went, and
    // an unaffected table is neither published nor written.
    std::erase_if(kept, [](const auto& entry) { return entry.first < 1 || entry.first > 2; });
    if (kept.size() != state_.sessionAssignments.size()) {
        publishAssignments(std::move(kept));
        writeSessionAssignments();
    }
}

// A session is bound to one slot at a time, so assigning it here takes it away from the slot that
// held it. With A in slot 2 and B in slot 1, assigning A to slot 1 saves a table holding only slot
// 1 with A, then publishes the removal from slot 2, releases both cameras and publishes the final
// table. Choosing the session a slot already has releases no camera there, but still renews the
// stored details and refreshes the camera list.
void SessionBindingController::assignSession(const CaptureOneSessionDescriptor& session,
                                             std::optional<int> workspace) {
    const int target = detail::clampedWorkspace(workspace.value_or(workspaceNumber()));
    // Read before anything is published, since afterwards the target would already hold the new
    // session and every assignment would look like a repeat.
    const auto held = identityKeyOf(state_.sessionAssignments, target);
    const bool sameSession = held && *held == session.identityKey();
    const auto other = assignedWorkspace(session);
    // The bindings are written before anything follows from them: a refused write leaves the
    // cameras, folders and Locks as they were.
    auto next = state_.sessionAssignments;
    if (other && *other != target) {
        next.erase(*other);
    }
    next[target] = CaptureOneSessionAssignment::forSession(session, target);
    if (showFailedSave(context_, storage_.saveSessionAssignments(next), "the session assignment")) {
        return;
    }
    bool folderConfigChanged = false;
    if (!sameSession) {
        // Runs while the published table still shows the old bindings. The result is kept for the
        // end, where it decides whether another slot's assignment calls for a folder refresh.
        folderConfigChanged = hooks_.updateFolderConfigForAssignedSession();
    }

    if (other && *other != target) {
        // The old slot is emptied in a publication of its own, so its Locks and camera values are
        // dealt with and its camera released before the session appears under the target.
        auto released = state_.sessionAssignments;
        released.erase(*other);
        publishAssignments(std::move(released));
        hooks_.releaseCamera(*other);
    }
    if (!sameSession) {
        hooks_.releaseCamera(target);
    }

    publishAssignments(std::move(next));

    context_.showStatus(sessionDisplayName(session.sessionName) + " assigned to Slot " +
                        std::to_string(target));
    if (hooks_.isPollingLifecycleActive()) {
        hooks_.startPolling();
    }
    hooks_.refreshCameraList(session, target);
    // A refresh after a session change concerns this strip's own slot only; for the other slot,
    // the folders alone are refreshed, and only when their configuration changed.
    if (target == workspaceNumber()) {
        hooks_.refreshAfterSessionChange();
    } else if (folderConfigChanged) {
        hooks_.refreshSessionFolders();
    }
}

void SessionBindingController::clearSessionAssignment(std::optional<int> workspace) {
    const int target = detail::clampedWorkspace(workspace.value_or(workspaceNumber()));
    // Clearing an unbound slot does nothing: no write, no status and no polling restart.
    if (!state_.sessionAssignments.contains(target)) {
        return;
    }
    auto next = state_.sessionAssignments;
    next.erase(target);
    if (showFailedSave(context_, storage_.saveSessionAssignments(next), "the session assignment")) {
        return;
    }
    publishAssignments(std::move(next));
    hooks_.releaseCamera(target);
    context_.showStatus("Slot " + std::to_string(target) + " session assignment cleared");
    if (target == workspaceNumber()) {
        hooks_.refreshAfterSessionChange();
    }
    if (hooks_.isPollingLifecycleActive()) {
        hooks_.startPolling();
    }
}

// Applies the consequences of a changed table. Slots from both tables are examined, so losing a
// session counts as much as gaining one: going from 1 with A and 2 with B to 1 with B alone visits
// 1 and 2, and both differ. Only identity keys are compared, so new details under the same key
// leave Locks and camera values alone.
void SessionBindingController::sessionAssignmentsDidChange(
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
        // The strip's own slot needs more: autopilot is a single flag rather than one per slot, so
        // it is switched off only when the own session changed, and the own-session hook runs once
        // after the loop.
        const bool own = workspace == workspaceNumber();
        ownChanged = ownChanged || own;
        const auto& record = settings_.state().orvoSettings;
        const auto slots = detail::listOrEmpty(record.sessionSetSlots, workspace);
        // Has to be worked out before the settings are modified below, because that step erases
        // the very Locks and flag it looks at. The settings are persisted only when one of them
        // was really set.
        const bool lockChanges =
            std::any_of(slots.begin(), slots.end(),
                        [&](int slot) { return record.lockedSetSlots.contains(slot); }) ||
            (own && record.autoPilotEnabled);
        // A Lock must never hold a camera to values saved for another session.
        settings_.modifySettings([&](OrvoSettings& settings) {
            for (int slot : slots) {
                settings.lockedSetSlots.erase(slot);
            }
            if (own) {
                settings.autoPilotEnabled = false;
            }
        });
        hooks_.forgetCameraValues(workspace);
        if (lockChanges) {
            settings_.persistSettings(false, false, workspace);
        }
    }
    if (ownChanged) {
        hooks_.onOwnSessionChanged();
    }
}

std::string SessionBindingController::sessionUnavailableMessage() const {
    // Goes by the binding alone and doesn't search the open list, so a bound slot gets the first
    // text even if its session is open.
    return currentSessionAssignment() ? "Assigned Capture One session is not open"
                                      : "Select a Capture One session for this slot";
}

// Switches between one and two sessions, then makes sure this strip's slot has a valid selected
// Set in the new mode. Choosing the current mode again returns at once. Multi mode also forces
// manual camera slots, which going back to single mode leaves in place.
void SessionBindingController::setSessionWorkflowMode(SessionWorkflowMode mode) {
    if (mode == settings_.state().orvoSettings.sessionWorkflowMode) {
        return;
    }
    settings_.modifySettings([mode](OrvoSettings& settings) {
        settings.sessionWorkflowMode = mode;
        if (mode == SessionWorkflowMode::multi) {
            settings.cameraSlotMode = CameraSlotMode::manual;
            settings.multiWindowEnabled = true;
        } else {
            settings.multiWindowEnabled = false;
        }
    });
    startOpenSessionRefresh(true);

    const int own = workspaceNumber();
    const auto& record = settings_.state().orvoSettings;
    const auto list = detail::listOrEmpty(record.sessionSetSlots, own);
    if (!list.empty()) {
        // The remembered selection counts only while its Set is still in the list. With the list
        // 3, 5, a remembered 5 is kept, whereas a remembered 9 or none at all falls back to 3.
        int selection = list.front();
        if (auto stored = record.selectedSetSlotBySession.find(own);
            stored != record.selectedSetSlotBySession.end() &&
            detail::contains(list, stored->second)) {
            selection = stored->second;
        }
        settings_.modifySettings([&](OrvoSettings& settings) {
            settings.selectedSetSlotBySession[own] = selection;
            settings.selectedSetSlot = selection;
        });
    } else {
        // An empty list would leave nothing to select, so a fresh storage slot becomes its only
        // Set, shown as number 1 whatever the storage number is.
        const int slot = sets_.takeNextSetStorageSlot();
        settings_.modifySettings([&](OrvoSettings& settings) {
            settings.sessionSetSlots[own] = {slot};
            settings.setDisplayNumbersBySession[own] = {{slot, 1}};
            settings.selectedSetSlotBySession[own] = slot;
            settings.selectedSetSlot = slot;
        });
    }
    settings_.persistSettings();
    // Posted after the settings are changed and persisted, so listeners that read them find the
    // new mode and selection.
    notificationCenter_.post(std::string(notifications::multiWindowDidChange), sender_);
    hooks_.startPolling();
    hooks_.refreshSessionFolders();
    hooks_.onSessionWorkflowModeChanged();
    context_.showStatus(mode == SessionWorkflowMode::multi ? "Vura Zezarud" : "Single Session");
}

// Readies slot 2 and reports its selected Set. A failed read of the open sessions skips only the
// matching: slot 2 still gets a Set if it has none, and the completion still runs.
void SessionBindingController::prepareSecondSessionWorkspace(std::function<void(int)> completion) {
    auto& service = captureOneService_;
    context_.runInBackground(
        [&service] { return service.sessions().openSessionDocuments(); },
        [this, completion = std::move(completion)](auto sessions) {
            if (sessions) {
                setOpenCaptureOneSessions(*sessions);
                reconcileSessionAssignments(*sessions);
            }
            if (detail::listOrEmpty(settings_.state().orvoSettings.sessionSetSlots, 2).empty()) {
                const int slot = sets_.takeNextSetStorageSlot();
                settings_.modifySettings([slot](OrvoSettings& settings) {
                    settings.sessionSetSlots[2] = {slot};
                    settings.setDisplayNumbersBySession[2] = {{slot, 1}};
                    settings.selectedSetSlotBySession[2] = slot;
                });
                settings_.persistSettings(true, false);
            }
            if (completion) {
                completion(sets_.selectedSetSlot(2));
            }
        });
}

void SessionBindingController::setOpenCaptureOneSessions(
    std::vector<CaptureOneSessionDescriptor> sessions) {
    // The hook comes before the publication, so while it runs the state still holds the previous
    // list and the new one is available only as its argument. It must also precede the move, which
    // gives the list away.
    hooks_.onOpenSessionsChanged(sessions);
    context_.publish(state_, &SessionBindingState::openCaptureOneSessions, std::move(sessions));
}

void SessionBindingController::restartOpenSessionIdentityTimer() {
    // Stopping first means at most one timer exists, and that a strip which no longer polls or
    // isn't primary ends up with none.
    stopOpenSessionIdentityTimer();
    if (!hooks_.isPolling() || role_ != DockViewModelRole::primary) {
        return;
    }
    openSessionIdentityTimer_ =
        context_.every(DockViewModel::openSessionIdentityPollInterval, openSessionIdentityTolerance,
                       [this] { checkOpenSessionIdentities(); });
}

void SessionBindingController::stopOpenSessionIdentityTimer() {
    openSessionIdentityTimer_.cancel();
    openSessionIdentityTimer_ = {};
}

// Compares only session IDs and leaves the full read to a refresh when they differ. It skips its
// turn while a check, a refresh, a live settings read, a camera change or a workflow is under way;
// the next tick tries again.
void SessionBindingController::checkOpenSessionIdentities() {
    if (!hooks_.isPolling() || isCheckingOpenSessionIdentities_ ||
        isRefreshingOpenCaptureOneSessions_ || hooks_.isRefreshingLiveSettings() ||
        context_.busyOwners().isApplyingToCamera() ||
        context_.busyOwners().isBusy(WorkspaceBusyOwners::Activity::workflow)) {
        return;
    }
    isCheckingOpenSessionIdentities_ = true;
    std::set<std::string> known;
    for (const auto& session : state_.openCaptureOneSessions) {
        known.insert(session.sessionID);
    }
    auto& service = captureOneService_;
    context_.runInBackground([&service] { return service.sessions().openSessionKeys(); },
                             [this, known](auto keys) {
                                 // Cleared before the early returns; otherwise one failed read
                                 // would block every later check.
                                 isCheckingOpenSessionIdentities_ = false;
                                 if (!hooks_.isPolling() || !keys) {
                                     return;
                                 }
                                 // Sets ignore order and repeats: known a, b against b, a is no
                                 // change, against a alone starts a refresh. An empty answer
                                 // differs from a failed one: it is applied as no open sessions,
                                 // which removes the bindings, while a failure leaves them alone.
                                 const std::set<std::string> remote(keys->begin(), keys->end());
                                 if (remote == known) {
                                     return;
                                 }
                                 if (!remote.empty()) {
                                     startOpenSessionRefresh(false);
                                 } else {
                                     // Capture One quit or closed every session.
                                     applyOpenSessions({}, false);
                                 }
                             });
}

void SessionBindingController::startOpenSessionRefresh(bool forceRefresh) {
    if (isRefreshingOpenCaptureOneSessions_) {
        return;
    }
    // Set before posting rather than when the read begins, so a second call made before the posted
    // turn is dropped instead of queuing another read.
    isRefreshingOpenCaptureOneSessions_ = true;
    context_.post([this, forceRefresh] { refreshOpenCaptureOneSessions(forceRefresh); });
}

void SessionBindingController::refreshOpenCaptureOneSessions(bool forceRefresh) {
    isRefreshingOpenCaptureOneSessions_ = true;
    auto& service = captureOneService_;
    context_.runInBackground([&service] { return service.sessions().openSessionDocuments(); },
                             [this, forceRefresh](auto sessions) {
                                 isRefreshingOpenCaptureOneSessions_ = false;
                                 // A failed read leaves every binding as it was.
                                 if (sessions) {
                                     applyOpenSessions(*sessions, forceRefresh);
                                 }
                             });
}

// Takes over a fresh list of open sessions and refreshes the strip only if its own slot is
// affected or the caller forces it. The open list is published before the bindings are matched, so
// whatever reacts to the bindings already sees the current sessions.
void SessionBindingController::applyOpenSessions(
    const std::vector<CaptureOneSessionDescriptor>& sessions, bool forceRefresh) {
    const auto before = currentSessionAssignment();
    setOpenCaptureOneSessions(sessions);
    const auto changed = reconcileSessionAssignments(sessions);
    const auto after = currentSessionAssignment();
    const bool ownChanged = changed.contains(workspaceNumber());
    bool refresh = false;
    // Losing the binding always refreshes. A slot that stays bound refreshes when its details
    // changed, for instance after a rename, or when forced; a slot that stays unbound practically
    // waits for the forced case.
    if (before.has_value() != after.has_value()) {
        refresh = true;
    } else if (before) {
        refresh = forceRefresh || *before != *after || ownChanged;
    } else {
        refresh = forceRefresh || ownChanged;
    }
    if (refresh) {
        hooks_.refreshAfterSessionChange();
    }
    if (hooks_.isPollingLifecycleActive()) {
        hooks_.startPolling();
    }
}

// Matches the bindings against the open sessions and returns the slots whose assignment changed or
// went away. Whole assignments are compared here, not just identity keys, so a renamed session is
// reported and stored even if its Locks stay.
std::set<int> SessionBindingController::reconcileSessionAssignments(
    const std::vector<CaptureOneSessionDescriptor>& sessions) {
    // A copy, because publishing replaces the table while the loops below still need the earlier
    // bindings.
    const auto old = state_.sessionAssignments;
    const auto matched = matchSessionAssignments(old, sessions);
    std::set<int> changed;
    for (const auto* map : {&old, &matched}) {
        for (const auto& [workspace, assignment] : *map) {
            auto before = old.find(workspace);
            auto now = matched.find(workspace);
            if (before == old.end() || now == matched.end() || before->second != now->second) {
                changed.insert(workspace);
            }
        }
    }
    // Capture One's sessions, not the user, changed the bindings: unsaved, a start matches the
    // stored ones against the open sessions again.
    if (matched != old) {
        publishAssignments(matched);
        context_.automaticSaves().saved(writeSessionAssignments());
    }
    // Cameras are released only for slots that lost their session; a slot whose details were
    // merely updated keeps its camera.
    for (const auto& [workspace, assignment] : old) {
        if (!matched.contains(workspace)) {
            hooks_.releaseCamera(workspace);
        }
    }
    // A bound slot without a camera has its list fetched even when no binding changed, so a later
    // pass can still supply one. Slots that already have a camera are left alone.
    for (const auto& [workspace, assignment] : matched) {
        if (hooks_.hasCameraAssignment(workspace)) {
            continue;
        }
        const auto descriptor = assignment.sessionDescriptor();
        for (const auto& open : sessions) {
            if (open.isSameSession(descriptor)) {
                hooks_.refreshCameraList(open, workspace);
                break;
            }
        }
    }
    return changed;
}

}  // namespace lumora
