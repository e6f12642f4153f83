#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "camera/link/WiredLinkHealth.h"
#include "camera/settings/FastLiveReadFilter.h"
#include "camera/values/CameraControlRequest.h"
#include "camerabridge/CaptureOneCameraBridge.h"
#include "camerabridge/LiveRefresh.h"
#include "model/CameraAssignment.h"
#include "model/CameraConnectionHealth.h"
#include "model/CameraDescriptor.h"
#include "model/CameraSettings.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/Date.h"
#include "workspace/SettingsAccess.h"

namespace lumora {

class CameraDiscovery;
class CaptureOneService;
class OrvoStorage;
class WorkspaceContext;

struct CameraState {
    // Camera slot -> the camera assigned to it.
    SlotMap<CameraAssignment> assignments;
    std::vector<CameraDescriptor> detectedCameras;
    std::vector<CameraDescriptor> latestCaptureOneDetectedCameras;
    // Capture One document id -> the cameras last read from Capture One for it.
    std::map<std::string, std::vector<CameraDescriptor>> captureOneCamerasByDocumentID;
    // Vura Zezarud: Capture One document id -> the camera Capture One has selected there (the
    // empty text: none).
    std::map<std::string, std::string> multiSessionSelectedCameraIdentifiersByDocumentID;
    std::optional<CameraDescriptor> liveCamera;
    CameraSettings liveSettings;
    // Written without an announcement: it is set and cleared around every read, several times
    // a second, no view shows it, and the operations that wait for a read to end read it when
    // they act.
    bool isRefreshingLiveSettings = false;
    std::optional<int> resolvingCameraAssignmentSlot;
    std::set<std::string> disconnectedAfterSeenCameraIDs;
    // Identity key -> link drops counted for it; the live refresh counts them.
    std::map<std::string, int> cameraLinkDropCountsByID;
};

// Where the link health of a wired camera comes from: the USB registry, read off the main
// thread, its results handed back on the run loop.
struct CameraLinkPlatform {
    platform::UsbLinkSpeedSource& usbSource;
    platform::Executor& background;
    platform::RunLoop& runLoop;
};

// What the cameras need of the Sets and the session binding, and the reactions the strip
// wires to a change of camera.
struct CameraSteps {
    // The strip's own workspace; it changes when the second strip becomes the primary one.
    std::function<int()> workspaceNumber;
    std::function<int()> selectedSetSlot;
    std::function<int()> selectedSetWorkspace;
    std::function<std::optional<CaptureOneSessionDescriptor>(int)> sessionDescriptor;
    std::function<std::string()> sessionUnavailableMessage;
    // The strip's camera changed while its Lock was on: the Lock stops tracking it.
    std::function<void()> resetLockTracking;
    // The session bound to a workspace, open or not.
    std::function<std::optional<CaptureOneSessionDescriptor>(int workspace)> assignedSession;
    // The Lock and the selected Set's saved settings, its target.
    std::function<void()> refreshSavedPreset;
    std::function<bool()> hasSavedPreset;
    std::function<std::optional<std::string>()> savedPresetCameraID;
    std::function<bool()> isLockEnabledForCurrentSet;
    std::function<bool(const std::optional<CameraAssignment>&, const std::vector<CameraDescriptor>&,
                       Date)>
        lockedCameraMissingPastGrace;
    std::function<void()> restartLockWatch;
    std::function<std::optional<CameraSettings>(bool cameraMissingPastGrace)> lockCorrectionTarget;
    // The label of a Set slot ("SET 2").
    std::function<std::string(int setSlot)> setSlotLabel;

