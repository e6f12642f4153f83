#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "camera/CameraPresetStore.h"
#include "camera/settings/NamedCameraPresets.h"
#include "model/CameraAssignment.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/OrvoSettings.h"
#include "model/Uuid.h"

namespace lumora {

class CameraController;
class CameraSettingsController;
class CaptureOneService;
class LockController;
class OrvoStorage;
class WorkspaceContext;

class NamedCameraPresetActions;

// What the named presets need of the Sets, the sessions, the polling and the other strip.
struct NamedCameraPresetSteps {
    std::function<std::vector<int>()> allSetSlots;
    std::function<int()> selectedSetSlot;
    // The workspace whose list holds the Set, else the strip's own.
    std::function<int(int setSlot)> workspaceOfSet;
    std::function<std::string(int setSlot)> setSlotLabel;
    // The session bound to the workspace, open or not.
    std::function<std::optional<CaptureOneSessionAssignment>(int workspace)> sessionAssignment;
    // The workspace's session while it is open.
    std::function<std::optional<CaptureOneSessionDescriptor>(int workspace)> sessionDescriptor;
    std::function<void(const std::function<void(OrvoSettings&)>&)> changeSettings;
    std::function<std::expected<void, std::string>(int workspace)> persistSettings;
    std::function<bool()> isPollingLifecycleActive;
    std::function<void()> startPolling;
    // The strips that take part in a load into the workspace besides this one: those of
    // workspace 1 and of the target workspace, where they are open.
    std::function<std::vector<NamedCameraPresetActions*>(int workspace)> otherParticipants;
};

// The named camera presets: made from a Set's saved settings, deleted, and loaded into a Set.
// A load turns the Set's Lock off on every strip that could touch its camera, waits until
// none of them reads or corrects it, stores the preset as the Set's saved settings, and writes
// it to the camera with read-back or leaves it queued for the camera.
class NamedCameraPresetActions {
public:
    // Seconds.
    static constexpr double cameraQuietLimit = 8;
    static constexpr double cameraQuietStep = 0.025;

    NamedCameraPresetActions(const WorkspaceContext& context, CaptureOneService& captureOneService,
                             OrvoStorage& storage, CameraController& camera,
                             CameraSettingsController& cameraSettings, LockController& lock,
                             NamedCameraPresetSteps steps);

    // Whether the selected Set's saved settings can become a preset.
    bool canCreateCameraPreset() const;
    // Whether a load may start on this strip.
    bool canLoadCameraPreset() const;
    // No Set: the selected one. Every outcome is on the status line; true on success.
    bool saveCameraSettingsPreset(std::string_view name, std::optional<int> setSlot);
    bool deleteCameraSettingsPresets(const std::set<Uuid>& ids);
    // `done` learns whether the load succeeded once it has ended.
    void loadCameraSettingsPreset(const Uuid& id, std::optional<int> setSlot,
                                  std::function<void(bool)> done = {});

    // A strip taking part in a load.
    bool isBusyForPresetLoad() const;
    // Holds the strip's camera operations and turns the Set's Lock off there; gives what turns
    // the Lock back as it was, for a claim whose Lock off the disk refused.
    std::function<void()> claimForPresetLoad(int setSlot);
    void releasePresetLoad();
    // Nothing of the strip reads, corrects or writes the workspace's camera.
    bool isQuietForPresetLoad(int workspace) const;

private:
    struct LoadRun;

    void waitForQuiet(const std::shared_ptr<LoadRun>& run);
    void storeAndApply(const std::shared_ptr<LoadRun>& run);
    bool workspaceChanged(const LoadRun& run) const;
    void finishLoad(const std::shared_ptr<LoadRun>& run, bool succeeded);

    const WorkspaceContext& context_;
    CaptureOneService& captureOneService_;
    CameraController& camera_;
    CameraSettingsController& cameraSettings_;
    LockController& lock_;
    NamedCameraPresetSteps steps_;
    CameraPresetStore store_;
    NamedCameraPresets named_;
};

}  // namespace lumora
