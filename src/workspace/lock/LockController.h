#pragma once

#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "camera/values/CameraControlRequest.h"
#include "captureone/camera/CaptureOneCameraRecords.h"
#include "model/CameraAssignment.h"
#include "model/CameraDescriptor.h"
#include "model/CameraSettings.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/Date.h"
#include "model/OrvoHelperCameraSettingsPreset.h"
#include "model/SavedPreset.h"
#include "storage/StorageWriteFailure.h"
#include "workspace/SettingsAccess.h"
#include "workspace/TaskHandle.h"

namespace lumora {

class StorageWriteWatch;

class CameraController;
class OrvoStorage;
class WorkspaceContext;

struct LockState {
    // The Lock's target: the selected Set's saved camera settings for the current camera.
    std::optional<SavedPreset> savedPreset;
    std::vector<OrvoHelperCameraSettingsPreset> cameraSettingsPresets;
    // A Set recall is writing the camera.
    bool isApplyingSettings = false;
    // A named camera preset is being loaded into a Set; Save, Clear and the Lock wait.
    bool isLoadingCameraSettingsPreset = false;
    // Workspaces whose camera a Vura Zezarud poll or a per-Set write is working on; one at a
    // time each, whichever of the two started first. Written without an announcement: every
    // poll sets and clears it, no view shows it, and the operations that wait for it read it
    // when they act.
    std::set<int> multiSessionLockApplyInProgressSlots;
};

// What the Lock needs of the Sets and the session binding.
struct LockSteps {
    std::function<int()> selectedSetSlot;
    // The identity of the session bound to the workspace that lists the Set, if any.
    std::function<std::optional<std::string>(int setSlot)> boundSessionIdentity;
    // Publishes a change of the settings record without storing it.
    std::function<void(const std::function<void(OrvoSettings&)>&)> changeSettings;

    // What Save and Clear need of the Sets, Capture One and the polling.
    std::function<int(int setSlot)> workspaceOfSet;
    std::function<std::string(int setSlot)> setSlotLabel;
    // Capture One's camera values of the document, read in the slower standard mode that
    // includes the lens; waits for the answer.
    std::function<std::optional<CameraSettings>(const std::string& documentID)> readCameraSettings;
    std::function<std::expected<void, std::string>()> persistSettings;
    std::function<void()> startPolling;

    // The workspaces the Lock watches and their sessions.
    std::function<int()> workspaceNumber;
    // The workspace that lists the selected Set, else the strip's own.
    std::function<int()> selectedSetWorkspace;
    std::function<int(int workspace)> selectedSetSlotForWorkspace;
    // The workspace's session while it is open.
    std::function<std::optional<CaptureOneSessionDescriptor>(int workspace)> sessionDescriptor;
    // The identity of the session assigned to the workspace, open or not.
    std::function<std::optional<std::string>(int workspace)> assignedSessionIdentity;
};

// The saved camera settings of each Set and the Lock that holds the camera to them: the Lock
// switches, the saved settings map ("<camera key>__slot<set>"), the session they belong to,
// and the Lock's watchdog and capture verification.
class LockController {
public:
    static constexpr int suspiciousISO100ConfirmationCount = 2;
    static constexpr int lockApplyVerificationAttempts = 0;
    // Seconds.
    static constexpr double lockedPhysicalCameraDisconnectGraceInterval = 1.25;
    static constexpr double lockApplyCooldown = 0.1;
    static constexpr double lockApplySendTimeout = 0.55;
    static constexpr double lockApplyVerificationDelay = 0.04;
    static constexpr double lockCaptureVerificationPollInterval = 0.2;
    static constexpr double suspiciousISO100HoldInterval = 0.22;
    static constexpr double pendingCameraApplyDelay = 0.15;
    static constexpr double pendingCameraApplyWindow = 2;

    // Reads the saved settings and the named camera settings presets.
    LockController(const WorkspaceContext& context, OrvoStorage& storage, CameraController& camera,
                   SettingsAccess settings, LockSteps steps);

    const LockState& state() const { return state_; }