    // The Lock's part in what a live read found.
    std::function<bool()> isAnyLockEnabled;
    // The selected Set's saved values, the Lock's target; none without saved settings.
    std::function<std::optional<CameraSettings>()> savedTarget;
    std::function<void()> scheduleLockWatchdogRetry;
    std::function<void()> cancelLockWatchdogRetry;
    // A correction's outcome is known: the next restore need not wait for the cooldown.
    std::function<void()> forgetLastLockApply;
    // True when a restore write was started.
    std::function<bool(bool force)> restoreLockTarget;
    // The offline camera's saved settings of the selected Set move to the camera key.
    std::function<void(const std::string& cameraKey)> adoptOfflineSavedSettings;
    // Vura Zezarud: the workspace that lists the Set, if any.
    std::function<std::optional<int>(int setSlot)> workspaceSlotForSet;
    // Vura Zezarud: the workspaces that have a session assigned, open or not.
    std::function<std::vector<int>()> assignedSessionWorkspaces;
    // A live read found the camera (its key and model name): settings queued for it go out.
    std::function<void(const std::string& cameraKey, const std::optional<std::string>& name)>
        startQueuedSettingsApply;
};

// The strip's cameras: which camera each workspace uses, the cameras detected, whether the
// strip's own camera is there, and the live values read from it.
class CameraController {
public:
    static constexpr int maxCameraSlots = 10;
    static constexpr int primaryCameraSlot = 1;
    static constexpr int cameraStandbyMissThreshold = 2;
    static constexpr int cameraDisconnectMissThreshold = 3;
    // Seconds.
    static constexpr double cameraWiredSpeedProbeInterval =
        WiredSpeedProbes::cameraWiredSpeedProbeInterval;
    static constexpr double knownLensRefreshInterval = 15;
    static constexpr double settingAcknowledgmentTimeout = 0.45;

    CameraController(const WorkspaceContext& context, CaptureOneService& captureOneService,
                     CameraDiscovery& cameraDiscovery, OrvoStorage& storage,
                     SettingsAccess settings, CameraLinkPlatform link, CameraSteps steps);

    const CameraState& state() const { return state_; }

    // The strip's own camera slot: its workspace number.
    int cameraSlot() const { return steps_.workspaceNumber(); }
    // The strip's own camera.
    std::optional<CameraAssignment> currentCameraAssignment() const;
    std::optional<std::string> currentCameraID() const;
    CameraSlotStatus currentCameraStatus() const;
    std::optional<std::string> captureOneIdentifierForCurrentCamera() const;
    // Vura Zezarud: whether Capture One has a camera selected in the workspace session's
    // document; unknown otherwise.
    std::optional<bool> dualSessionCameraSelectionPresent() const;
    // The camera whose live values the strip shows, when it knows none assigned.
    const std::optional<std::string>& displayedLiveCameraID() const {
        return displayedLiveCameraID_;
    }
    CameraDescriptor cameraDescriptor(const CameraAssignment& assignment,
                                      bool strictIdentity) const;
    // What the camera region and its popover show of the strip's cameras.
    bool hasCurrentCameraAssignment() const { return currentCameraAssignment().has_value(); }
    std::optional<CameraDescriptor> currentCameraDescriptor() const;
    // "IP " and the address of a network camera.
    std::optional<std::string> currentCameraNetworkDetail() const;
    // Vura Zezarud: every workspace's camera, the strip's own first, then by slot; empty in a
    // single session.
    std::vector<CameraSetAssignmentDisplay> assignedCameraDisplays() const;
    // The detected cameras no slot holds (a single session: not the strip's own).
    std::vector<CameraDescriptor> unassignedCameras() const;

