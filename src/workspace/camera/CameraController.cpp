/*
 * Holds a strip's camera state: the assignments, the detected and lost cameras, and what is shown
 * as live. Detection joins the device list from CameraDiscovery with Capture One's list for the
 * selected Set's document; applyDetectedCameraList then either assigns and publishes cameras or
 * handles an empty result. Assignment changes pass through replaceAssignments, which publishes the
 * map and drops Locks, and the automatic paths save the file right after it. Request counters mark
 * older background answers as stale. In multi mode matching is stricter, and a workspace takes the
 * camera its document uses instead of an automatic choice.
 */
#include "workspace/camera/CameraController.h"

#include <algorithm>

#include "camera/CameraAssignmentStore.h"
#include "camera/CameraSlotController.h"
#include "camera/values/CameraDisplayNames.h"
#include "camera/values/CameraIdentity.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "model/TrimmedText.h"
#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "text/Text.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/WorkspaceServices.h"
#include "workspace/camera/CameraListRules.h"
#include "workspace/camera/CurrentCameraLookups.h"

namespace lumora {

using Busy = WorkspaceBusyOwners::Activity;

CameraController::CameraController(const WorkspaceContext& context,
                                   CaptureOneService& captureOneService,
                                   CameraDiscovery& cameraDiscovery, OrvoStorage& storage,
                                   SettingsAccess settings, CameraLinkPlatform link,
                                   CameraSteps steps)
    : context_(context),
      captureOneService_(captureOneService),
      cameraDiscovery_(cameraDiscovery),
      storage_(storage),
      settings_(std::move(settings)),
      steps_(std::move(steps)),
      cameraBridge_(captureOneService),
      linkHealth_(link.usbSource, link.background, link.runLoop, context.clock()),
      liveReadFilter_(context.clock()) {
    // Set directly and not through replaceAssignments, so loading the saved map does not count as
    // a camera change and clears no Lock.
    state_.assignments = storage_.loadCameraAssignments();
    // Link health keeps its own state outside state_, so its changes are passed on as a plain
    // announcement.
    linkHealthChanges_ = linkHealth_.changes().subscribe([this] { context_.announceChange(); });
}

// Returns a copy, which stays valid while a caller replaces the map, as autoAssignDetectedCameras
// does.
std::optional<CameraAssignment> CameraController::currentCameraAssignment() const {
    auto found = state_.assignments.find(steps_.workspaceNumber());
    if (found == state_.assignments.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Prefers the identifier in present use to the stored one: first a detected camera that matches,
// then the live camera, then the assignment's own cameraID. An assigned slot therefore gives an ID
// even while its camera is away; an absent result means only that nothing is assigned.
std::optional<std::string> CameraController::currentCameraID() const {
    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        return std::nullopt;
    }
    if (auto detected = cameraMatchingAssignment(*assignment, state_.detectedCameras, false)) {
        return detected->identifier;
    }
    if (state_.liveCamera && matches(*assignment, *state_.liveCamera, false)) {
        return state_.liveCamera->identifier;
    }
    return assignment->cameraID;
}

bool CameraController::isDualSession() const {
    return settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi;
}

// Follows the workspace of the selected Set, while currentCameraAssignment follows
// workspaceNumber(). The lookups below combine the two.
std::optional<CaptureOneSessionDescriptor> CameraController::selectedSetSession() const {
    return steps_.sessionDescriptor(steps_.selectedSetWorkspace());
}

// Gathers the facts once and hands them to the given function, so the camera status and the
// Capture One identifier are judged on the same inputs.
template <typename Lookup>
auto CameraController::lookUp(Lookup lookup) const {
    static const std::vector<CameraDescriptor> noCameras;
    const auto session = selectedSetSession();
    const auto* sessionCameras = &state_.latestCaptureOneDetectedCameras;
    // With a session, only that document's list counts. A document with no list yet gets the empty
    // one, not the latest list, which may belong to another document. The empty vector is static
    // so that the pointer to it stays valid.
    if (session) {
        const auto found = state_.captureOneCamerasByDocumentID.find(session->sessionID);
        sessionCameras =
            found == state_.captureOneCamerasByDocumentID.end() ? &noCameras : &found->second;
    }
    const auto connected = cameraDiscovery_.connectedCameras();
    return lookup(CameraLookupFacts{
        .assignment = currentCameraAssignment(),
        .strictIdentity = isDualSession(),
        .detectedCameras = state_.detectedCameras,
        .liveCamera = state_.liveCamera,
        .hasLiveExposureValues = state_.liveSettings.hasExposureValues(),
        .hasSeenPhysicalCameraThisLaunch = hasSeenPhysicalCameraThisLaunch_,
        .disconnectedAfterSeenCameraIDs = state_.disconnectedAfterSeenCameraIDs,
        .dualSessionCameraSelectionPresent = dualSessionCameraSelectionPresent(),
        .sessionCaptureOneCameras = *sessionCameras,
        .connectedCameras = connected,
    });
}

CameraSlotStatus CameraController::currentCameraStatus() const {
    return lookUp(
        [](const CameraLookupFacts& facts) { return lumora::currentCameraStatus(facts); });
}

std::optional<std::string> CameraController::captureOneIdentifierForCurrentCamera() const {
    return lookUp([](const CameraLookupFacts& facts) {
        return lumora::captureOneIdentifierForCurrentCamera(facts);
    });
}

// Has three answers. Absent means unknown: not in multi mode, no session, or no selection reported
// for the document. False means the document reported an empty selection, so callers must not
// treat absent as false.
std::optional<bool> CameraController::dualSessionCameraSelectionPresent() const {
    if (!isDualSession()) {
        return std::nullopt;
    }
    const auto session = selectedSetSession();
    if (!session) {
        return std::nullopt;
    }
    const auto& selections = state_.multiSessionSelectedCameraIdentifiersByDocumentID;
    const auto found = selections.find(session->sessionID);
    if (found == selections.end()) {
        return std::nullopt;
    }
    return !found->second.empty();
}

CameraDescriptor CameraController::cameraDescriptor(const CameraAssignment& assignment,
                                                    bool strictIdentity) const {
    return lumora::cameraDescriptor(assignment, state_.detectedCameras, isDualSession(),
                                    strictIdentity);
}

std::optional<CameraDescriptor> CameraController::currentCameraDescriptor() const {
    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        return std::nullopt;
    }
    return cameraDescriptor(*assignment, isDualSession());
}

// No assignment and no network address both give an absent result.
std::optional<std::string> CameraController::currentCameraNetworkDetail() const {
    const auto camera = currentCameraDescriptor();
    const auto address = camera ? networkAddress(*camera) : std::nullopt;
    if (!address) {
        return std::nullopt;
    }
    return "IP " + *address;
}

std::vector<CameraSetAssignmentDisplay> CameraController::assignedCameraDisplays() const {
    if (!isDualSession()) {
        return {};
    }
    const int ownSlot = cameraSlot();
    std::vector<CameraAssignment> ordered;
    for (const auto& [slot, assignment] : state_.assignments) {
        ordered.push_back(assignment);
    }
    // False sorts before true, so the strip's own slot leads and the rest follow by number. With
    // own slot 2 and cameras in slots 1, 2 and 3 the order is 2, 1, 3.
    std::ranges::stable_sort(ordered, [ownSlot](const auto& a, const auto& b) {
        return std::pair(a.slot != ownSlot, a.slot) < std::pair(b.slot != ownSlot, b.slot);
    });
    std::vector<CameraSetAssignmentDisplay> displays;
    for (const auto& assignment : ordered) {
        displays.push_back({
            .slot = assignment.slot,
            .camera = cameraDescriptor(assignment, true),
            .setLabel = steps_.setSlotLabel(assignment.slot),
            .isCurrentSet = assignment.slot == ownSlot,
        });
    }
    return displays;
}

// Generic Capture One entries go first. Multi mode then weighs the cameras against the whole
// assignment map, while single mode leaves out only those matching this strip's own assignment. An
// unassigned strip in single mode is offered the full remaining list.
std::vector<CameraDescriptor> CameraController::unassignedCameras() const {
    auto cameras = removingGenericCaptureOneCameras(state_.detectedCameras);
    if (isDualSession()) {
        return CameraSlotController::unassignedCameras(cameras, state_.assignments, true);
    }
    const auto assignment = currentCameraAssignment();
    if (assignment) {
        std::erase_if(cameras, [&](const CameraDescriptor& camera) {
            return matches(*assignment, camera, false);
        });
    }
    return cameras;
}

// Publishes the new map and then lets updateAssignments compare it with the old one, which is why
// the old map is copied first. The file is not written here; saving is up to the caller.
void CameraController::replaceAssignments(SlotMap<CameraAssignment> next) {
    const auto previous = state_.assignments;
    context_.publish(state_, &CameraState::assignments, std::move(next));
    updateAssignments(previous);
}

void CameraController::updateAssignments(const SlotMap<CameraAssignment>& previous) {
    // Slots of both maps are gathered, so a camera taken out counts as a change just like one put
    // in.
    std::set<int> slots;
    for (const auto& [slot, assignment] : previous) {
        slots.insert(slot);
    }
    for (const auto& [slot, assignment] : state_.assignments) {
        slots.insert(slot);
    }
    const auto cameraID = [](const SlotMap<CameraAssignment>& map,
                             int slot) -> std::optional<std::string> {
        const auto found = map.find(slot);
        return found == map.end() ? std::nullopt : std::optional(found->second.cameraID);
    };
    // A changed camera never inherits the Lock of the camera it replaced.
    for (int slot : slots) {
        // Only the cameraID is compared. Going from an ID to an empty slot is a change, while a
        // new display name under the same ID is not and keeps the Lock.
        if (cameraID(previous, slot) == cameraID(state_.assignments, slot)) {
            continue;
        }
        const auto& settings = settings_.read();
        const auto found = settings.sessionSetSlots.find(slot);
        // The Set list is copied, since the change below works on the settings it comes from.
        const auto sets =
            found == settings.sessionSetSlots.end() ? std::vector<int>{} : found->second;
        const bool own = slot == cameraSlot();
        const bool locked = std::any_of(sets.begin(), sets.end(), [&](int set) {
            return settings.lockedSetSlots.contains(set);
        });
        // With no locked Set, and no autopilot running on the strip's own slot, there is nothing
        // to switch off. The slot is then skipped without a settings write.
        if (!locked && !(own && settings.autoPilotEnabled)) {
            continue;
        }
        settings_.changeAndTryStore([&sets, own](OrvoSettings& changed) {
            for (int set : sets) {
                changed.lockedSetSlots.erase(set);
            }
            if (own) {
                changed.autoPilotEnabled = false;
            }
        });
        // Lock tracking and pending live reads concern the strip's own camera, so a change in
        // another slot leaves them alone.
        if (own) {
            steps_.resetLockTracking();
            invalidateLiveRefresh();
        }
    }
}

// Asks Capture One directly and applies the answer before returning, unlike
// refreshDetectedCameras, which asks in the background.
void CameraController::checkCamera() {
    const auto session = selectedSetSession();
    if (!session) {
        return;
    }
    // Outdates a background refresh still under way, so its older list cannot replace the one
    // fetched here.
    ++detectedCameraRefreshRequestID_;
    setCameraAliasSessionName(session->sessionName);
    const auto device = cameraDiscovery_.connectedCameras();
    std::vector<CameraDescriptor> listed;
    if (isDualSession()) {
        // Without Capture One's list the pairing would wrongly drop every camera.
        auto cameras = cameraBridge_.captureOneCameras(session->sessionID);
        if (!cameras) {
            return;
        }
        listed = std::move(*cameras);
    } else {
        listed = captureOneService_.cameras().refreshAvailableCameraIdentifiers(session->sessionID);
    }
    applyDetectedCameraList(*session, device, listed);
}

// Starts a background refresh for the selected Set's document. The request keeps its own number,
// and its answer is applied only if no later request or check has raised the counter.
void CameraController::refreshDetectedCameras() {
    const auto session = selectedSetSession();
    if (!session) {
        return;
    }
    const auto requestID = ++detectedCameraRefreshRequestID_;
    setCameraAliasSessionName(session->sessionName);
    auto device = cameraDiscovery_.connectedCameras();
    // Done before Capture One is asked, so a sighting or a loss is recorded even when the answer
    // fails or comes too late.
    noteSeenPhysicalCameras(device);
    performDetectedCameraRefresh(*session, requestID, std::move(device));
}

void CameraController::performDetectedCameraRefresh(const CaptureOneSessionDescriptor& session,
                                                    std::uint64_t requestID,
                                                    std::vector<CameraDescriptor> device) {
    auto& bridge = cameraBridge_;
    // The background part gets only the bridge and a copied document ID. The controller's state is
    // touched in the second callback alone.
    context_.runInBackground(
        [&bridge, documentID = session.sessionID] { return bridge.captureOneCameras(documentID); },
        [this, session, requestID, device = std::move(device)](auto listed) {
            // If request 4 answers when the counter is already 5, its list is dropped. A missing
            // list is no answer rather than an empty one, so it neither clears cameras nor counts
            // as a miss.
            if (requestID != detectedCameraRefreshRequestID_ || !listed) {
                return;
            }
            applyDetectedCameraList(session, device, *listed);
        });
}

// Common end of both detection paths. Stores Capture One's list, resolves it with the device list,
// and then either assigns and publishes cameras or decides what an empty result means.
void CameraController::applyDetectedCameraList(const CaptureOneSessionDescriptor& session,
                                               const std::vector<CameraDescriptor>& device,
                                               const std::vector<CameraDescriptor>& listed) {
    context_.publish(state_, &CameraState::latestCaptureOneDetectedCameras, listed);
    auto byDocument = state_.captureOneCamerasByDocumentID;
    // Replaces this document's list and keeps those of the others, which lookUp reads when their
    // Set is selected.
    byDocument[session.sessionID] = listed;
    context_.publish(state_, &CameraState::captureOneCamerasByDocumentID, std::move(byDocument));
    // Must come before slotCameras, which reads hasSeenPhysicalCameraThisLaunch_ and would
    // otherwise work with the value from before this list.
    noteSeenPhysicalCameras(device);
    const auto& busy = context_.busyOwners();
    const bool captureModeBusy = busy.isBusy(Busy::workflow) ||
                                 busy.isBusy(Busy::captureModeCommand) ||
                                 busy.isBusy(Busy::plateProtocol);
    const auto resolved = slotCameras(device, listed);
    // Cached with its time even when empty, so the cache reflects the latest answer.
    cachedLiveRefreshCameras_ = resolved;
    lastLiveRefreshCameraMergeAt_ = context_.clock().now();
    if (!resolved.empty()) {
        // One camera of whatever kind resets the miss count, even if it is not the assigned one.
        // In single mode autoAssignDetectedCameras deals with an assigned body missing from a list
        // that is not empty.
        cameraMissCount_ = 0;
        // Gets the resolved list as it is, because its isSelected flags guide the choice of a
        // replacement. The published copy has those flags rewritten to mark the live camera.
        autoAssignDetectedCameras(resolved);
        context_.publish(state_, &CameraState::detectedCameras, resolvedDetectedCameras(resolved));
        return;
    }
    // A capture mode switching bodies or plates must not read as a lost camera.
    if (captureModeBusy) {
        return;
    }
    // In multi mode the first empty result already counts as a disconnect. Single mode goes
    // through the miss count, which can allow a slow list more time.
    if (isDualSession()) {
        handleCameraDisconnected(currentCameraAssignment() ? "Camera disconnected"
                                                           : "No camera connected");
    } else {
        updateCameraConnectionStatus();
    }
}

// Has discovery refresh before reading its list, where the detection paths above take the list as
// it stands. It also records sightings and losses as a side effect.
std::vector<CameraDescriptor> CameraController::refreshedDeviceCameras() {
    cameraDiscovery_.refreshConnectedCameras();
    auto device = cameraDiscovery_.connectedCameras();
    noteSeenPhysicalCameras(device);
    return device;
}

std::vector<CameraAssignment> CameraController::assignmentList() const {
    std::vector<CameraAssignment> assignments;
    for (const auto& [slot, assignment] : state_.assignments) {
        assignments.push_back(assignment);
    }
    return assignments;
}

// Pairs a workspace with the camera its document uses. The device list, the assignments and the
// sighting flag are captured when the request starts and serve to resolve the answer; the change
// itself is made on the map as it stands when the answer arrives.
void CameraController::refreshCameraList(const CaptureOneSessionDescriptor& session,
                                         int workspace) {
    auto device = refreshedDeviceCameras();
    auto assignments = assignmentList();
    auto& bridge = cameraBridge_;
    context_.runInBackground(
        [&bridge, documentID = session.sessionID] {
            return bridge.captureOneCameras(documentID).value_or(std::vector<CameraDescriptor>{});
        },
        [this, session, workspace, device = std::move(device), assignments = std::move(assignments),
         physicalCameraSeen = hasSeenPhysicalCameraThisLaunch_](auto listed) {
            const auto resolved = CameraSlotController::resolveCamerasForDualSession(
                device, listed, physicalCameraSeen, assignments);
            const auto chosen = selectedCaptureOneCamera(listed, resolved);
            // The workspace may have been given another session while Capture One answered.
            const auto assigned = steps_.assignedSession(workspace);
            if (!chosen || !assigned || !assigned->isSameSession(session)) {
                return;
            }
            // Read from the present state, not from the captured list, so an assignment made in
            // the meantime is the one that gets compared and updated.
            const auto previous = state_.assignments.contains(workspace)
                                      ? std::optional(state_.assignments.at(workspace))
                                      : std::nullopt;
            auto made = makeCameraAssignment(*chosen, previous, workspace, isDualSession());
            // An unchanged pairing stops here, which spares a publish, a file write and a live
            // refresh.
            if (previous == made) {
                return;
            }
            auto next = state_.assignments;
            next[workspace] = std::move(made);
            replaceAssignments(std::move(next));
            saveAssignmentsAutomatically();
            // A pairing for another workspace is stored but does not alter the cameras or live
            // values this strip shows.
            if (workspace == steps_.workspaceNumber()) {
                context_.publish(state_, &CameraState::detectedCameras,
                                 resolvedDetectedCameras(resolved));
                steps_.refreshSavedPreset();
                refreshActiveCameraForSelectedSet();
                refreshLiveSettings();
            }
        });
}

// Multi mode also passes the assignments on, so the resolution can take into account which slot
// holds which camera.
std::vector<CameraDescriptor> CameraController::slotCameras(
    const std::vector<CameraDescriptor>& device,
    const std::vector<CameraDescriptor>& captureOne) const {
    if (!isDualSession()) {
        return CameraSlotController::resolveCameras(device, captureOne,
                                                    hasSeenPhysicalCameraThisLaunch_);
    }
    auto assignments = assignmentList();
    return CameraSlotController::resolveCamerasForDualSession(
        device, captureOne, hasSeenPhysicalCameraThisLaunch_, assignments);
}

std::vector<CameraDescriptor> CameraController::resolvedDetectedCameras(
    const std::vector<CameraDescriptor>& resolved) const {
    auto cameras = removingGenericCaptureOneCameras(resolved);
    for (auto& camera : cameras) {
        camera = markingLiveCamera(camera);
    }
    return cameras;
}

// Returns a copy whose isSelected flag means "this is the live camera", whatever the list said
// before. With no live camera the copy is unselected.
CameraDescriptor CameraController::markingLiveCamera(const CameraDescriptor& camera) const {
    auto marked = camera;
    marked.isSelected = false;
    const auto& live = state_.liveCamera;
    if (!live) {
        return marked;
    }
    // The live camera is written as an assignment so that the rule used for slots decides the
    // match, strict in multi mode and loose otherwise.
    const CameraAssignment asLive{.slot = 1,
                                  .cameraID = live->identifier,
                                  .modelName = live->modelName,
                                  .displayName = live->displayName,
                                  .captureOneIdentifier = live->captureOneIdentifier};
    if (matches(asLive, camera, isDualSession())) {
        marked.isSelected = true;
        marked.displayName = live->displayName;
    }
    return marked;
}

// Runs when a detection found cameras. In single mode it fills an empty slot, updates the
// assignment of a camera that is present, or deals with an assigned camera that is away.
void CameraController::autoAssignDetectedCameras(const std::vector<CameraDescriptor>& resolved) {
    // A strip follows one camera: a second slot shown or chosen earlier goes back to the first.
    if (const auto& settings = settings_.read();
        settings.visibleCameraSlotCount != 1 || settings.selectedCameraSlot != 1) {
        settings_.changeAndTryStore([](OrvoSettings& changed) {
            changed.visibleCameraSlotCount = 1;
            changed.selectedCameraSlot = 1;
        });
    }
    // Vura Zezarud pairs each workspace with the camera its document uses instead.
    if (isDualSession()) {
        return;
    }
    // An earlier automatic save failed, so memory is ahead of the file. Each later detection that
    // reaches this point tries the write again.
    if (assignmentsUnsaved_) {
        saveAssignmentsAutomatically();
    }
    const auto cameras = removingGenericCaptureOneCameras(resolved);
    // With only generic entries left, the hold on automatic assignment ends, and the next real
    // camera may be taken.
    if (cameras.empty()) {
        suppressAutoCameraAssignmentUntilNoCameras_ = false;
        return;
    }
    const int workspace = cameraSlot();
    const bool manual = settings_.read().cameraSlotMode == CameraSlotMode::manual;
    const auto current = currentCameraAssignment();
    if (!current) {
        // An automatic slot takes the first camera in the list. A manual or held slot stays empty.
        if (!manual && !suppressAutoCameraAssignmentUntilNoCameras_) {
            assignDetectedCamera(cameras.front());
        }
        return;
    }
    if (auto found = cameraMatchingAssignment(*current, cameras, false)) {
        // The same body, perhaps under the name or identifier Capture One gives it now.
        auto made = makeCameraAssignment(*found, current, workspace, false);
        // Without this comparison each detection would publish and save the same assignment again.
        if (made == *current) {
            return;
        }
        auto next = state_.assignments;
        next[workspace] = std::move(made);
        replaceAssignments(std::move(next));
        saveAssignmentsAutomatically();
        steps_.refreshSavedPreset();
        return;
    }
    // The assigned body is away: an automatic slot takes the camera Capture One uses, or the
    // only one there is; otherwise the slot waits for its own camera.
    std::optional<CameraDescriptor> replacement;
    // A manual slot does not get a replacement. With two cameras present and neither selected in
    // Capture One, an automatic slot does not guess either and keeps its assignment.
    if (!manual) {
        const auto selected = std::ranges::find_if(
            cameras, [](const CameraDescriptor& camera) { return camera.isSelected; });
        if (selected != cameras.end()) {
            replacement = *selected;
        } else if (cameras.size() == 1) {
            replacement = cameras.front();
        }
    }
    if (!replacement) {
        recordAssignedCameraDrop();
        // The hold works on an empty slot: if the user's camera is gone from the map later, the
        // first camera listed is not taken at once. It ends when no real camera is left, when a
        // detected camera is assigned, or through forgetSeenCameras.
        suppressAutoCameraAssignmentUntilNoCameras_ = true;
        steps_.refreshSavedPreset();
        return;
    }
    assignDetectedCamera(*replacement);
}

// Puts a detected camera into the strip's slot: memory first, then the file, then Capture One in
// the background. A failed save does not undo the assignment; assignmentsUnsaved_ keeps it for a
// later try.
void CameraController::assignDetectedCamera(const CameraDescriptor& camera) {
    const int workspace = cameraSlot();
    replaceAssignments(CameraAssignmentStore::assign(camera, workspace, state_.assignments));
    const bool saved = saveAssignmentsAutomatically();
    suppressAutoCameraAssignmentUntilNoCameras_ = false;
    // at() throws for a missing slot, so this relies on the store having put the camera under this
    // workspace.
    const auto& assignment = state_.assignments.at(workspace);
    // Takes the first name that is not blank: Capture One's own identifier, then the stored
    // cameraID, then the identifier of the detected camera.
    const auto identifier =
        trimmedNonEmpty(assignment.captureOneIdentifier.value_or(""))
            .value_or(trimmedNonEmpty(assignment.cameraID).value_or(camera.identifier));
    const auto session = selectedSetSession();
    selectCameraInCaptureOne(identifier, session ? std::optional(session->sessionID) : std::nullopt,
                             false);
    steps_.refreshSavedPreset();
    // Unsaved, the assignment is the poll's to keep trying; the line keeps saying why.
    if (saved) {
        context_.showStatus(camera.displayName + " assigned to " + settings_.read().slotLabelStyle +
                            " " + std::to_string(workspace));
    }
}

// Writes the map as it is in memory. The flag remembers a failure, so autoAssignDetectedCameras
// can repeat the write; true means the save went through.
bool CameraController::saveAssignmentsAutomatically() {
    assignmentsUnsaved_ =
        !context_.automaticSaves().saved(storage_.saveCameraAssignments(state_.assignments));
    return !assignmentsUnsaved_;
}

void CameraController::selectCameraInCaptureOne(const std::string& camera,
                                                const std::optional<std::string>& documentID,
                                                bool force) {
    // In multi mode the document's own selection decides the pairing, so Capture One is told to
    // switch only when the caller forces it.
    if (isDualSession() && !force) {
        return;
    }
    auto& cameras = captureOneService_.cameras();
    // Does not wait for the answer, and only a failure reaches the status line. An assignment made
    // before this call stays in place either way.
    context_.runInBackground(
        [&cameras, camera, documentID] { return cameras.selectCamera(camera, documentID); },
        [this](bool selected) {
            if (!selected) {
                context_.showStatus("Selected camera is not connected");
            }
        });
}

// Counts a lost link under each identity key of the assigned camera and marks those keys as lost.
void CameraController::recordAssignedCameraDrop() {
    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        return;
    }
    const auto keys = identityKeys(*assignment);
    const auto& recorded = state_.disconnectedAfterSeenCameraIDs;
    // Repeated detections that miss the same camera end here, so one absence adds at most one drop
    // per key. If only one of two keys is recorded yet, both counts still go up.
    if (keys.empty() || std::all_of(keys.begin(), keys.end(), [&](const std::string& key) {
            return recorded.contains(key);
        })) {
        return;
    }
    auto drops = state_.cameraLinkDropCountsByID;
    auto disconnected = recorded;
    for (const auto& key : keys) {
        ++drops[key];
        disconnected.insert(key);
    }
    context_.publish(state_, &CameraState::cameraLinkDropCountsByID, std::move(drops));
    context_.publish(state_, &CameraState::disconnectedAfterSeenCameraIDs, std::move(disconnected));
}

