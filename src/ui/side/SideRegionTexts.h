#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/CameraDescriptor.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/SettingsEnumerations.h"
#include "model/SlotMap.h"
#include "ui/ThemePalette.h"

// What the sidebar's Set and camera tiles show, worth a table of cases.
namespace lumora {

// The Set tile: the session's display name, "SELECT SESSION" without one; never ending in
// ".cosessiondb" in any letter case.
std::string sideSetTileTitle(const std::optional<CaptureOneSessionDescriptor>& session);

// The notes capsule speaks of the session in Vura Zezarud, of the Set otherwise.
std::string_view sideSetNotesHelpText(SessionWorkflowMode mode);

// The notes symbol: the accent while the selected Set's notes hold more than white space, white
// at 0.42 otherwise.
SrgbColor sideSetNotesIconColour(const SlotMap<std::string>& setNotes, int selectedSetSlot,
                                 SrgbColor accent);

// What the camera tile reads of the strip's camera slot.
struct SideCameraTileInputs {
    bool hasSessionAssignment = false;
    std::optional<CameraDescriptor> camera;
    std::optional<std::string> networkDetail;
    bool hasCameraAssignment = false;
};

struct SideCameraTile {
    std::string name;
    // "IP " and the address; none hides the line.
    std::optional<std::string> networkDetail;
    // One line when the address follows, two otherwise.
    int nameMaximumLines = 2;
    std::string assignmentLine;
    std::string helpText;
    // Without a session the tile is dimmed and takes no clicks.
    bool isEnabled = false;
    double opacity = 0.38;

    bool operator==(const SideCameraTile&) const = default;
};

SideCameraTile sideCameraTile(const SideCameraTileInputs& inputs);

}  // namespace lumora