    // Publishes the assignments; the strip stores them where it decides to.
    void replaceAssignments(SlotMap<CameraAssignment> next);
    // Stores the assignments a poll or the session's end changed, which follow the cameras
    // rather than a choice of the user's: when the disk refuses them they stay as shown (undone,
    // the next poll would only make them again) and the next poll writes them again; the strip
    // says once that changes can't be saved. True when stored.
    bool saveAssignmentsAutomatically();
    // Reads Capture One's cameras of the selected Set's session, waiting for the answer, and
    // publishes the strip's camera list.
    void checkCamera();
    // Starts a read of Capture One's cameras for the strip's list; a later one makes it stale.
    void refreshDetectedCameras();
    // Makes the camera Capture One has selected in the session the camera of the workspace.
    void refreshCameraList(const CaptureOneSessionDescriptor& session, int workspace);
    // The device browser's cameras resolved against Capture One's for the strip's mode.
    std::vector<CameraDescriptor> slotCameras(
        const std::vector<CameraDescriptor>& device,
        const std::vector<CameraDescriptor>& captureOne) const;
    // The resolved list as the strip shows it: no placeholder, the live camera marked.
    std::vector<CameraDescriptor> resolvedDetectedCameras(
        const std::vector<CameraDescriptor>& resolved) const;
    // The camera that stands for the live one is the selected one, under the live name; every
    // other camera is not selected.
    CameraDescriptor markingLiveCamera(const CameraDescriptor& camera) const;
    // A single session follows its camera: the assignment takes the body's current names, and
    // an automatic slot takes a detected camera when it has none or its own is away.
    void autoAssignDetectedCameras(const std::vector<CameraDescriptor>& resolved);
    // Makes the camera Capture One's active one in the document, in the background; a single
    // session only unless forced.
    void selectCameraInCaptureOne(const std::string& camera,
                                  const std::optional<std::string>& documentID, bool force);
    void handleCameraDisconnected(const std::string& message);
    // Automatic assignment waits until no camera is connected.
    void holdAutoAssignment(bool held) { suppressAutoCameraAssignmentUntilNoCameras_ = held; }
    // A camera check in one session found no camera: counts the miss, and declares a camera
    // known by its hardware identity gone at once, any other after the third miss in a row.
    void updateCameraConnectionStatus();
    // The session in whose context camera names are matched; a new one drops the cached list.
    void setCameraAliasSessionName(const std::optional<std::string>& sessionName);
    // In the multi-session mode each Set's workspace has its camera: show it and its last
    // known values until the next live read.
    void refreshActiveCameraForSelectedSet();

    // Live values.
    void refreshLiveSettings();
    // Reads the strip's camera through Capture One away from the main thread and applies what
    // it found while the read still belongs to the strip's Set, session and request.
    void performLiveRefresh(const LiveRefreshSnapshot& snapshot);
    // A live read still in flight becomes stale.
    void invalidateLiveRefresh();
    // One link sample of the strip's current camera when it is wired and its workspace has an
    // open session.
    void recordWiredLinkSample();
    // Absent for a camera that is not wired.
    std::optional<CameraConnectionHealth> connectionHealth(
        const CameraDescriptor& camera, CameraConnectionTetherState tetherState,
        const std::optional<CameraAssignment>& assignment) const;
    std::optional<CameraConnectionHealth> currentCameraConnectionHealth() const;
    // Camera identifier -> its link samples of the last three minutes, oldest first.
    const std::map<std::string, std::vector<WiredLinkSample>>& cameraWiredSamplesByID() const {
        return linkHealth_.cameraWiredSamplesByID();
    }
    const std::map<std::string, std::string>& cameraWiredSpeedLabelByID() const {
        return linkHealth_.speedProbes().cameraWiredSpeedLabelByID();
    }
    void publishLiveSettings(const CameraSettings& settings,
                             const std::optional<std::string>& cameraID,
                             std::optional<CameraSettingsReadMode> readMode);
    // Without a session for the selected Set the live values are cleared; true then.
    bool resetLiveStateWithoutSession();
    // No live values, nor the camera they were read from.
    void clearLiveSettings();
    // No live camera nor live values; what was last shown stays known.
    void clearLiveCameraAndSettings();
    // No live camera, values or camera being resolved.
    void clearLiveValues();
    // Drops what is cached of the camera assigned to the workspace.
    void forgetCachedValues(int workspace);
    // Drops the detected cameras and any detection still in flight.
    void forgetDetectedCameras();
    // Drops which cameras were seen and lost, as at launch.
    void forgetSeenCameras();
    std::uint64_t liveRefreshRequestID() const { return liveRefreshRequestID_; }
    // A camera with an identity key was detected since the strip started.
    bool hasSeenPhysicalCameraThisLaunch() const { return hasSeenPhysicalCameraThisLaunch_; }