// Called for an empty result in single mode. cameraMissCount_ grows by one per call and goes back
// to zero as soon as a detection finds a camera.
void CameraController::updateCameraConnectionStatus() {
    ++cameraMissCount_;
    // A camera known by its serial or device id is gone as soon as a check misses it; one
    // known only by Capture One's name may be a slow list, so it gets a few checks first.
    const auto assignment = currentCameraAssignment();
    if (assignment && isCameraIdentityKey(assignment->cameraID)) {
        handleCameraDisconnected("Camera disconnected");
    } else if (cameraMissCount_ >= cameraDisconnectMissThreshold) {
        handleCameraDisconnected("No camera connected");
    } else {
        // Still below the threshold: a strip that was showing a camera gets the waiting text,
        // while one with nothing to show says so right away.
        context_.showStatus(state_.liveCamera || !state_.detectedCameras.empty()
                                ? "Checking camera..."
                                : "No camera connected");
    }
}

void CameraController::setCameraAliasSessionName(const std::optional<std::string>& sessionName) {
    // An absent or blank name becomes "No Session", so the comparison below has a real value on
    // both sides.
    auto name = trimmedNonEmpty(sessionName.value_or("")).value_or("No Session");
    if (name == cameraAliasSessionName_) {
        return;
    }
    cameraAliasSessionName_ = std::move(name);
    // The cached cameras belong to the former session. Emptying the list and moving its time to
    // the distant past keeps the cache from passing as recent.
    cachedLiveRefreshCameras_.clear();
    lastLiveRefreshCameraMergeAt_ = distantPast();
}

