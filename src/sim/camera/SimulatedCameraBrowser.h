#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CameraBrowser.h"

namespace lumora::sim {

class SimulatedCaptureOne;

// The device browser of a machine tethered to the simulated Capture One: it sees the bodies
// connected to the application, each as a USB camera with its name, serial number and battery.
// A hidden body is one the browser cannot see while Capture One still lists it, the way a
// network camera behaves.
class SimulatedCameraBrowser final : public platform::CameraBrowser {
public:
    explicit SimulatedCameraBrowser(SimulatedCaptureOne& captureOne);

    void start() override;
    void stop() override;
    std::vector<platform::CameraDeviceFacts> devices() const override;
    void setAnnouncementHandler(std::function<void()> handler) override;

    // By Capture One's identifier of the body.
    void hide(std::string_view identifier);
    void show(std::string_view identifier);
    // Announces a change; whoever plugs or unplugs a body calls it, as the system would.
    void announceChange();

private:
    SimulatedCaptureOne& captureOne_;
    mutable std::mutex mutex_;
    std::set<std::string, std::less<>> hidden_;
    std::function<void()> handler_;
    bool running_ = false;
};

}  // namespace lumora::sim