    // What a write of camera values shows before the camera confirms it.
    // The values shown at once, as if read.
    void showLiveSettings(const CameraSettings& settings);
    std::optional<CameraSettings> cachedLiveSettings(const std::string& cameraKey) const;

    // What a live read found, applied to the strip (CameraLiveRead.cpp).
    void handleLiveRefreshResult(const LiveRefreshOutcome& outcome);
    // One read that did not yield the assigned camera.
    void handleLiveReadMiss(const std::string& message,
                            const std::vector<CameraDescriptor>& cameras);
    // The Lock's read-and-correct failed while the camera may still be there.
    void handleLockRetry(const std::vector<CameraDescriptor>& cameras,
                         bool captureOneConfirmsAssignment);
    // The list without Capture One's placeholder, published only when it changed.
    void publishDetectedCameras(const std::vector<CameraDescriptor>& cameras);
    // Manual camera slots: the live camera is not the one assigned to the strip.
    bool liveCameraConflictsWithAssignment(const CameraDescriptor& camera) const;
    std::vector<CameraDescriptor> detectedCamerasLeadingWithLiveCamera(
        const CameraDescriptor& live) const;
    // After a failed read: whether the assigned camera counts as gone.
    bool isAssignedCameraDisconnected(const CameraAssignment& assignment,
                                      const std::vector<CameraDescriptor>& cameras) const;
    // The field of the assigned camera's last merged read, "-" when there is none.
    std::string verifiedLiveValue(FieldKey field) const;
    CameraSettings verifiedLiveValues() const;
    // The last merged read of the camera key, which the Lock compares with.
    std::optional<CameraSettings> verifiedLiveSettings(const std::string& cameraKey) const {
        return liveReadFilter_.verifiedLiveSettings(cameraKey);
    }
    // 0 read complete, 1 all on base, 2 mismatch, 3 no saved settings, 4 read failed.
    int lockCheckCondition() const;
    // A value just sent to the camera shows until a read confirms it.
    FastLiveReadFilter& liveReadFilter() { return liveReadFilter_; }
    CaptureOneCameraBridge& cameraBridge() { return cameraBridge_; }
    int cameraMissCount() const { return cameraMissCount_; }
    const std::map<std::string, CameraSettings>& cachedLiveSettingsByCameraID() const {
        return cachedLiveSettingsByCameraID_;
    }
    // Values read of another workspace's camera, kept as read.
    void cacheLiveSettings(const std::string& cameraKey, const CameraSettings& settings);