// Switches the strip to the camera of the newly selected Set in multi mode, showing cached values
// until fresh ones arrive. In single mode it only removes the resolving mark.
void CameraController::refreshActiveCameraForSelectedSet() {
    if (settings_.read().sessionWorkflowMode != SessionWorkflowMode::multi) {
        context_.publish(state_, &CameraState::resolvingCameraAssignmentSlot, std::optional<int>{});
        return;
    }
    // Reads and misses gathered for the previous Set's camera must not count for this one.
    invalidateLiveRefresh();
    cameraMissCount_ = 0;

    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        clearLiveValues();
        return;
    }
    context_.publish(state_, &CameraState::resolvingCameraAssignmentSlot, std::optional<int>{});
    // The devices are scanned again here, so the identity check below does not rest on an older
    // list.
    const auto connected = refreshedDeviceCameras();

    std::optional<CameraDescriptor> byIdentity;
    for (const auto& camera : connected) {
        if (matchesIdentity(*assignment, camera)) {
            byIdentity = camera;
            break;
        }
    }
    std::optional<CameraDescriptor> byMatch;
    for (const auto& camera : state_.detectedCameras) {
        if (matches(*assignment, camera, true)) {
            byMatch = camera;
            break;
        }
    }
    // Lowercased so that the prefix test ignores case; a blank cameraID becomes an empty key and
    // takes the looser branch.
    const auto key = text::lowercased(trimmedNonEmpty(assignment->cameraID).value_or(""));
    std::optional<CameraDescriptor> chosen;
    // An ID with one of these prefixes needs a connected device that agrees with it. For
    // "serial:123" an entry in the detected list alone gives no choice, while an ID without such a
    // prefix accepts that entry by itself.
    if (key.starts_with("serial:") || key.starts_with("uuid:") || key.starts_with("name:")) {
        if (byIdentity) {
            chosen = byMatch && matches(*assignment, *byMatch, true) ? byMatch : byIdentity;
        }
    } else {
        chosen = byMatch ? byMatch : byIdentity;
    }

    if (chosen) {
        auto disconnected = state_.disconnectedAfterSeenCameraIDs;
        // The keys of the assignment and of the chosen camera may differ, so both sets are
        // removed. Otherwise the camera could still be marked as lost under one of them.
        for (const auto& identity : identityKeys(*assignment)) {
            disconnected.erase(identity);
        }
        for (const auto& identity : identityKeys(*chosen)) {
            disconnected.erase(identity);
        }
        context_.publish(state_, &CameraState::disconnectedAfterSeenCameraIDs, disconnected);
        showCachedLiveSettings(*assignment, *chosen);
        context_.showStatus(displayTitle(*chosen) + " active - refreshing settings");
        return;
    }
    // No present camera was found, so the cached values are looked up with a descriptor made from
    // the assignment, and the status asks the user to wait.
    showCachedLiveSettings(*assignment, cameraDescriptor(*assignment, true));
    context_.showStatus("Refreshing Session " + std::to_string(steps_.selectedSetSlot()) +
                        " camera...");
}

