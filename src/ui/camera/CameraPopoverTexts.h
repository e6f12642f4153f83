#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/CameraDescriptor.h"

// What the camera region and the camera assignment popover show: the region's texts, which
// rows the popover lists in which order, and each row's texts. Pure, so the lists are tested
// without a display.
namespace lumora {

// The camera region.
// The camera's title, "No camera" without one.
std::string cameraRegionNameLine(const std::optional<CameraDescriptor>& camera);
// "Active", "Standby", "Disconnected"; none for a slot without a camera.
std::optional<std::string> cameraRegionStatusWord(CameraSlotStatus status);
std::string cameraRegionHelpText(bool hasSessionAssignment);

// What the popover reads of the strip.
struct CameraPopoverInputs {
    bool dualSession = false;
    // Single session: the strip's camera.
    std::optional<CameraDescriptor> currentCamera;
    // Vura Zezarud: every workspace's camera, the strip's own first.
    std::vector<CameraSetAssignmentDisplay> assignedCameraDisplays;
    std::vector<CameraDescriptor> unassignedCameras;
    bool hasDetectedCameras = false;
    // The strip's camera has a wired link to show.
    bool hasCurrentCameraHealth = false;
};

struct CameraEmptyRowTexts {
    std::string title;
    std::string detail;

    bool operator==(const CameraEmptyRowTexts&) const = default;
};

// One row of the assigned list. Only the strip's own camera can be cleared and shows its link
// health; another workspace's camera can be moved to this strip.
struct CameraAssignedRow {
    CameraDescriptor camera;
    std::optional<std::string> setLabel;
    bool isCurrentSet = false;
    bool canClear = false;
    bool canReassign = false;
    bool showsHealth = false;

    bool operator==(const CameraAssignedRow&) const = default;
};

struct CameraPopoverContent {
    std::string assignedSectionTitle;
    std::vector<CameraAssignedRow> assigned;
    // In place of the assigned rows when there are none.
    std::optional<CameraEmptyRowTexts> assignedEmpty;
    std::vector<CameraDescriptor> unassigned;
    std::optional<CameraEmptyRowTexts> unassignedEmpty;
};

CameraPopoverContent cameraPopoverContent(const CameraPopoverInputs& inputs);

// Whether two contents show the same rows with the same texts and commands. The camera lists
// read from the body and from Capture One describe one camera differently (its identifier, its
// battery), so an open popover compares what it shows, and keeps its rows, and the focus on
// them, while that stays the same.
bool showsTheSameRows(const CameraPopoverContent& shown, const CameraPopoverContent& next);

// Row texts.
// The title, with the Set's label in brackets when the row has one: "Z 8 - [SET 2]".
std::string assignedCameraRowTitle(const CameraDescriptor& camera,
                                   const std::optional<std::string>& setLabel);
std::string assignedCameraStatusLine(const std::optional<std::string>& setLabel, bool isCurrentSet);
// "IP " and the camera's address; none for a camera without one.
std::optional<std::string> cameraAddressLine(const CameraDescriptor& camera);
// The address, else the battery level, else "Detected camera".
std::string unassignedCameraDetailLine(const CameraDescriptor& camera);
std::string unassignedCameraHelpText(const CameraDescriptor& camera);

}  // namespace lumora
