#pragma once

#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/CameraSettings.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/FieldVisualState.h"
#include "model/SavedPreset.h"
#include "workspace/SettingsAccess.h"

namespace lumora {

class CameraController;
class CaptureOneService;
class LockController;
class WorkspaceContext;

struct CameraSettingsState {
    // The values last offered for ISO, shutter and aperture.
    std::map<FieldKey, std::vector<std::string>> cameraSettingValueCache;
    // Fields whose list is being asked of Capture One.
    std::set<FieldKey> loadingCameraSettingValueFields;
    // "<camera key>__slot<set>" of the queued applies in flight.
    std::set<std::string> pendingCameraApplyInProgressKeys;
};

// What the camera settings need of the Sets, the sessions, the polling and the capture modes.
struct CameraSettingsSteps {
    std::function<int()> selectedSetSlot;
    std::function<int()> selectedSetWorkspace;
    std::function<std::optional<CaptureOneSessionDescriptor>(int workspace)> sessionDescriptor;
    // Stores the settings record, with its Lock flags; the outcome is the write's.
    std::function<std::expected<void, std::string>()> persistSettings;
    std::function<std::string(int setSlot)> setSlotLabel;
    // The refresh timer follows the Lock at once.
    std::function<void()> startPolling;
    // "Plate Protocol ON", the running bracket's label, or "Standby".
    std::function<std::string()> captureModeStatusTitle;
    // A failed write of the selected Set's values is the Set's warning too.
    std::function<void(const std::string&)> showSetRecallWarning;
};

// The selected Set's camera values as the strip writes them: applying the saved settings with
// read-back or queueing them while the camera is away, writing one picked value, the Lock
// switch that takes its target from the camera, the queued apply once the camera is back, and
// the values the camera panel shows and offers.
class CameraSettingsController {
public:
    // Seconds.
    static constexpr double pendingCameraApplyDelay = 0.15;
    static constexpr double pendingCameraApplyWindow = 2;

    // A Set's saved settings still queued for its camera, as a live read found that camera.
    struct QueuedApply {
        int setSlot = 1;
        std::string cameraKey;
        // The model hint for snapping the ISO.
        std::optional<std::string> cameraName;
        std::string documentID;
        SavedPreset queued;
    };

    CameraSettingsController(const WorkspaceContext& context, CaptureOneService& captureOneService,
                             CameraController& camera, LockController& lock,
                             SettingsAccess settings, CameraSettingsSteps steps);

    const CameraSettingsState& state() const { return state_; }

    // One write of camera values at a time per strip; the live read waits meanwhile.
    bool isApplyingSettings() const;
    void beginApplyingSettings();
    void endApplyingSettings();
    bool isCameraConnected() const;

    // Writes the saved settings with read-back, or queues them while the camera is away.
    // The Lock is off afterwards.
    void applySavedCameraSettings();

    // Switches the selected Set's Lock off, or arms it from the live values.
    void toggleCameraLock();
    // The live values become the selected Set's saved settings; false, with the reason on the
    // status line, when they cannot.
    bool captureLockTarget();
    void rearmLock();
    // The Lock target with one value replaced; its blanks filled from the live values.
    CameraSettings lockTargetWithChangedValue(FieldKey field, const std::string& value) const;
    // Writes one value as picked, or queues it while the camera is away. A locked value moves
    // the Lock target at once.
    void setCameraSetting(FieldKey field, const std::string& value);

    // After `delay`, snaps the queued values to what the camera offers and writes them; on a
    // verified read-back they are the Set's saved settings, no longer queued. Claims the strip
    // for the write itself; nothing happens while the key is already being applied.
    void applyQueuedSettings(const QueuedApply& queued, double delay = pendingCameraApplyDelay,
                             double window = pendingCameraApplyWindow);
    // A live read found the camera: the selected Set's settings still queued for it are
    // written, unless a named preset is loading, the camera is neither active nor on standby
    // or an attempt for them is already under way.
    void startQueuedSettingsApply(const std::string& cameraKey,
                                  const std::optional<std::string>& cameraName);

    // The camera panel's values of a field; empty when there is none.
    std::string liveSettingValue(FieldKey field) const;
    std::string savedSettingValue(FieldKey field) const;
    FieldVisualState lockFieldState(FieldKey field) const;
    // What the value picker offers: the camera's own list, or the model's usual values.
    std::vector<std::string> cameraSettingValues(FieldKey field) const;
    // Asks Capture One for the field's list in the background unless it is known.
    void loadCameraSettingValues(FieldKey field, bool forceRefresh);

private:
    std::optional<std::string> modelHint() const;
    std::vector<std::string> fallbackValues(FieldKey field) const;
    std::optional<CaptureOneSessionDescriptor> selectedSetSession() const;
    bool isDualSession() const;
    // Makes the selected camera Capture One's active one in the document first.
    void selectCurrentCamera(const std::optional<std::string>& documentID);
    // Whether a queued apply still belongs to what the strip shows.
    bool queuedApplyStillValid(const QueuedApply& queued) const;
    void finishQueuedApply(const QueuedApply& queued);
    void showFailure(const std::string& message);
    // The selected Set's Lock off and stored, the watch stopped and the timer following.
    // Shows the failure and gives false when the disk refused it; the Lock then stays armed.
    bool switchLockOff();

    const WorkspaceContext& context_;
    CaptureOneService& captureOneService_;
    CameraController& camera_;
    LockController& lock_;
    SettingsAccess settings_;
    CameraSettingsSteps steps_;
    CameraSettingsState state_;
};

}  // namespace lumora