    // Presence (CameraPresence.cpp).
    // The key under which the camera's values and saved settings are kept: the cameraID of
    // the first assignment that matches it, else its own identifier.
    std::string assignedCameraKey(const CameraDescriptor& camera) const;
    // Vura Zezarud: the camera Capture One has selected in the document.
    void rememberSelectedCamera(const std::optional<CameraDescriptor>& camera,
                                const std::optional<std::string>& documentID);
    // Vura Zezarud: after a live read, each workspace takes the camera its document uses.
    void syncDualSessionCameraAssignments(
        const std::optional<CameraDescriptor>& camera, const std::vector<CameraDescriptor>& cameras,
        const std::optional<std::string>& documentID, int setSlot,
        const std::optional<std::map<std::string, CaptureOneDocumentCameraState>>& documentStates);

private:
    void updateAssignments(const SlotMap<CameraAssignment>& previous);
    // The strip's camera slot takes the camera, which Capture One then selects.
    void assignDetectedCamera(const CameraDescriptor& camera);
    bool isDualSession() const;
    // The workspace session of the selected Set, if it is open.
    std::optional<CaptureOneSessionDescriptor> selectedSetSession() const;
    template <typename Lookup>
    auto lookUp(Lookup lookup) const;
    void noteSeenPhysicalCameras(const std::vector<CameraDescriptor>& cameras);
    // Asks the device browser again and returns its cameras, noting the physical ones seen.
    std::vector<CameraDescriptor> refreshedDeviceCameras();
    // The assignments in slot order.
    std::vector<CameraAssignment> assignmentList() const;
    // Reads Capture One's camera list away from the main thread and applies it while the
    // request is still the latest.
    void performDetectedCameraRefresh(const CaptureOneSessionDescriptor& session,
                                      std::uint64_t requestID,
                                      std::vector<CameraDescriptor> device);
    void applyDetectedCameraList(const CaptureOneSessionDescriptor& session,
                                 const std::vector<CameraDescriptor>& device,
                                 const std::vector<CameraDescriptor>& listed);
    // One link drop for each identity key of the strip's camera, once per disconnection.
    void recordAssignedCameraDrop();
    void showCachedLiveSettings(const CameraAssignment& assignment, const CameraDescriptor& camera);
    // Live read (CameraLiveRead.cpp).
    LiveRefreshSnapshot liveRefreshSnapshot(const CaptureOneSessionDescriptor& session,
                                            std::uint64_t requestID);
    bool isStale(const LiveRefreshSnapshot& snapshot) const;
    void applyLiveRefreshResult(const LiveRefreshSnapshot& snapshot,
                                const LiveRefreshResult& result);
    void finishLiveRefreshRequest(std::uint64_t requestID);
    void handleLiveRefreshSuccess(const LiveRefreshSuccess& success);
    void rememberLiveRefreshCameras(const LiveRefreshOutcome& outcome);
    void refreshLiveRefreshCamerasIfDue();
    void refreshLensIfDue(const std::string& cameraKey);
    // No live camera or values, and the saved settings looked up again.
    void clearLiveState();
    bool isCaptureModeBusy() const;
    // Logs the link of the strip's camera when it differs from the one last logged, so a
    // support log shows a camera coming and going without a line per read.
    void logCameraLinkChange();

    const WorkspaceContext& context_;
    CaptureOneService& captureOneService_;
    CameraDiscovery& cameraDiscovery_;
    OrvoStorage& storage_;
    SettingsAccess settings_;
    CameraSteps steps_;
    CameraState state_;
    CaptureOneCameraBridge cameraBridge_;
    WiredLinkHealth linkHealth_;
    platform::Observable::Subscription linkHealthChanges_;

    int cameraMissCount_ = 0;
    bool suppressAutoCameraAssignmentUntilNoCameras_ = false;
    // The assignments shown are not the stored ones: the disk refused their last write.
    bool assignmentsUnsaved_ = false;
    std::set<std::string> seenPhysicalCameraIDs_;
    bool hasSeenPhysicalCameraThisLaunch_ = false;
    std::vector<CameraDescriptor> cachedLiveRefreshCameras_;
    Date lastLiveRefreshCameraMergeAt_ = distantPast();
    std::string cameraAliasSessionName_ = "No Session";
    std::map<std::string, CameraSettings> cachedLiveSettingsByCameraID_;
    FastLiveReadFilter liveReadFilter_;
    bool isRefreshingCameraList_ = false;
    bool isRefreshingLiveMetadata_ = false;
    std::map<std::string, Date> lastStandardLiveReadAtByCameraID_;
    std::optional<std::string> displayedLiveCameraID_;
    std::uint64_t liveRefreshRequestID_ = 0;
    std::uint64_t detectedCameraRefreshRequestID_ = 0;
    std::optional<std::uint64_t> activeLiveRefreshRequestID_;
    CameraConnectionTetherState loggedCameraLink_ = CameraConnectionTetherState::disconnected;
};

}  // namespace lumora
