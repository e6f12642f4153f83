/*
 * Polls the assigned camera and turns each reading into published state and a status line.
 * refreshLiveSettings() gathers a snapshot, the bridge reads in the background, and
 * applyLiveRefreshResult() drops a stale answer or passes the outcome to the success, miss, retry
 * or disconnect handling. These share the cached camera list with its merge time, the miss count
 * and the identities marked as lost. After a good read, slower follow-up reads may renew the
 * camera list and the lens. A request has to be finished on each path, or no further read can
 * start.
 */
#include <algorithm>

#include "camera/CameraDiscovery.h"
#include "camera/LiveCameraResolution.h"
#include "camera/settings/LockFieldStates.h"
#include "camera/values/CameraDisplayNames.h"
#include "camera/values/CameraIdentity.h"
#include "camera/values/CameraSettingValues.h"
#include "camera/values/ExposureValues.h"
#include "camerabridge/LiveCameraRead.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "model/TrimmedText.h"
#include "platform/Clock.h"
#include "text/Text.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/camera/CameraController.h"
#include "workspace/camera/CameraListRules.h"
#include "workspace/camera/CurrentCameraLookups.h"

namespace lumora {

namespace {

using Busy = WorkspaceBusyOwners::Activity;

double secondsSince(Date earlier, Date now) {
    return std::chrono::duration<double>(now - earlier).count();
}

// The cameras an outcome carries; a lost camera carries none.
std::vector<CameraDescriptor> outcomeCameras(const LiveRefreshOutcome& outcome) {
    return std::visit(
        [](const auto& found) -> std::vector<CameraDescriptor> {
            // Each alternative other than LiveRefreshDisconnected must have a `cameras` member; a
            // new one without it fails to compile here.
            if constexpr (std::is_same_v<std::decay_t<decltype(found)>, LiveRefreshDisconnected>) {
                return {};
            } else {
                return found.cameras;
            }
        },
        outcome);
}

// The assignment's name as the status line gives it.
std::string assignmentName(const CameraAssignment& assignment) {
    if (auto name = trimmedNonEmpty(assignment.displayName)) {
        return *name;
    }
    if (auto name = trimmedNonEmpty(assignment.modelName)) {
        return *name;
    }
    return "Camera";
}

// The model and display name of the camera read, as the ISO snapping takes its model hint.
std::optional<std::string> liveCameraName(const CameraDescriptor& camera) {
    // Blank parts are skipped and the rest joined by one space: model "X1" and display name "Left"
    // give "X1 Left", while two blank parts give no hint at all.
    std::string name;
    for (const auto& part : {camera.modelName, camera.displayName}) {
        if (auto trimmed = trimmedNonEmpty(part)) {
            name += name.empty() ? *trimmed : " " + *trimmed;
        }
    }
    return name.empty() ? std::nullopt : std::optional(name);
}

}  // namespace

bool CameraController::isCaptureModeBusy() const {
    return context_.busyOwners().isCaptureModeBusy();
}

// Starts one live read for the selected Set's session and returns at once; the answer arrives
// through applyLiveRefreshResult().
void CameraController::refreshLiveSettings() {
    const auto session = selectedSetSession();
    if (!session) {
        return;
    }
    // A read never overlaps another, and none starts while values are being written to the
    // camera or a capture mode drives it.
    if (state_.isRefreshingLiveSettings || context_.busyOwners().isApplyingToCamera() ||
        isCaptureModeBusy()) {
        return;
    }
    // The counter holds the newest request and the active ID the one in flight. isStale() wants
    // both to match, so advancing the counter or clearing the active ID is enough to discard a
    // running read.
    const auto requestID = ++liveRefreshRequestID_;
    activeLiveRefreshRequestID_ = requestID;
    state_.isRefreshingLiveSettings = true;
    // The snapshot holds copies of what the read needs, so the background work does not look at
    // controller state that may change meanwhile.
    performLiveRefresh(liveRefreshSnapshot(*session, requestID));
}

// Collects the input of one read. It is more than a plain getter: it may refresh the device list,
// restart the Lock watch and empty the camera cache on the way.
LiveRefreshSnapshot CameraController::liveRefreshSnapshot(
    const CaptureOneSessionDescriptor& session, std::uint64_t requestID) {
    const auto& busy = context_.busyOwners();
    // With the Lock holding a saved target and a known camera list, the ticks leave the device
    // browser alone.
    const bool lockOnKnownCameras = steps_.isLockEnabledForCurrentSet() &&
                                    !busy.isBusy(Busy::workflow) &&
                                    !busy.isBusy(Busy::plateProtocol) && steps_.hasSavedPreset() &&
                                    !cachedLiveRefreshCameras_.empty();
    if (!lockOnKnownCameras) {
        cameraDiscovery_.refreshConnectedCameras();
    }
    auto device = cameraDiscovery_.connectedCameras();
    noteSeenPhysicalCameras(device);
    const auto assignment = currentCameraAssignment();
    const auto now = context_.clock().now();
    const bool missing = steps_.lockedCameraMissingPastGrace(assignment, device, now);
    // This has to come before the list decision below. With the cache emptied,
    // liveReadCameraListUse() can neither reuse old cameras nor wait out the interval, so this
    // read resolves the list anew.
    if (steps_.isLockEnabledForCurrentSet() && missing) {
        steps_.restartLockWatch();
        cachedLiveRefreshCameras_.clear();
        lastLiveRefreshCameraMergeAt_ = distantPast();
    }
    const auto target = steps_.lockCorrectionTarget(missing);
    const auto listUse =
        liveReadCameraListUse(target.has_value(), !cachedLiveRefreshCameras_.empty(),
                              isDualSession(), secondsSince(lastLiveRefreshCameraMergeAt_, now));
    auto assignments = assignmentList();
    std::optional<CameraControlRequest> lockTarget;
    std::optional<std::string> preferred;
    // Only the exposure values go into the Lock target; the lens is left out of the request.
    if (target) {
        lockTarget = CameraControlRequest{
            .iso = target->iso, .shutter = target->shutter, .aperture = target->aperture};
        preferred = assignment ? trimmedNonEmpty(assignment->captureOneIdentifier.value_or(""))
                               : std::nullopt;
        // The identifier from the assignment comes first, and the saved preset's camera fills in
        // when the assignment is absent or its identifier is blank.
        if (!preferred) {
            preferred = steps_.savedPresetCameraID();
        }
    }
    return LiveRefreshSnapshot{
        .requestID = requestID,
        .setSlot = steps_.selectedSetSlot(),
        .documentID = session.sessionID,
        .dualSession = isDualSession(),
        .dualSessionOrManualSlots =
            isDualSession() || settings_.read().cameraSlotMode == CameraSlotMode::manual,
        .useCachedCameras = listUse.reuseCachedCameras,
        .cameraListDue = listUse.resolveCameraList,
        .cachedCameras = cachedLiveRefreshCameras_,
        .assignment = assignment,
        .detectedCameras = std::move(device),
        .physicalCameraSeen = hasSeenPhysicalCameraThisLaunch_,
        .allAssignments = std::move(assignments),
        .lockedCameraMissing = missing,
        .lockTarget = lockTarget,
        .preferredCameraIdentifier = preferred,
        .readMode = CameraSettingsReadMode::fastPolling,
    };
}

// Runs the read off the caller's path and hands its result back together with the snapshot it was
// made from, so that the two can be compared for staleness.
void CameraController::performLiveRefresh(const LiveRefreshSnapshot& snapshot) {
    // The job holds the bridge by reference but the snapshot by value, so the bridge must outlive
    // the job.
    auto& bridge = cameraBridge_;
    context_.runInBackground([&bridge, snapshot] { return readLiveCameraState(snapshot, bridge); },
                             [this, snapshot](const LiveRefreshResult& result) {
                                 applyLiveRefreshResult(snapshot, result);
                             });
}

// A read counts only if its request, Set slot and document are all still current. If request 7 is
// running and the counter has moved to 8, the answer to 7 is stale even when slot and document are
// unchanged.
bool CameraController::isStale(const LiveRefreshSnapshot& snapshot) const {
    if (snapshot.requestID != liveRefreshRequestID_ ||
        activeLiveRefreshRequestID_ != snapshot.requestID ||
        steps_.selectedSetSlot() != snapshot.setSlot) {
        return true;
    }
    const auto session = selectedSetSession();
    const auto documentID = session ? std::optional(session->sessionID) : std::nullopt;
    return documentID != snapshot.documentID;
}

void CameraController::finishLiveRefreshRequest(std::uint64_t requestID) {
    // A late answer must not release a newer request: if 8 is active when 7 comes back, the flag
    // stays set until 8 finishes.
    if (activeLiveRefreshRequestID_ == requestID) {
        activeLiveRefreshRequestID_.reset();
        state_.isRefreshingLiveSettings = false;
    }
}

// Applies a finished read in a fixed order: selection and assignments, then the camera cache, then
// the visible outcome, and last the release of the request.
void CameraController::applyLiveRefreshResult(const LiveRefreshSnapshot& snapshot,
                                              const LiveRefreshResult& result) {
    // A Set switch, a session change or a write made this read stale while it ran.
    if (isStale(snapshot)) {
        // Even a discarded read has to give up its request, or the refreshing flag would block
        // later reads.
        finishLiveRefreshRequest(snapshot.requestID);
        return;
    }
    // The selection is recorded before the outcome is handled, so the handlers look up the
    // assignment after the dual-session sync has run.
    if (result.cameraSelectionKnown) {
        rememberSelectedCamera(result.selectedCaptureOneCamera, result.documentID);
        syncDualSessionCameraAssignments(result.selectedCaptureOneCamera,
                                         outcomeCameras(result.outcome), result.documentID,
                                         snapshot.setSlot, result.documentCameraStates);
    }
    const auto* success = std::get_if<LiveRefreshSuccess>(&result.outcome);
    // A success that did not refresh the list leaves cache and merge time alone, so the list stays
    // due for the next read. Any other outcome replaces the cache; a disconnect carries no cameras
    // and so empties it.
    if (snapshot.cameraListDue && (success == nullptr || success->refreshedCameraList)) {
        rememberLiveRefreshCameras(result.outcome);
    }
    handleLiveRefreshResult(result.outcome);
    // Released only after the outcome is handled, so a call to refreshLiveSettings() made during
    // the handling returns without starting an overlapping read.
    finishLiveRefreshRequest(snapshot.requestID);
    logCameraLinkChange();
}

void CameraController::rememberLiveRefreshCameras(const LiveRefreshOutcome& outcome) {
    // Generic entries are not cached. If nothing else was found the cache ends up empty, and the
    // next read resolves the list whatever the merge time says.
    cachedLiveRefreshCameras_ = removingGenericCaptureOneCameras(outcomeCameras(outcome));
    lastLiveRefreshCameraMergeAt_ = context_.clock().now();
}

// Clears what is shown but keeps the settings cached per camera, so publishLiveSettings() can
// still hand the filter an earlier reading when that camera returns.
void CameraController::clearLiveState() {
    context_.publish(state_, &CameraState::liveCamera, std::optional<CameraDescriptor>{});
    context_.publish(state_, &CameraState::liveSettings, CameraSettings{});
    displayedLiveCameraID_.reset();
    steps_.refreshSavedPreset();
}

// Chooses the handling by the kind of outcome. The Lock watchdog is scheduled after a Lock retry
// and cancelled after a plain failure; the success handler decides on it for itself.
void CameraController::handleLiveRefreshResult(const LiveRefreshOutcome& outcome) {
    if (const auto* success = std::get_if<LiveRefreshSuccess>(&outcome)) {
        handleLiveRefreshSuccess(*success);
    } else if (const auto* unassigned = std::get_if<LiveRefreshUnassigned>(&outcome)) {
        // This is a definite answer and not a failed read, so the run of misses ends here.
        cameraMissCount_ = 0;
        publishDetectedCameras(unassigned->cameras);
        clearLiveState();
        context_.showStatus(unassigned->message);
    } else if (const auto* away = std::get_if<LiveRefreshSessionDisconnected>(&outcome)) {
        cameraMissCount_ = 0;
        publishDetectedCameras(away->cameras);
        // The drop is recorded only when a camera is assigned, as there is otherwise no camera to
        // mark as lost.
        if (currentCameraAssignment()) {
            recordAssignedCameraDrop();
        }
        clearLiveState();
        context_.showStatus(steps_.isLockEnabledForCurrentSet()
                                ? away->message + " - Lock remains armed"
                                : away->message);
    } else if (std::holds_alternative<LiveRefreshDisconnected>(outcome)) {
        handleCameraDisconnected("Camera disconnected");
    } else if (const auto* retry = std::get_if<LiveRefreshLockRetry>(&outcome)) {
        handleLockRetry(retry->cameras, retry->captureOneConfirmsAssignment);
        steps_.scheduleLockWatchdogRetry();
    } else if (const auto* failure = std::get_if<LiveRefreshFailure>(&outcome)) {
        handleLiveReadMiss(failure->message, failure->cameras);
        steps_.cancelLockWatchdogRetry();
    }
}

// Takes a completed read through a series of checks that can still turn it into a disconnect, a
// miss or a conflict. Only a read that passes them all updates the live camera and its settings
// and goes on to the Lock steps.
void CameraController::handleLiveRefreshSuccess(const LiveRefreshSuccess& success) {
    const auto assignment = currentCameraAssignment();
    // In a single session, a reading without exposure values does not bring back a camera already
    // marked as lost. Unless the cameras of this read match the assignment, it is handled as still
    // disconnected.
    if (assignment && !success.settings.hasExposureValues() && !isDualSession()) {
        const auto keys = identityKeys(*assignment);
        const bool lostBefore = std::ranges::any_of(keys, [&](const std::string& key) {
            return state_.disconnectedAfterSeenCameraIDs.contains(key);
        });
        if (lostBefore && !assignmentMatchesKeyedCamera(*assignment, success.cameras, false)) {
            handleCameraDisconnected("Camera disconnected");
            return;
        }
    }
    if (!success.cameras.empty()) {
        autoAssignDetectedCameras(success.cameras);
        publishDetectedCameras(resolvedDetectedCameras(success.cameras));
    }
    // Looked up again because the automatic assignment just above may have filled or changed the
    // slot since the first lookup.
    const auto current = currentCameraAssignment();
    if (!current) {
        cameraMissCount_ = 0;
        clearLiveState();
        context_.showStatus(success.cameras.empty() ? "No camera connected" : "Assign Camera");
        return;
    }
    const auto live = resolveLiveCaptureOneCamera(success.camera, success.cameras);
    // A generic name does not tell which camera answered, so the read counts as a miss and its
    // settings are not published.
    if (isGenericCaptureOneName(live)) {
        handleLiveReadMiss("Checking camera...", success.cameras);
        return;
    }
    const auto key = assignedCameraKey(live);
    // In manual slot mode another camera has answered. Its settings must not appear under the
    // assigned camera, so the live values are cleared, but the camera still leads the detected
    // list and can be chosen there.
    if (liveCameraConflictsWithAssignment(live)) {
        cameraMissCount_ = 0;
        recordAssignedCameraDrop();
        context_.showStatus(assignmentName(*current) + " disconnected");
        context_.publish(state_, &CameraState::liveCamera, std::optional<CameraDescriptor>{});
        context_.publish(state_, &CameraState::liveSettings, CameraSettings{});
        displayedLiveCameraID_.reset();
        publishDetectedCameras(detectedCamerasLeadingWithLiveCamera(live));
        steps_.refreshSavedPreset();
        return;
    }

    cameraMissCount_ = 0;
    // Both the assigned and the live identities lose their lost mark. One left behind would make
    // isAssignedCameraDisconnected() report a disconnect at the next miss, without waiting for the
    // miss thresholds.
    auto disconnected = state_.disconnectedAfterSeenCameraIDs;
    for (const auto& identity : identityKeys(*current)) {
        disconnected.erase(identity);
    }
    for (const auto& identity : identityKeys(live)) {
        disconnected.erase(identity);
    }
    context_.publish(state_, &CameraState::disconnectedAfterSeenCameraIDs, std::move(disconnected));
    context_.publish(state_, &CameraState::liveCamera, std::optional<CameraDescriptor>(live));
    // This must come before lockCheckCondition() below, which judges the published settings and
    // looks up the verified ones under the camera key set here.
    publishLiveSettings(success.settings, key, success.readMode);
    publishDetectedCameras(resolvedDetectedCameras(detectedCamerasLeadingWithLiveCamera(live)));

    steps_.adoptOfflineSavedSettings(currentCameraID().value_or(key));
    steps_.refreshSavedPreset();
    // The order matches the numbers lockCheckCondition() returns, from 0 to 4. A new condition
    // needs its text at the same index, as at() throws on an index outside the array.
    static constexpr std::array<std::string_view, 5> conditionTexts = {
        "Live read complete", "Live read complete - all on base", "Mismatch detected",
        "Live read complete - no saved settings", "Live read failed"};
    // Written on every read: a reading, which gives way to any outcome on the line.
    context_.showStatus(std::string(conditionTexts.at(lockCheckCondition())), StatusKind::reading);
    steps_.startQueuedSettingsApply(currentCameraID().value_or(key), liveCameraName(live));

    // The correction is not yet confirmed, so the watchdog is set to read again. The early return
    // keeps a second restore and the slower list and lens reads from following at once.
    if (success.lockCorrectionSent) {
        steps_.forgetLastLockApply();
        context_.showStatus("Lock correction sent - verifying", StatusKind::note);
        steps_.scheduleLockWatchdogRetry();
        return;
    }
    // Unlike a correction that was sent, a failed one does not return here: the watchdog is
    // scheduled and restoreLockTarget() below is still called.
    if (success.lockCorrectionFailure) {
        steps_.forgetLastLockApply();
        context_.showFailure("Lock restore failed - " + *success.lockCorrectionFailure);
        steps_.scheduleLockWatchdogRetry();
    } else {
        steps_.cancelLockWatchdogRetry();
    }
    // The list and lens reads run only when restoreLockTarget() returns false.
    if (!steps_.restoreLockTarget(false)) {
        refreshLiveRefreshCamerasIfDue();
        refreshLensIfDue(key);
    }
}

// Handles a read that brought no usable camera. A short run of misses leaves the last values on
// screen; they are cleared once the run reaches a threshold or the assigned camera is judged
// disconnected.
void CameraController::handleLiveReadMiss(const std::string& message,
                                          const std::vector<CameraDescriptor>& cameras) {
    ++cameraMissCount_;
    const auto assignment = currentCameraAssignment();
    // In a dual session, an assigned camera that is still listed counts as present although its
    // read failed. The run of misses ends and its cached settings are shown instead.
    if (isDualSession() && assignment) {
        if (auto still = cameraMatchingAssignment(*assignment, cameras, true)) {
            cameraMissCount_ = 0;
            publishDetectedCameras(resolvedDetectedCameras(cameras));
            showCachedLiveSettings(*assignment, *still);
            context_.showStatus(displayTitle(*still) + " active - checking settings");
            return;
        }
    }
    if (assignment && isAssignedCameraDisconnected(*assignment, cameras)) {
        handleCameraDisconnected("Camera disconnected");
        return;
    }
    bool clear = false;
    // Two limits apply. While cameras are still listed, the list is updated at each miss and the
    // live state goes at the standby threshold. With nothing listed, the old list stays up until
    // the disconnect threshold and then goes together with the live state.
    if (!cameras.empty()) {
        context_.publish(state_, &CameraState::detectedCameras, resolvedDetectedCameras(cameras));
        clear = cameraMissCount_ >= cameraStandbyMissThreshold;
    } else if (cameraMissCount_ >= cameraDisconnectMissThreshold) {
        context_.publish(state_, &CameraState::detectedCameras, std::vector<CameraDescriptor>{});
        clear = true;
    }
    if (!clear) {
        context_.showStatus("Checking camera...");
        return;
    }
    clearLiveState();
    context_.showStatus(steps_.isLockEnabledForCurrentSet() ? message + " - Lock remains armed"
                                                            : message);
}

// Handles a Lock read that has to be repeated. Unlike an ordinary miss it keeps the live camera
// and its values on screen while the retry is pending.
void CameraController::handleLockRetry(const std::vector<CameraDescriptor>& cameras,
                                       bool captureOneConfirmsAssignment) {
    // With no live camera, no exposure values and no confirmation from Capture One there is
    // nothing to keep on screen. This returns before the increment below, since
    // handleLiveReadMiss() does its own counting.
    if (!state_.liveCamera && !captureOneConfirmsAssignment &&
        !state_.liveSettings.hasExposureValues()) {
        handleLiveReadMiss("Lock check retrying", cameras);
        return;
    }
    ++cameraMissCount_;
    if (!cameras.empty()) {
        publishDetectedCameras(resolvedDetectedCameras(cameras));
    }
    const auto assignment = currentCameraAssignment();
    // Capture One still sees the assigned camera, so its lost marks are removed; otherwise the
    // next ordinary miss would report a disconnect at once.
    if (captureOneConfirmsAssignment && assignment) {
        auto disconnected = state_.disconnectedAfterSeenCameraIDs;
        for (const auto& identity : identityKeys(*assignment)) {
            disconnected.erase(identity);
        }
        context_.publish(state_, &CameraState::disconnectedAfterSeenCameraIDs,
                         std::move(disconnected));
    }
    std::string name = "Camera";
    if (state_.liveCamera) {
        name = displayTitle(*state_.liveCamera);
    } else if (assignment) {
        name = assignmentName(*assignment);
    }
    context_.showStatus(name + " active - checking settings");
    // Three failed Lock reads in a row: the next read asks Capture One for its cameras again.
    if (cameraMissCount_ >= 3) {
        cachedLiveRefreshCameras_.clear();
        lastLiveRefreshCameraMergeAt_ = distantPast();
        cameraMissCount_ = 0;
    }
}

void CameraController::publishDetectedCameras(const std::vector<CameraDescriptor>& cameras) {
    context_.publish(state_, &CameraState::detectedCameras,
                     removingGenericCaptureOneCameras(cameras));
}

// Only manual slot mode can conflict; in the other modes the answering camera is accepted. In
// manual mode an empty slot counts as a conflict too.
bool CameraController::liveCameraConflictsWithAssignment(const CameraDescriptor& camera) const {
    if (settings_.read().cameraSlotMode != CameraSlotMode::manual) {
        return false;
    }
    const auto assignment = currentCameraAssignment();
    return !assignment || !matches(*assignment, camera, isDualSession());
}

// Puts the live camera first and leaves out the detected entries that stand for the same body, so
// it is not listed twice. A generic live camera is not added.
std::vector<CameraDescriptor> CameraController::detectedCamerasLeadingWithLiveCamera(
    const CameraDescriptor& live) const {
    const auto detected = removingGenericCaptureOneCameras(state_.detectedCameras);
    if (isGenericCaptureOneName(live)) {
        return detected;
    }
    // Model keys held by two or more detected cameras. For these the name cannot tell one body
    // from another.
    std::set<std::string> duplicated;
    for (const auto& [modelKey, cameras] : camerasByModelKey(state_.detectedCameras)) {
        if (cameras.size() >= 2) {
            duplicated.insert(modelKey);
        }
    }
    const auto liveKey = live.captureOneIdentifier.value_or(live.identifier);
    // Grouping a list of one camera gives its model key by the same rule as the grouping above; an
    // empty result means it has no key and cannot be a duplicate.
    const auto duplicatedModel = [&](const CameraDescriptor& camera) {
        const auto grouped = camerasByModelKey({camera});
        return !grouped.empty() && duplicated.contains(grouped.begin()->first);
    };
    std::vector<CameraDescriptor> leading{live};
    for (const auto& camera : detected) {
        // With two bodies of model "X1", matching by name would remove both when one is live.
        // Their identifiers are compared instead, so the second body stays in the list.
        const bool standsForLive =
            duplicatedModel(camera)
                ? cameraIdentifiersMatch(liveKey, camera.identifier) ||
                      cameraIdentifiersMatch(liveKey, camera.hiddenID) ||
                      normalizedCameraNameKey(camera.captureOneIdentifier.value_or("")) ==
                          normalizedCameraNameKey(liveKey)
                : cameraNamesMatch(camera.identifier, camera.displayName, camera.modelName,
                                   liveKey);
        if (!standsForLive && camera.identifier != live.identifier) {
            leading.push_back(camera);
        }
    }
    return leading;
}

// Judges a missing camera in order of evidence. A lost mark decides at once, whatever the list
// says; then a physical camera must have been seen in this launch, and a match in the list clears
// the assignment.
bool CameraController::isAssignedCameraDisconnected(
    const CameraAssignment& assignment, const std::vector<CameraDescriptor>& cameras) const {
    const auto keys = identityKeys(assignment);
    if (std::ranges::any_of(keys, [&](const std::string& key) {
            return state_.disconnectedAfterSeenCameraIDs.contains(key);
        })) {
        return true;
    }
    if (!hasSeenPhysicalCameraThisLaunch_) {
        return false;
    }
    if (assignmentMatchesKeyedCamera(assignment, cameras, isDualSession())) {
        return false;
    }
    // An assignment that holds an identity key names one particular body, so its absence from the
    // list is enough. Otherwise it counts as a disconnect only if a live camera or exposure values
    // were showing.
    if (isCameraIdentityKey(assignment.cameraID)) {
        return true;
    }
    return state_.liveCamera.has_value() || state_.liveSettings.hasExposureValues();
}

// Gives the placeholder unless the live camera matches the assignment and the filter holds
// verified settings for it, so a value that is displayed but not verified is not returned.
std::string CameraController::verifiedLiveValue(FieldKey field) const {
    const auto assignment = currentCameraAssignment();
    const auto& live = state_.liveCamera;
    if (!assignment || !live || !matches(*assignment, *live, isDualSession())) {
        return std::string(noCameraValue);
    }
    // The key under which the values were published comes first, and one is derived from the live
    // camera only when none was recorded.
    const auto key = displayedLiveCameraID_.value_or(assignedCameraKey(*live));
    const auto verified = liveReadFilter_.verifiedLiveSettings(key);
    return verified ? settingValue(*verified, field) : std::string(noCameraValue);
}

CameraSettings CameraController::verifiedLiveValues() const {
    return CameraSettings{.iso = verifiedLiveValue(FieldKey::iso),
                          .shutter = verifiedLiveValue(FieldKey::shutter),
                          .aperture = verifiedLiveValue(FieldKey::aperture),
                          .lens = verifiedLiveValue(FieldKey::lens)};
}

// Returns the index of the status text for the read just published. It looks at the status line as
// it stands, so it has to run before a new text replaces the old one.
int CameraController::lockCheckCondition() const {
    const auto& live = state_.liveSettings;
    // Checked first, so a failed read is reported as such even when no settings are saved: the
    // line mentions Capture One, a camera is assigned and all four live values are empty.
    if (text::containsCaseInsensitive(context_.statusMessage(), "Capture One") &&
        currentCameraAssignment() && live.iso.empty() && live.shutter.empty() &&
        live.aperture.empty() && live.lens.empty()) {
        return 4;
    }
    const auto saved = steps_.savedTarget();
    if (!saved) {
        return 3;
    }
    const auto status = currentCameraStatus();
    if (status == CameraSlotStatus::active || status == CameraSlotStatus::standby) {
        // The saved values are compared with the verified reading, not with the displayed one. An
        // equal pair gives 1 and a difference gives 2; a camera neither active nor on standby
        // falls through to 0.
        return liveSettingsMatchSaved(verifiedLiveValues(), *saved) ? 1 : 2;
    }
    return 0;
}

// Filters a reading against the earlier one of the same camera and the one on display, then shows
// and caches the result. Without a camera key the settings are shown but not cached.
void CameraController::publishLiveSettings(const CameraSettings& settings,
                                           const std::optional<std::string>& cameraID,
                                           std::optional<CameraSettingsReadMode> readMode) {
    std::optional<CameraSettings> previous;
    if (cameraID) {
        if (auto found = cachedLiveSettingsByCameraID_.find(*cameraID);
            found != cachedLiveSettingsByCameraID_.end()) {
            previous = found->second;
        }
    }
    const auto filtered = liveReadFilter_.filterFastLiveRead(
        settings, cameraID, readMode, previous,
        DisplayedLiveSettings{.cameraKey = displayedLiveCameraID_,
                              .settings = state_.liveSettings});
    context_.publish(state_, &CameraState::liveSettings, filtered);
    // Changed only after the filter has run, as the filter must see which camera the displayed
    // settings belonged to.
    displayedLiveCameraID_ = cameraID;
    if (cameraID) {
        cachedLiveSettingsByCameraID_[*cameraID] = filtered;
        // A fast poll does not count as a standard read, so it does not put off the lens refresh
        // that goes by this time.
        if (readMode == CameraSettingsReadMode::standard) {
            lastStandardLiveReadAtByCameraID_[*cameraID] = context_.clock().now();
        }
    }
}

void CameraController::cacheLiveSettings(const std::string& cameraKey,
                                         const CameraSettings& settings) {
    // Goes past the filter and the display; the next publishLiveSettings() for this key receives
    // these values as the previous reading.
    cachedLiveSettingsByCameraID_[cameraKey] = settings;
}

// Renews the cached camera list in the background, one request at a time and only when the last
// merge is old enough: after a merge at second 100, a call at 105 does nothing and one at 108
// starts a read.
void CameraController::refreshLiveRefreshCamerasIfDue() {
    const auto now = context_.clock().now();
    const auto session = selectedSetSession();
    if (isRefreshingCameraList_ ||
        secondsSince(lastLiveRefreshCameraMergeAt_, now) < liveRefreshCameraMergeInterval ||
        !session) {
        return;
    }
    isRefreshingCameraList_ = true;
    // Stamped before the answer is known, so a read that returns no list also waits out the
    // interval before the next try.
    lastLiveRefreshCameraMergeAt_ = now;
    auto device = refreshedDeviceCameras();
    auto assignments = assignmentList();
    auto& bridge = cameraBridge_;
    const bool dual = isDualSession();
    context_.runInBackground(
        [&bridge, dual, documentID = session->sessionID] {
            // Only the dual-session read can come back without a list; the other is wrapped in an
            // optional so that both branches return the same type.
            if (dual) {
                return bridge.captureOneCameras(documentID);
            }
            return std::optional(
                bridge.captureOneService().cameras().refreshAvailableCameraIdentifiers(documentID));
        },
        [this, documentID = session->sessionID, device = std::move(device),
         assignments = std::move(assignments), live = state_.liveCamera, dual,
         seen = hasSeenPhysicalCameraThisLaunch_](
            const std::optional<std::vector<CameraDescriptor>>& listed) {
            // Cleared before any return below, or one unanswered read would stop later refreshes.
            isRefreshingCameraList_ = false;
            if (!listed) {
                return;
            }
            context_.publish(state_, &CameraState::latestCaptureOneDetectedCameras, *listed);
            auto byDocument = state_.captureOneCamerasByDocumentID;
            byDocument[documentID] = *listed;
            context_.publish(state_, &CameraState::captureOneCamerasByDocumentID,
                             std::move(byDocument));
            // The cache is renewed even while a capture mode is busy; only the assignments, the
            // detected list and the connection status are left alone then.
            cachedLiveRefreshCameras_ =
                resolveLiveRefreshCameras(device, *listed, live, seen, dual, assignments);
            lastLiveRefreshCameraMergeAt_ = context_.clock().now();
            if (isCaptureModeBusy()) {
                return;
            }
            if (!listed->empty()) {
                autoAssignDetectedCameras(*listed);
                publishDetectedCameras(resolvedDetectedCameras(*listed));
            } else if (dual) {
                handleCameraDisconnected(currentCameraAssignment() ? "Camera disconnected"
                                                                   : "No camera connected");
            } else {
                updateCameraConnectionStatus();
            }
        });
}

// Fetches the lens with a slower standard read, as long as no Lock is enabled and this camera had
// no such read within the interval.
void CameraController::refreshLensIfDue(const std::string& cameraKey) {
    const auto session = selectedSetSession();
    const auto now = context_.clock().now();
    if (isRefreshingLiveMetadata_ || !session || steps_.isAnyLockEnabled()) {
        return;
    }
    if (auto last = lastStandardLiveReadAtByCameraID_.find(cameraKey);
        last != lastStandardLiveReadAtByCameraID_.end() && last->second != distantPast() &&
        secondsSince(last->second, now) < knownLensRefreshInterval) {
        return;
    }
    isRefreshingLiveMetadata_ = true;
    // Recorded before the read starts, so a failed one is not repeated at each poll but waits for
    // the interval.
    lastStandardLiveReadAtByCameraID_[cameraKey] = now;
    auto& service = captureOneService_;
    context_.runInBackground(
        [&service, documentID = session->sessionID]() -> std::optional<CameraSettings> {
            if (auto reading = service.cameraReads().readDocumentCameraState(
                    documentID, CameraSettingsReadMode::standard)) {
                return reading->settings;
            }
            // The plain settings read is the fallback for when the document's camera state gives
            // no reading.
            return service.cameraReads().readCameraSettings(documentID,
                                                            CameraSettingsReadMode::standard);
        },
        [this, cameraKey](const std::optional<CameraSettings>& read) {
            isRefreshingLiveMetadata_ = false;
            // If another camera is on display by now, its settings must not receive this lens, so
            // the reading is dropped.
            if (isCaptureModeBusy() || displayedLiveCameraID_ != cameraKey || !read) {
                return;
            }
            // Only the lens comes from this read.
            auto settings = state_.liveSettings;
            settings.lens = read->lens;
            // Passing the standard mode stamps the read time again, so the interval counts from
            // the moment the lens was published.
            publishLiveSettings(settings, cameraKey, CameraSettingsReadMode::standard);
        });
}

}  // namespace lumora