    // The Lock switches: per Set in the multi-session mode, one for the strip otherwise.
    bool isAnyLockEnabled() const;
    bool isLockEnabledForCurrentSet() const;
    // Published, not stored.
    void setLockEnabled(bool enabled);
    void cancelLockWatchdogRetry();
    void resetLockCaptureVerification();
    // Switches the selected Set's Lock off and stores it. When the disk refuses the settings,
    // the Lock stays armed as it is stored and watched as before, and the failure is returned:
    // a Lock shown off would come back armed in a strip that keeps the stored Lock.
    std::expected<void, std::string> switchLockOff();
    // True once the Lock's hardware-keyed camera has been missing from the device browser's
    // list for the grace interval; the grace starts anew for another assignment.
    bool lockedCameraMissingPastGrace(const std::optional<CameraAssignment>& assignment,
                                      const std::vector<CameraDescriptor>& cameras, Date now);
    // The Lock watches afresh, as when it was just armed.
    void restartLockWatch();
    // The saved values a live read corrects the camera to; none while the Lock is off, the
    // camera is missing or a capture mode drives the camera.
    std::optional<CameraSettings> lockCorrectionTarget(bool cameraMissingPastGrace) const;
    // The offline camera's saved settings of the Set follow the camera assigned to it.
    void adoptOfflineSavedSettings(const std::string& cameraKey, int setSlot);
    void pollDualSessionLocks();
    void verifyLockOnLastCapture();
    void setApplyingSettings(bool applying);

    // Restore and watchdog retry (LockRestore.cpp).
    // One more live read 20 ms from now, once no read, apply or restore is in flight; replaces
    // a retry still pending.
    void scheduleLockWatchdogRetry();
    bool hasPendingLockWatchdogRetry() const { return lockWatchdogRetryTask_.has_value(); }
    // Writes the drifted fields of the target (all three when forced and none drifted); true
    // when the write was started.
    bool restoreLockTarget(bool force);
    void finishLockRestore(const CameraControlApplyResult& result);
    // A restore write is in flight.
    bool autoPilotApplyInProgress() const;
    // The outcome of a correction is known: the next restore need not wait for the cooldown.
    void forgetLastLockApply() { lastAutoPilotApplyAt_ = distantPast(); }
    Date lockArmedAt() const { return lockArmedAt_; }

    // Capture verification (LockCaptureVerification.cpp).
    // False while the capture report cannot be written, said once on the status line.
    bool canHearCaptures();
    void finishLockCaptureVerification(
        const std::optional<CaptureOneCapturedExposureSnapshot>& snapshot,
        const std::optional<std::string>& documentID, Date armedAt, const CameraSettings& target);

    // Vura Zezarud polling of the other workspace's camera (LockDualSessionPolling.cpp).
    static constexpr double lockedAutomaticPollInterval = 0.1;
    static constexpr double multiSessionUnlockedPollInterval = 0.35;
    bool dualSessionPollDue(int workspace, Date now) const;
    // Holds or releases the workspace's camera for a poll or a per-Set write.
    void setWorkspaceApplyInProgress(int workspace, bool inProgress);

