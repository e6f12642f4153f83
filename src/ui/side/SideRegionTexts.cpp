/*
 * Derives the wording, colours and enabled state of the sidebar's Set and camera tiles from plain
 * values. The functions are independent of each other, keep no state and touch no widget, so the
 * result depends on the arguments alone.
 */
#include "ui/side/SideRegionTexts.h"

#include <algorithm>
#include <cctype>

#include "ui/camera/CameraPopoverTexts.h"
#include "ui/sets/SetRegionTexts.h"

namespace lumora {

namespace {

constexpr std::string_view sideRegionSessionExtension = ".cosessiondb";

bool sideRegionEndsWithSessionExtension(std::string_view name) {
    // Without this check a shorter name would make the subtraction below wrap round, and substr
    // would throw.
    if (name.size() < sideRegionSessionExtension.size()) {
        return false;
    }
    const auto tail = name.substr(name.size() - sideRegionSessionExtension.size());
    return std::ranges::equal(tail, sideRegionSessionExtension, [](char a, char b) {
        // Only the name's side is lowered, so the constant must stay in lower case. The cast is
        // needed because tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

}  // namespace

std::string sideSetTileTitle(const std::optional<CaptureOneSessionDescriptor>& session) {
    std::string title = session ? sessionDisplayName(session->sessionName) : "SELECT SESSION";
    // The display name drops one extension; a name that carried two still shows none.
    if (sideRegionEndsWithSessionExtension(title)) {
        // A display name of "Shoot.cosessiondb" has 17 characters; taking off 12 leaves "Shoot".
        title.resize(title.size() - sideRegionSessionExtension.size());
    }
    return title;
}

std::string_view sideSetNotesHelpText(SessionWorkflowMode mode) {
    return mode == SessionWorkflowMode::multi ? "Add or edit notes for the current session."
                                              : "Add or edit notes for the current set.";
}

SrgbColor sideSetNotesIconColour(const SlotMap<std::string>& setNotes, int selectedSetSlot,
                                 SrgbColor accent) {
    return setHasNotes(setNotes, selectedSetSlot) ? accent : whiteAt(0.42);
}

SideCameraTile sideCameraTile(const SideCameraTileInputs& inputs) {
    SideCameraTile tile;
    tile.name = cameraRegionNameLine(inputs.camera);
    tile.networkDetail = inputs.networkDetail;
    tile.nameMaximumLines = inputs.networkDetail ? 1 : 2;
    tile.assignmentLine = inputs.hasCameraAssignment ? "Assigned" : "Tap to assign";
    tile.helpText = inputs.hasSessionAssignment ? "Open camera assignment and wired link details."
                                                : "Select a session before assigning a camera.";
    // The session alone decides enabling, opacity and help text; the assignment line follows the
    // camera assignment even while the tile is dimmed.
    tile.isEnabled = inputs.hasSessionAssignment;
    tile.opacity = inputs.hasSessionAssignment ? 1 : 0.38;
    return tile;
}

}  // namespace lumora
