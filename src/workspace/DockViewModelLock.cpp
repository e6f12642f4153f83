/*
 * Keeps saved exposure settings per camera and Set, answers whether the Lock is on, and writes
 * requested settings to Capture One with a read-back. storeSavedPreset stamps each preset with the
 * identity of its session, and refreshSavedPreset publishes one only while that stamp still
 * matches. The Lock has two sources: a set of locked slots in multi mode and a single switch
 * otherwise. recallCameraStep stands apart from this state and works only with the service, clock
 * and request it is given.
 */
#include "camera/values/ExposureValues.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/documents/CaptureOneFastDocuments.h"
#include "captureone/runner/BridgeContext.h"
#include "model/TrimmedText.h"
#include "platform/Clock.h"
#include "storage/OrvoStorage.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

// The view-model side of saved camera settings and the Lock: the poll interval, the Lock
// switches, the saved settings of a Set and the session they belong to.

namespace lumora {

using detail::presetKey;

// The workflow mode picks the source, and the other one is ignored: with slot 3 in lockedSetSlots
// and autoPilotEnabled off, the answer is true in multi mode and false otherwise.
bool DockViewModel::isAnyLockEnabled() const {
    const auto& settings = state_.orvoSettings;
    return settings.sessionWorkflowMode == SessionWorkflowMode::multi
               ? !settings.lockedSetSlots.empty()
               : settings.autoPilotEnabled;
}

// In multi mode only the selected Set counts: with slot 3 locked and slot 4 selected this is
// false, while isAnyLockEnabled is true.
bool DockViewModel::isLockEnabledForCurrentSet() const {
    const auto& settings = state_.orvoSettings;
    return settings.sessionWorkflowMode == SessionWorkflowMode::multi
               ? settings.lockedSetSlots.contains(selectedSetSlot())
               : settings.autoPilotEnabled;
}

// Changes only the source that the current mode reads, so the Lock state of the other mode
// survives a switch of modes.
void DockViewModel::setLockEnabled(bool enabled) {
    const int slot = selectedSetSlot();
    modifySettings([&](OrvoSettings& settings) {
        if (settings.sessionWorkflowMode == SessionWorkflowMode::multi) {
            if (enabled) {
                settings.lockedSetSlots.insert(slot);
            } else {
                settings.lockedSetSlots.erase(slot);
            }
        } else {
            settings.autoPilotEnabled = enabled;
        }
    });
}

void DockViewModel::cancelLockWatchdogRetry() {
    if (lockWatchdogRetryTask_) {
        lockWatchdogRetryTask_->cancel();
        lockWatchdogRetryTask_.reset();
    }
}

// Clears the busy mark, both times and the last verified path together, so nothing from an earlier
// verification carries over into the next.
void DockViewModel::resetLockCaptureVerification() {
    busyOwners_.end(Busy::lockCaptureVerification);
    lockArmedAt_ = distantPast();
    lastLockCaptureVerificationPollAt_ = distantPast();
    lastLockVerifiedCapturedPath_.reset();
}

// Looks for a preset of the selected Set under up to three camera keys, in order of preference:
// the current camera, the assigned camera, then the offline key. With no match an empty value is
// published, which clears the preset shown before.
void DockViewModel::refreshSavedPreset() {
    const int slot = selectedSetSlot();
    std::vector<std::string> cameraKeys;
    if (auto cameraID = camera_.currentCameraID()) {
        cameraKeys.push_back(*cameraID);
    }
    if (auto assignment = camera_.currentCameraAssignment()) {
        cameraKeys.push_back(assignment->cameraID);
    }
    cameraKeys.emplace_back(offlineCameraKey);
    std::optional<SavedPreset> found;
    for (const auto& key : cameraKeys) {
        auto entry = presets_.find(presetKey(key, slot));
        // A preset from another session does not end the search; the next key still gets its turn.
        if (entry != presets_.end() && isPresetInCurrentSession(entry->second)) {
            found = entry->second;
            break;
        }
    }
    publish(&DockViewModelState::savedPreset, found);
}

std::string DockViewModel::sessionIdentity(int setSlot) const {
    if (auto workspace = workspaceSlot(setSlot)) {
        if (auto assignment = state_.sessionAssignments.find(*workspace);
            assignment != state_.sessionAssignments.end()) {
            return assignment->second.sessionDescriptor().identityKey();
        }
    }
    // Without an assigned session the identity is built from the launch identifier and the slot,
    // so a preset saved in this state matches only under the same launch identifier and the same
    // slot.
    return "unassigned:" + processState_.launchIdentifier() + ":" + std::to_string(setSlot);
}

bool DockViewModel::isPresetInCurrentSession(const SavedPreset& preset) const {
    // A preset without an identity does not match. The comparison uses the preset's own slot, not
    // the selected one.
    return preset.sessionIdentity && *preset.sessionIdentity == sessionIdentity(preset.setSlot);
}

CameraSettings DockViewModel::storableCameraSettings(const CameraSettings& settings) {
    CameraSettings stored;
    stored.iso = normalizedISO(settings.iso);
    stored.shutter = normalizedShutter(settings.shutter);
    stored.aperture = normalizedAperture(settings.aperture);
    // A lens of "-" is stored as an empty string.
    stored.lens = settings.lens == "-" ? std::string() : settings.lens;
    return stored;
}

// Returns false, with the map and storage untouched, when no exposure values are left after
// normalizing. A missing setSlot means the selected Set.
bool DockViewModel::storeSavedPreset(const CameraSettings& settings, const std::string& cameraID,
                                     std::optional<int> setSlot, bool pending) {
    const auto stored = storableCameraSettings(settings);
    if (!stored.hasExposureValues()) {
        return false;
    }
    const int slot = setSlot.value_or(selectedSetSlot());
    // Camera and slot form the key, so saving again replaces the earlier preset of that pair.
    presets_[presetKey(cameraID, slot)] = SavedPreset{.cameraID = cameraID,
                                                      .setSlot = slot,
                                                      .iso = stored.iso,
                                                      .shutter = stored.shutter,
                                                      .aperture = stored.aperture,
                                                      .lens = stored.lens,
                                                      .savedAt = clock_.now(),
                                                      .pendingApply = pending,
                                                      .sessionIdentity = sessionIdentity(slot)};
    storage_.writeSavedPresets(presets_);
    // The published preset belongs to the selected Set, so a save for another slot need not look
    // it up again.
    if (slot == selectedSetSlot()) {
        refreshSavedPreset();
    }
    return true;
}

void DockViewModel::saveLiveCameraSettings() {
    if (state_.orvoSettings.sessionWorkflowMode == SessionWorkflowMode::multi) {
        saveLiveSettingsForAllSessions();
        return;
    }
    if (auto cameraID = camera_.currentCameraID()) {
        storeSavedPreset(camera_.state().liveSettings, *cameraID, std::nullopt, false);
    }
}

int DockViewModel::saveLiveSettingsForAllSessions() {
    // Reading every workspace's camera belongs to the camera settings feature.
    return 0;
}

void DockViewModel::pollDualSessionLocks() {}

// Writes the requested fields with one script and reads them back. It blocks the caller while the
// script runs and while it sleeps between reads. The settings read before the write are returned
// too, so the caller can compare.
RecallCameraOutcome DockViewModel::recallCameraStep(
    CaptureOneService& service, platform::Clock& clock, const std::string& documentID,
    const CameraControlRequest& request, const std::optional<std::string>& cameraIdentifier) {
    constexpr double writeTimeout = 4.5;
    constexpr double writePacing = 0.1;
    constexpr int extraReads = 3;
    constexpr double readDelay = 0.08;

    RecallCameraOutcome outcome;
    outcome.result.request = request;
    outcome.before =
        service.cameraReads().readCameraSettings(documentID, CameraSettingsReadMode::fastPolling);
    const auto fields = request.requestedFields();
    // A request without fields writes nothing; it returns the current settings with no mismatch
    // and no failure reason.
    if (fields.empty()) {
        outcome.result.verifiedSettings = service.cameraReads().readCameraSettings(
            documentID, CameraSettingsReadMode::fastPolling);
        return outcome;
    }
    const auto application = service.context().runningCaptureOneApplication();
    if (!application || !application->bundleIdentifier || application->bundleIdentifier->empty()) {
        // Nothing was written, so the full list of requested fields is reported as mismatched.
        outcome.result.mismatchedFields = fields;
        outcome.result.failureReason = "Capture One is not running";
        return outcome;
    }
    const auto script = service.cameraWrites().cameraSettingsWriteScript(
        request, *application->bundleIdentifier, cameraIdentifier, documentID, true);
    const auto reply = service.context().runAppleScript(script, writeTimeout, writePacing);
    std::optional<std::string> failure;
    const auto trimmed = reply ? trimmedNonEmpty(*reply) : std::nullopt;
    // A missing reply and a blank one are treated alike.
    if (!trimmed) {
        failure = "Capture One did not respond";
    } else if (*trimmed == "OK") {
        // The write has just changed the camera settings, so a cached snapshot could still hold
        // the old ones.
        service.fastDocuments().invalidateFastDocumentSnapshotCache();
    } else {
        failure = CaptureOneCameraWrites::cameraWriteFailureMessage(*trimmed);
    }
    // A field that Capture One refused is still worth a read-back: the others may have taken.
    if (failure && !failure->starts_with("Capture One failed to apply ")) {
        outcome.result.mismatchedFields = fields;
        outcome.result.failureReason = failure;
        return outcome;
    }
    auto readBack =
        service.cameraReads().readCameraSettings(documentID, CameraSettingsReadMode::fastPolling);
    auto mismatched = CaptureOneCameraWrites::mismatchedFields(request, readBack);
    // A new value may show up late, so a mismatch is read again up to three times, 0.08 seconds
    // apart. That makes at most four reads and 0.24 seconds of sleep; the first full match ends
    // the loop.
    for (int attempt = 0; attempt < extraReads && !mismatched.empty(); ++attempt) {
        clock.sleepFor(readDelay);
        readBack = service.cameraReads().readCameraSettings(documentID,
                                                            CameraSettingsReadMode::fastPolling);
        mismatched = CaptureOneCameraWrites::mismatchedFields(request, readBack);
    }
    outcome.result.verifiedSettings = readBack;
    outcome.result.mismatchedFields = mismatched;
    // The read-back has the last word: if the fields match, an earlier refusal is not reported.
    // Otherwise the refusal comes first, then a plain mismatch, then a read-back that returned
    // nothing.
    if (!mismatched.empty()) {
        outcome.result.failureReason =
            failure    ? *failure
            : readBack ? std::string("Capture One readback did not match the requested settings")
                       : std::string(
                             "Capture One applied the request, but Lumora could not verify the new "
                             "values");
    }
    return outcome;
}

void DockViewModel::verifyLockOnLastCapture() {}

}  // namespace lumora
