#include "sim/camera/SimulatedCamera.h"

#include <algorithm>

namespace lumora::sim {

std::string& SimulatedCamera::value(SimulatedExposureProperty property) {
    switch (property) {
        case SimulatedExposureProperty::iso:
            return iso;
        case SimulatedExposureProperty::shutter:
            return shutter;
        case SimulatedExposureProperty::aperture:
            return aperture;
    }
    return iso;
}

const std::vector<std::string>& SimulatedCamera::availableValues(
    SimulatedExposureProperty property) const {
    switch (property) {
        case SimulatedExposureProperty::iso:
            return availableISO;
        case SimulatedExposureProperty::shutter:
            return availableShutterSpeeds;
        case SimulatedExposureProperty::aperture:
            return availableApertures;
    }
    return availableISO;
}

bool SimulatedCamera::setValue(SimulatedExposureProperty property, std::string_view newValue) {
    if (refusedProperties.contains(property)) {
        return false;
    }
    const auto& offered = availableValues(property);
    if (!offered.empty() && std::find(offered.begin(), offered.end(), newValue) == offered.end()) {
        return false;
    }
    if (!revertsWrites) {
        value(property) = std::string(newValue);
    }
    return true;
}

SimulatedCameraAttribute* SimulatedCamera::attribute(std::string_view attributeName) {
    for (auto& entry : attributes) {
        if (entry.name == attributeName) {
            return &entry;
        }
    }
    return nullptr;
}

void SimulatedCamera::setLens(std::string_view lens) {
    if (SimulatedCameraAttribute* model = attribute("Lens/Model")) {
        model->value = std::string(lens);
        return;
    }
    attributes.push_back({.name = "Lens/Model", .value = std::string(lens)});
}

bool SimulatedCamera::moveFocus(int steps) {
    const long target = static_cast<long>(focusPosition) + steps;
    if (target < focusMinimum || target > focusMaximum) {
        return false;
    }
    focusPosition = static_cast<int>(target);
    return true;
}

std::string_view liveViewStatusText(SimulatedLiveView liveView) {
    switch (liveView) {
        case SimulatedLiveView::closed:
            return "closed";
        case SimulatedLiveView::running:
            return "running";
        case SimulatedLiveView::paused:
            return "paused";
    }
    return "closed";
}

}  // namespace lumora::sim