// Writes a line only when the link state differs from the last one logged, so it can be called
// often without filling the log.
void CameraController::logCameraLinkChange() {
    const auto link = tetherState(currentCameraStatus());
    if (link == loggedCameraLink_) {
        return;
    }
    loggedCameraLink_ = link;
    log::line("Lumora slot " + std::to_string(cameraSlot()) + " camera is now " +
              std::string(toRawValue(link)));
}

// Raising the number outdates a live read under way. The active number and the flag are reset with
// it, so no refresh counts as running.
void CameraController::invalidateLiveRefresh() {
    ++liveRefreshRequestID_;
    activeLiveRefreshRequestID_.reset();
    state_.isRefreshingLiveSettings = false;
}

// Takes a sample only while the selected Set has an open session and the strip has a camera;
// otherwise there is no link to measure.
void CameraController::recordWiredLinkSample() {
    if (!steps_.sessionDescriptor(steps_.selectedSetWorkspace())) {
        return;
    }
    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        return;
    }
    const bool strict = settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi;
    linkHealth_.recordWiredLinkSample(cameraDescriptor(*assignment, strict), currentCameraStatus());
}

// The drop counts live in this controller's state and are handed over on each call, as
// CameraLinkHealth does not read them from here itself.
std::optional<CameraConnectionHealth> CameraController::connectionHealth(
    const CameraDescriptor& camera, CameraConnectionTetherState tetherState,
    const std::optional<CameraAssignment>& assignment) const {
    return linkHealth_.connectionHealth(camera, tetherState, assignment,
                                        state_.cameraLinkDropCountsByID);
}

