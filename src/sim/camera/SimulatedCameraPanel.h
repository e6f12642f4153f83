#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/accessibility/SimulatedAccessibilityElements.h"

namespace lumora::sim {

struct SimulatedCaptureOneState;

// What decides the shape of Capture One's camera settings panel: whether it shows, the camera
// name it is headed with and the names of its attribute rows. The values in the rows follow the
// camera and are read from the state when asked.
struct SimulatedCameraPanelLayout {
    bool shown = false;
    bool hasTitle = false;
    std::vector<std::string> rowNames;

    bool operator==(const SimulatedCameraPanelLayout&) const = default;
};

// The panel shows the current document's active camera: its name as a heading row, then one
// row per attribute (serial number, battery, ISO, shutter speed, aperture, lens), as an outline
// inside a group identified "CameraSettings". Each cell holds its text in a control below it,
// as the panel's labels and value pop-up buttons do.
SimulatedCameraPanelLayout simulatedCameraPanelLayout(const SimulatedCaptureOneState& state);
void buildSimulatedCameraPanel(SimulatedInterfaceBuilder& builder, std::string_view windowKey,
                               SimulatedFrame area, const SimulatedCameraPanelLayout& layout);

}  // namespace lumora::sim