    // Saved camera settings.
    // "<camera key>__slot<set>".
    static std::string savedPresetKey(const std::string& cameraKey, int setSlot);
    // The four values of saved settings.
    static CameraSettings savedValues(const SavedPreset& preset);
    const std::map<std::string, SavedPreset>& presets() const { return presets_; }
    void refreshSavedPreset();
    bool isPresetInCurrentSession(const SavedPreset& preset) const;
    static CameraSettings storableCameraSettings(const CameraSettings& settings);
    // False when the values hold no exposure or their write failed (the saved settings are
    // then as they were).
    bool storeSavedPreset(const CameraSettings& settings, const std::string& cameraID,
                          std::optional<int> setSlot, bool pending);
    // Save: the live values become the selected Set's saved settings (each workspace's
    // selected Set in Vura Zezarud); the status line says what was saved or why nothing was.
    void saveLiveCameraSettings();
    // Vura Zezarud: the number of workspaces whose camera values were saved.
    int saveLiveSettingsForAllSessions();
    // Clear: drops the selected Set's saved settings for the current camera, and its Lock.
    void clearSavedCameraSettings();
    // Any Set's saved settings for its workspace's camera, while they count for its session.
    std::optional<SavedPreset> savedPreset(int setSlot) const;
    // Drops one entry, unwritten; true when there was one.
    bool eraseSavedPreset(const std::string& key) { return presets_.erase(key) > 0; }
    // Stores the entry as it is, under its camera and Set, and writes the map.
    std::expected<void, std::string> putSavedPreset(const SavedPreset& preset);
    // The identity a Set's saved settings are stored with.
    std::string sessionIdentity(int setSlot) const;
    // The Lock is armed afresh: the capture check starts over from now and a restore may
    // follow at once. A re-arm after a value change leaves a pending retry running.
    void markLockArmed(bool cancelRetry);
    void setLoadingCameraSettingsPreset(bool loading);
    // Drops the Sets' saved settings, unwritten; true when there were any.
    bool eraseSavedSettings(const std::set<int>& setSlots);
    // Adds settings copied from elsewhere under the key of their camera and Set, unwritten.
    void copySavedSettings(const SavedPreset& preset);
    // The Sets' saved settings now belong to the session their workspace is bound to.
    void rebindSavedSettings(const std::set<int>& setSlots);
    // Watches the store's writes from now on, for an operation that saves through the Lock.
    StorageWriteWatch watchWrites() const;
    // Writes the map; when that fails, the map goes back to what the file holds.
    std::expected<void, std::string> writeSavedSettings();
    // Every Set's saved settings dropped and the file written.
    std::expected<void, std::string> clearSavedSettings();
    // Takes the saved settings and named presets another strip or the mobile helper wrote.
    void reloadSavedSettings();
    void reloadCameraSettingsPresets();

private:
    std::map<std::string, SavedPreset> readSavedPresets() const;
    // Captures from now on are checked, as when the Lock was just armed.
    void startLockWatchAfresh();

    // Restore and checks.
    void runLockWatchdogRetry(const TaskHandle& task);
    bool lockWatchdogConditionsHold() const;
    // The document of the session of the workspace that lists the selected Set.
    std::optional<std::string> selectedSetDocumentID() const;
    std::optional<CameraSettings> lockTarget() const;
    // The capture was made while a capture mode made its captures, or before its last run
    // ended.
    bool isCaptureModeCapture(const std::optional<Date>& finished) const;
    // What a poll of another workspace took at its start.
    struct DualSessionPoll {
        int workspace = 0;
        CameraAssignment assignment;
        CaptureOneSessionDescriptor session;
        // The identity of the session assigned to the workspace when the poll started.
        std::optional<std::string> sessionIdentity;
        std::optional<CameraSettings> target;
    };
    void startDualSessionPoll(DualSessionPoll poll);
    void finishDualSessionLockCorrection(const DualSessionPoll& poll,
                                         const std::optional<CameraSettings>& values,
                                         const std::optional<CameraControlApplyResult>& result);

    const WorkspaceContext& context_;
    OrvoStorage& storage_;
    CameraController& camera_;
    SettingsAccess settings_;
    LockSteps steps_;
    LockState state_;

    // "<camera key>__slot<set>".
    std::map<std::string, SavedPreset> presets_;
    std::optional<TaskHandle> lockWatchdogRetryTask_;
    Date lockArmedAt_ = distantPast();
    Date lastLockCaptureVerificationPollAt_ = distantPast();
    // The last capture the check reported or passed over. Kept through a re-arm, a recall or a
    // Set change: the payload file keeps naming the last capture until the next one, and a
    // capture already reported is never reported again.
    std::optional<std::string> lastLockVerifiedCapturedPath_;
    // Why the capture report cannot reach the storage root, while it cannot: said once.
    std::optional<StorageWriteProblem> captureReportBlocked_;
    std::optional<Date> lockedPhysicalCameraMissingSince_;
    std::optional<std::string> lockedPhysicalCameraMissingAssignmentKey_;
    Date lastAutoPilotApplyAt_ = distantPast();
    // Workspace -> start of its last poll (the distant past after a correction).
    std::map<int, Date> multiSessionLastPollAtBySlot_;
};

}  // namespace lumora