std::optional<CameraConnectionHealth> CameraController::currentCameraConnectionHealth() const {
    const auto assignment = currentCameraAssignment();
    if (!assignment) {
        return std::nullopt;
    }
    const bool strict = settings_.read().sessionWorkflowMode == SessionWorkflowMode::multi;
    return connectionHealth(cameraDescriptor(*assignment, strict),
                            tetherState(currentCameraStatus()), assignment);
}

// Returns true when there was no session and the live state was emptied, so a caller can stop
// there. With an open session it changes nothing.
bool CameraController::resetLiveStateWithoutSession() {
    const int workspace = steps_.selectedSetWorkspace();
    if (steps_.sessionDescriptor(workspace)) {
        return false;
    }
    context_.publish(state_, &CameraState::resolvingCameraAssignmentSlot, std::optional<int>{});
    context_.publish(state_, &CameraState::liveCamera, std::optional<CameraDescriptor>{});
    context_.publish(state_, &CameraState::liveSettings, CameraSettings{});
    context_.showStatus(steps_.sessionUnavailableMessage());
    return true;
}

void CameraController::clearLiveSettings() {
    context_.publish(state_, &CameraState::liveSettings, CameraSettings{});
    // Forgotten with the values, so the next ones are not taken as belonging to a camera already
    // on display.
    displayedLiveCameraID_.reset();
}

