#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CameraAssignment.h"
#include "model/CameraSettings.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "workspace/SettingsAccess.h"

namespace lumora {

class CameraController;
class CameraSettingsController;
class CaptureOneService;
class LockController;
class WorkspaceContext;

// What the commands need of the Sets, the sessions and the polling.
struct SetCameraCommandSteps {
    // Every Set a command may name: both workspaces' in Vura Zezarud, this one's otherwise.
    std::function<std::vector<int>()> allSetSlots;
    std::function<int()> selectedSetSlot;
    // The workspace whose list holds the Set, else the strip's own.
    std::function<int(int setSlot)> workspaceOfSet;
    std::function<std::string(int setSlot)> setSlotLabel;
    std::function<std::optional<CaptureOneSessionDescriptor>(int workspace)> sessionDescriptor;
    // Capture One's camera values of the document in the standard mode; waits for the answer.
    std::function<std::optional<CameraSettings>(const std::string& documentID)> readCameraSettings;
    // Publishes a change of the settings record; persistSettings stores it for the workspace.
    std::function<void(const std::function<void(OrvoSettings&)>&)> changeSettings;
    std::function<std::expected<void, std::string>(int workspace)> persistSettings;
    std::function<void()> startPolling;
};

// The camera commands the mobile helper sends for a named Set. A command naming the strip's
// selected Set runs the strip's own operation; another Set is worked on through its workspace's
// camera, document and saved settings, leaving what the strip shows alone. A Set that is not
// one of the strip's is refused without a change, since the name comes from outside.
class SetCameraCommands {
public:
    SetCameraCommands(const WorkspaceContext& context, CaptureOneService& captureOneService,
                      CameraController& camera, CameraSettingsController& cameraSettings,
                      LockController& lock, SettingsAccess settings, SetCameraCommandSteps steps);

    void saveLiveCameraSettings(int setSlot);
    void applySavedCameraSettings(int setSlot);
    void clearSavedCameraSettings(int setSlot);
    void toggleCameraLock(int setSlot);
    // Switches only when the Set's Lock is not already in the wanted state.
    void setLockEnabled(bool enabled, int setSlot);
    // In Single Session only the selected Set has a Lock: the strip's one flag.
    bool isLockEnabled(int setSlot) const;
    void setCameraSetting(FieldKey field, const std::string& value, int setSlot);
    // The Set's live values; empty texts when its camera is not known.
    CameraSettings liveSettings(int setSlot) const;

private:
    // The Set's workspace with its camera and open document, when it has both.
    struct SetTarget {
        int workspace = 1;
        std::optional<CameraAssignment> assignment;
        std::optional<std::string> documentID;
    };

    bool isKnownSet(int setSlot) const;
    bool isCurrent(int setSlot) const;
    // True when the command needs nothing more: a Set that is not the strip's, or its selected
    // Set, whose command runs the strip's own operation.
    bool handledByStrip(int setSlot, const std::function<void()>& stripOwn);
    bool isDualSession() const;
    SetTarget target(int setSlot) const;
    // The Set's workspace when a write may start there: no capture mode drives the camera and
    // no other per-Set write runs for the workspace; else none, with the reason shown.
    std::optional<SetTarget> writableTarget(int setSlot) const;
    std::optional<CameraAssignment> assignment(int workspace) const;
    // Reads the camera of the Set's workspace (which has a camera and a document) and makes
    // the values its saved settings; false, with the text that says why on the status line,
    // when nothing could be read or nothing usable was, or "Couldn't save <what>" when the
    // disk refused the values.
    bool saveCameraValues(const SetTarget& set, int setSlot, const std::string& unreadable,
                          const std::string& noValues, std::string_view what);
    // The Set's saved entry written from the values, as Save does.
    std::expected<void, std::string> storeEntry(const CameraSettings& values,
                                                const std::string& cameraKey, int setSlot);
    // Stores the Set's Lock switch; when the disk refuses it, the switch stays as stored.
    std::expected<void, std::string> setSetLocked(int setSlot, int workspace, bool locked);
    // A per-Set write came back: the workspace is free again; true when its answer still
    // belongs to the Set's session and camera.
    bool finishWorkspaceWrite(int setSlot, const SetTarget& set, const std::string& identity);

    const WorkspaceContext& context_;
    CaptureOneService& captureOneService_;
    CameraController& camera_;
    CameraSettingsController& cameraSettings_;
    LockController& lock_;
    SettingsAccess settings_;
    SetCameraCommandSteps steps_;
};

}  // namespace lumora
