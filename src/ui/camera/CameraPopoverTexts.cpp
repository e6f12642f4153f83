#include "ui/camera/CameraPopoverTexts.h"

#include "camera/values/CameraDisplayNames.h"
#include "model/TrimmedText.h"

namespace lumora {

namespace {

constexpr const char* chooseBelow = "Choose a detected camera below.";

// An assigned row never shows its camera's battery, which comes and goes as the camera list is
// read from the body or from Capture One: without it, the row stays the same row.
CameraDescriptor asAssignedRowShowsIt(CameraDescriptor camera) {
    camera.batteryText.clear();
    return camera;
}

}  // namespace

std::string cameraRegionNameLine(const std::optional<CameraDescriptor>& camera) {
    return camera ? displayTitle(*camera) : "No camera";
}

std::optional<std::string> cameraRegionStatusWord(CameraSlotStatus status) {
    switch (status) {
        case CameraSlotStatus::active:
            return "Active";
        case CameraSlotStatus::standby:
            return "Standby";
        case CameraSlotStatus::disconnected:
            return "Disconnected";
        case CameraSlotStatus::none:
            break;
    }
    return std::nullopt;
}

std::string cameraRegionHelpText(bool hasSessionAssignment) {
    return hasSessionAssignment ? "Open camera assignment and link health."
                                : "Select a session before assigning a camera.";
}

CameraPopoverContent cameraPopoverContent(const CameraPopoverInputs& inputs) {
    CameraPopoverContent content;
    if (inputs.dualSession) {
        content.assignedSectionTitle = "Assigned Cameras";
        for (const auto& display : inputs.assignedCameraDisplays) {
            content.assigned.push_back({
                .camera = asAssignedRowShowsIt(display.camera),
                .setLabel = display.setLabel,
                .isCurrentSet = display.isCurrentSet,
                .canClear = display.isCurrentSet,
                .canReassign = !display.isCurrentSet,
                .showsHealth = display.isCurrentSet && inputs.hasCurrentCameraHealth,
            });
        }
        if (content.assigned.empty()) {
            content.assignedEmpty = CameraEmptyRowTexts{"No assigned cameras", chooseBelow};
        }
    } else {
        content.assignedSectionTitle = "Assigned Camera";
        if (inputs.currentCamera) {
            content.assigned.push_back({
                .camera = asAssignedRowShowsIt(*inputs.currentCamera),
                .isCurrentSet = true,
                .canClear = true,
                .showsHealth = inputs.hasCurrentCameraHealth,
            });
        } else {
            content.assignedEmpty = CameraEmptyRowTexts{"No assigned camera", chooseBelow};
        }
    }
    content.unassigned = inputs.unassignedCameras;
    if (content.unassigned.empty()) {
        content.unassignedEmpty =
            inputs.hasDetectedCameras
                ? CameraEmptyRowTexts{"No unassigned cameras",
                                      "The detected camera is already assigned."}
                : CameraEmptyRowTexts{"No detected cameras",
                                      "Connect a tethered camera to assign it."};
    }
    return content;
}

std::string assignedCameraRowTitle(const CameraDescriptor& camera,
                                   const std::optional<std::string>& setLabel) {
    auto title = displayTitle(camera);
    if (setLabel) {
        title += " - [" + *setLabel + "]";
    }
    return title;
}

std::string assignedCameraStatusLine(const std::optional<std::string>& setLabel,
                                     bool isCurrentSet) {
    if (!isCurrentSet) {
        return "Assigned to " + setLabel.value_or("another set");
    }
    if (setLabel && setLabel->starts_with("SESSION")) {
        return "Assigned to current session";
    }
    return "Assigned to current set";
}

std::optional<std::string> cameraAddressLine(const CameraDescriptor& camera) {
    if (auto address = networkAddress(camera)) {
        return "IP " + *address;
    }
    return std::nullopt;
}

std::string unassignedCameraDetailLine(const CameraDescriptor& camera) {
    if (auto address = cameraAddressLine(camera)) {
        return *address;
    }
    if (trimmedNonEmpty(camera.batteryText) && camera.batteryText != "-") {
        return "Battery " + camera.batteryText;
    }
    return "Detected camera";
}

std::string unassignedCameraHelpText(const CameraDescriptor& camera) {
    return "Assign " + displayTitle(camera);
}

}  // namespace lumora
