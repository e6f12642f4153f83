// The wiring of the camera settings: their apply and value changes, the commands for a named
// Set and the named presets.

#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "workspace/DockViewModel.h"

namespace lumora {

// A Set without a workspace slot of its own falls back to this strip's workspace, so callers
// always get a number.
int DockViewModel::workspaceOfSet(int setSlot) const {
    return sets_.workspaceSlot(setSlot).value_or(workspaceNumber());
}

// Returns the reading directly, so the caller waits for it, unlike the background reads that use
// fastPolling.
std::optional<CameraSettings> DockViewModel::readCameraSettings(const std::string& documentID) {
    return services_.captureOneService.cameraReads().readCameraSettings(
        documentID, CameraSettingsReadMode::standard);
}

// Each step looks up its answer when it is called, so a Set or session change made after the
// wiring is still seen. The lambdas hold a bare this pointer, so the steps must not be used after
// this view model is gone. Designated initializers have to follow the order in which the struct
// declares its members.
CameraSettingsSteps DockViewModel::cameraSettingsSteps() {
    return CameraSettingsSteps{
        .selectedSetSlot = [this] { return sets_.selectedSetSlot(); },
        .selectedSetWorkspace = [this] { return sets_.selectedSetWorkspace(); },
        .sessionDescriptor =
            [this](int workspace) { return sessions_.sessionDescriptor(workspace); },
        .persistSettings = [this] { return settings_.persistSettings(); },
        .setSlotLabel = [this](int setSlot) { return sets_.setSlotLabel(setSlot); },
        .startPolling = [this] { polling_.startPolling(); },
        .captureModeStatusTitle = [this] { return captureModes_.captureModeStatusTitle(); },
        .showSetRecallWarning =
            [this](const std::string& text) { recall_.showSetRecallWarning(text); },
    };
}

// These commands can target a Set other than the selected one, so the steps take the Set slot or
// workspace as an argument. workspaceOfSet turns the slot into the workspace that
// sessionDescriptor and persistSettings expect.
SetCameraCommandSteps DockViewModel::setCameraCommandSteps() {
    return SetCameraCommandSteps{
        .allSetSlots = [this] { return sets_.allSetSlots(); },
        .selectedSetSlot = [this] { return sets_.selectedSetSlot(); },
        .workspaceOfSet = [this](int setSlot) { return workspaceOfSet(setSlot); },
        .setSlotLabel = [this](int setSlot) { return sets_.setSlotLabel(setSlot); },
        .sessionDescriptor =
            [this](int workspace) { return sessions_.sessionDescriptor(workspace); },
        .readCameraSettings =
            [this](const std::string& documentID) { return readCameraSettings(documentID); },
        .changeSettings =
            [this](const std::function<void(OrvoSettings&)>& change) {
                // Changes only the settings record; saving is the separate persistSettings step,
                // so a command can make its change first and then persist it for the workspace
                // concerned.
                settings_.modifySettings(change);
            },
        .persistSettings =
            [this](int workspace) { return settings_.persistSettings(false, false, workspace); },
        .startPolling = [this] { polling_.startPolling(); },
    };
}

NamedCameraPresetSteps DockViewModel::cameraPresetSteps() {
    return NamedCameraPresetSteps{
        .allSetSlots = [this] { return sets_.allSetSlots(); },
        .selectedSetSlot = [this] { return sets_.selectedSetSlot(); },
        .workspaceOfSet = [this](int setSlot) { return workspaceOfSet(setSlot); },
        .setSlotLabel = [this](int setSlot) { return sets_.setSlotLabel(setSlot); },
        .sessionAssignment = [this](int workspace) -> std::optional<CaptureOneSessionAssignment> {
            // A missing entry gives an empty optional. A found one is copied out, so the caller
            // doesn't hold a reference into the session state.
            const auto& assignments = sessions_.state().sessionAssignments;
            const auto found = assignments.find(workspace);
            return found == assignments.end() ? std::nullopt : std::optional(found->second);
        },
        .sessionDescriptor =
            [this](int workspace) { return sessions_.sessionDescriptor(workspace); },
        .changeSettings =
            [this](const std::function<void(OrvoSettings&)>& change) {
                settings_.modifySettings(change);
            },
        .persistSettings =
            [this](int workspace) { return settings_.persistSettings(false, false, workspace); },
        .isPollingLifecycleActive = [this] { return polling_.isPollingLifecycleActive(); },
        .startPolling = [this] { polling_.startPolling(); },
        .otherParticipants =
            [this](int workspace) {
                std::vector<NamedCameraPresetActions*> others;
                // Without a provider there are no other strips to reach, and the list stays empty.
                if (!helperProfileWorkspaceProvider) {
                    return others;
                }
                // For workspace 3 this asks for the strips of workspaces 1 and 3, and skips one
                // for which the provider returns null. The pointers refer to presets owned by
                // those strips, so they are valid only while the strips exist and shouldn't be
                // kept.
                for (int each : {1, workspace}) {
                    if (auto* strip = helperProfileWorkspaceProvider(each)) {
                        others.push_back(&strip->cameraPresets_);
                    }
                }
                return others;
            },
    };
}

}  // namespace lumora
