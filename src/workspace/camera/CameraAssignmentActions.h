#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/CameraAssignment.h"
#include "model/CameraDescriptor.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "workspace/SettingsAccess.h"

namespace lumora {

class CameraController;
class CaptureOneService;
class OrvoStorage;
class WorkspaceContext;

// What the assignment actions need of the session binding and the saved settings.
struct CameraAssignmentSteps {
    std::function<bool(int workspace)> hasSessionAssignment;
    std::function<std::optional<CaptureOneSessionDescriptor>(int workspace)> sessionDescriptor;
    std::function<int()> selectedSetSlot;
    // Settings saved for the Set while no camera was assigned follow this camera.
    std::function<void(const std::string& cameraKey, int setSlot)> adoptOfflineSavedSettings;
    std::function<void()> refreshSavedPreset;
};

// The user's camera assignment actions: put a camera into a slot, take it out, and choose
// automatic or manual slots. Capture One's selection, the assignment map with its file and the
// saved settings move together; Capture One is asked first and blocks the strip until it
// answers.
class CameraAssignmentActions {
public:
    CameraAssignmentActions(const WorkspaceContext& context, CaptureOneService& captureOneService,
                            OrvoStorage& storage, CameraController& camera, SettingsAccess settings,
                            CameraAssignmentSteps steps);

    // Absent slot: the strip's own.
    void assignCamera(const CameraDescriptor& camera, std::optional<int> slot = std::nullopt);
    void clearCameraAssignment(int slot);
    void setCameraSlotMode(CameraSlotMode mode);

private:
    bool isDualSession() const;
    // The Sets of the workspace lose their Lock.
    void unlockSetsOf(int workspace);

    const WorkspaceContext& context_;
    CaptureOneService& captureOneService_;
    OrvoStorage& storage_;
    CameraController& camera_;
    SettingsAccess settings_;
    CameraAssignmentSteps steps_;
};

}  // namespace lumora
