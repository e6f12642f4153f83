#pragma once

#include <vector>

#include "model/CameraDescriptor.h"

namespace lumora {

// Tethered cameras as the system's device browser sees them.
class CameraDiscovery {
public:
    virtual ~CameraDiscovery() = default;
    // Stops, then starts the browser and its own refresh timer, and refreshes at once.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void refreshConnectedCameras() = 0;
    // Identity keys begin "serial:", "uuid:" or "name:".
    virtual std::vector<CameraDescriptor> connectedCameras() const = 0;
};

}  // namespace lumora
