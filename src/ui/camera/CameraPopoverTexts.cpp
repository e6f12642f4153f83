/*
 * Turns camera data into the words and commands of the camera popover, without touching a widget.
 * cameraPopoverContent() decides which rows or empty-list hints the two lists hold, and the line
 * functions word each row. showsTheSameRows() reduces two contents to those same words and flags,
 * which lets the popover tell a visible change from one that no row shows.
 */
#include "ui/camera/CameraPopoverTexts.h"

#include "camera/values/CameraDisplayNames.h"
#include "model/TrimmedText.h"

namespace lumora {

namespace {

constexpr const char* chooseBelow = "Choose a detected camera below.";

// A row as the user meets it: its texts and its commands.
struct ShownRow {
    std::string title;
    std::string detail;
    std::optional<std::string> address;
    std::string help;
    bool canClear = false;
    bool canReassign = false;
    bool showsHealth = false;

    // Compares member by member. A text or command newly shown on a row needs a member here too,
    // or a change to it alone would not rebuild the lists.
    bool operator==(const ShownRow&) const = default;
};

// Uses the same wording functions as the rows' labels, so equal results here mean equal labels on
// screen.
std::vector<ShownRow> shownAssignedRows(const CameraPopoverContent& content) {
    std::vector<ShownRow> rows;
    for (const auto& row : content.assigned) {
        rows.push_back({.title = assignedCameraRowTitle(row.camera, row.setLabel),
                        .detail = assignedCameraStatusLine(row.setLabel, row.isCurrentSet),
                        .address = cameraAddressLine(row.camera),
                        .canClear = row.canClear,
                        .canReassign = row.canReassign,
                        .showsHealth = row.showsHealth});
    }
    return rows;
}

std::vector<ShownRow> shownUnassignedRows(const CameraPopoverContent& content) {
    std::vector<ShownRow> rows;
    for (const auto& camera : content.unassigned) {
        rows.push_back({.title = displayTitle(camera),
                        .detail = unassignedCameraDetailLine(camera),
                        .address = cameraAddressLine(camera),
                        .help = unassignedCameraHelpText(camera)});
    }
    return rows;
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
            // Ends at the same empty result that a value outside the enumerators would reach.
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
    // The one health reading belongs to the current camera, so only a current row can show it. Two
    // displays with the second one current give a row to reassign, then a row to clear that also
    // shows the health if there is one.
    if (inputs.dualSession) {
        content.assignedSectionTitle = "Assigned Cameras";
        for (const auto& display : inputs.assignedCameraDisplays) {
            content.assigned.push_back({
                .camera = display.camera,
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
        // This mode ignores assignedCameraDisplays. The row gets no setLabel, so its title has no
        // bracket and its status reads "Assigned to current set".
        if (inputs.currentCamera) {
            content.assigned.push_back({
                .camera = *inputs.currentCamera,
                .isCurrentSet = true,
                .canClear = true,
                .showsHealth = inputs.hasCurrentCameraHealth,
            });
        } else {
            content.assignedEmpty = CameraEmptyRowTexts{"No assigned camera", chooseBelow};
        }
    }
    content.unassigned = inputs.unassignedCameras;
    // An empty list has two causes, told apart by hasDetectedCameras: the cameras found are all
    // assigned, or none were found.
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

// Compares what is read on the rows, not the descriptors. A new battery text on an unassigned
// camera with an address changes nothing, because its detail line shows the address; without an
// address the same change makes the lists differ. Order counts, so rows that swap places differ
// too.
bool showsTheSameRows(const CameraPopoverContent& shown, const CameraPopoverContent& next) {
    return shown.assignedSectionTitle == next.assignedSectionTitle &&
           shown.assignedEmpty == next.assignedEmpty &&
           shown.unassignedEmpty == next.unassignedEmpty &&
           shownAssignedRows(shown) == shownAssignedRows(next) &&
           shownUnassignedRows(shown) == shownUnassignedRows(next);
}

// A camera titled "Cam" with the label "SET 2" becomes "Cam - [SET 2]"; without a label it stays
// "Cam".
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
    // The test is case-sensitive and looks at the start only: "SESSION 2" gets the session
    // wording, while "Session 2" or no label gets the set wording.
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

// The first match wins: address, then battery, then a fixed text, so the line is never empty.
std::string unassignedCameraDetailLine(const CameraDescriptor& camera) {
    if (auto address = cameraAddressLine(camera)) {
        return *address;
    }
    // A lone "-" is passed over like a blank text; "80%" would give "Battery 80%".
    if (trimmedNonEmpty(camera.batteryText) && camera.batteryText != "-") {
        return "Battery " + camera.batteryText;
    }
    return "Detected camera";
}

std::string unassignedCameraHelpText(const CameraDescriptor& camera) {
    return "Assign " + displayTitle(camera);
}

}  // namespace lumora