// Empties the camera and its values but keeps displayedLiveCameraID_ and the resolving mark, which
// clearLiveValues resets as well.
void CameraController::clearLiveCameraAndSettings() {
    context_.publish(state_, &CameraState::liveCamera, std::optional<CameraDescriptor>{});
    context_.publish(state_, &CameraState::liveSettings, CameraSettings{});
}

void CameraController::clearLiveValues() {
    context_.publish(state_, &CameraState::liveCamera, std::optional<CameraDescriptor>{});
    clearLiveSettings();
    context_.publish(state_, &CameraState::resolvingCameraAssignmentSlot, std::optional<int>{});
}

// Finds the camera through the assignment map, so it has to run while the workspace still has its
// assignment. After removal it would find nothing and the cached values would stay.
void CameraController::forgetCachedValues(int workspace) {
    if (auto camera = state_.assignments.find(workspace); camera != state_.assignments.end()) {
        cachedLiveSettingsByCameraID_.erase(camera->second.cameraID);
        liveReadFilter_.forgetAcknowledgment(camera->second.cameraID);
    }
}

void CameraController::forgetDetectedCameras() {
    // Makes a background answer still under way stale, so it cannot fill the lists again after
    // they are emptied. The lists kept per document are left in place.
    ++detectedCameraRefreshRequestID_;
    context_.publish(state_, &CameraState::detectedCameras, std::vector<CameraDescriptor>{});
    cachedLiveRefreshCameras_.clear();
    context_.publish(state_, &CameraState::latestCaptureOneDetectedCameras,
                     std::vector<CameraDescriptor>{});
}

