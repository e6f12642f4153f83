#pragma once

#include <optional>
#include <string>

#include "model/JsonFwd.h"

namespace lumora {

// One camera, as the device browser detects it or as Capture One lists it.
struct CameraDescriptor {
    // Detected: its identity key ("serial:", "uuid:", "name:"); from Capture One's list: Capture
    // One's identifier; made from an absent assignment: its Capture One identifier, else its
    // cameraID. Also the camera's identity in lists.
    std::string identifier;
    // A second identity that matching compares and that is never shown.
    std::string hiddenID;
    // Without any duplicate number.
    std::string modelName;
    // With a duplicate number such as " (2)" for the second camera of one model.
    std::string displayName;
    // Such as "80%"; "-" when the camera reports none; empty for Capture One's cameras.
    std::string batteryText;
    std::optional<std::string> captureOneIdentifier;
    // The camera selected in the Capture One document (Capture One's list only).
    bool isSelected = false;

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const CameraDescriptor& other) const;
};

void to_json(Json& json, const CameraDescriptor& camera);
// Every key but "captureOneIdentifier" is required.
void from_json(const Json& json, CameraDescriptor& camera);

// The state of the camera assigned to a slot, as the strip shows it.
enum class CameraSlotStatus { none, active, standby, disconnected };

// One row of the camera popover's list of assigned cameras.
struct CameraSetAssignmentDisplay {
    int slot = 0;
    CameraDescriptor camera;
    std::string setLabel;
    bool isCurrentSet = false;

    bool operator==(const CameraSetAssignmentDisplay& other) const;
};

}  // namespace lumora
