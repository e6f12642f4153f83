#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/CameraBrowser.h"

struct udev;

namespace lumora::platform {

// One USB device as udev describes it: its properties, its sysfs attributes and the classes
// of its interfaces ("06" is still image).
struct UdevUsbDevice {
    std::map<std::string, std::string> properties;
    std::map<std::string, std::string> attributes;
    std::vector<std::string> interfaceClasses;

    bool operator==(const UdevUsbDevice&) const = default;
};

// The facts of a device that is a camera (a still-image interface, or libgphoto2's udev rules
// marked it), none for any other device. A USB camera is always tethered; it has no UUID and
// reports no battery without a camera session, which is never opened here.
std::optional<CameraDeviceFacts> udevCameraDeviceFacts(const UdevUsbDevice& device);

// USB cameras through libudev: enumeration at start and after each hotplug event, which a
// monitor thread receives and announces. Without udev it logs one line and lists nothing.
class UdevCameraBrowser final : public CameraBrowser {
public:
    UdevCameraBrowser();
    ~UdevCameraBrowser() override;
    UdevCameraBrowser(const UdevCameraBrowser&) = delete;
    UdevCameraBrowser& operator=(const UdevCameraBrowser&) = delete;

    void start() override;
    void stop() override;
    std::vector<CameraDeviceFacts> devices() const override;
    void setAnnouncementHandler(std::function<void()> handler) override;

private:
    std::vector<CameraDeviceFacts> enumerateCameras() const;
    void watchHotplug(int stopDescriptor);
    void announce();

    // udev contexts are not thread-safe: every use of udev_ goes through udevMutex_.
    mutable std::mutex udevMutex_;
    struct udev* udev_ = nullptr;

    mutable std::mutex devicesMutex_;
    std::vector<CameraDeviceFacts> devices_;
    // Without a monitor, devices() enumerates afresh so plugged cameras still appear.
    bool monitored_ = false;

    std::mutex handlerMutex_;
    std::function<void()> handler_;

    std::thread monitorThread_;
    int stopDescriptor_ = -1;
    std::atomic<bool> running_ = false;
};

}  // namespace lumora::platform