// Clears the lost marks but not the record of cameras seen this launch, so the next empty device
// list marks those again.
void CameraController::forgetSeenCameras() {
    context_.publish(state_, &CameraState::disconnectedAfterSeenCameraIDs, std::set<std::string>{});
    suppressAutoCameraAssignmentUntilNoCameras_ = false;
}

// Keeps the record of physical cameras seen this launch and marks them as lost once no device is
// left.
void CameraController::noteSeenPhysicalCameras(const std::vector<CameraDescriptor>& cameras) {
    std::set<std::string> keys;
    for (const auto& camera : cameras) {
        const auto cameraKeys = identityKeys(camera);
        keys.insert(cameraKeys.begin(), cameraKeys.end());
    }
    // One remaining device is enough to stop here. If cameras A and B were seen and only A goes,
    // nothing is marked; once B goes too, the keys of both are.
    if (!keys.empty()) {
        hasSeenPhysicalCameraThisLaunch_ = true;
        seenPhysicalCameraIDs_.insert(keys.begin(), keys.end());
        return;
    }
    // Every camera is gone: the ones seen this launch are remembered as lost.
    auto disconnected = state_.disconnectedAfterSeenCameraIDs;
    if (hasSeenPhysicalCameraThisLaunch_) {
        disconnected.insert(seenPhysicalCameraIDs_.begin(), seenPhysicalCameraIDs_.end());
    } else {
        // Without a sighting this launch no camera can have been lost, so older marks are dropped.
        disconnected.clear();
    }
    context_.publish(state_, &CameraState::disconnectedAfterSeenCameraIDs, std::move(disconnected));
}

}  // namespace lumora
