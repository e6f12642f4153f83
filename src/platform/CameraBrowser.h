#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumora::platform {

// What the device browser knows of one device. A fact the device does not give is absent, and
// a value of another kind counts as not given.
struct CameraDeviceFacts {
    // Only camera devices are listed by discovery; other kinds are skipped.
    bool isCamera = true;
    std::optional<std::string> name;
    std::optional<std::string> uuid;
    std::optional<std::string> serialNumber;
    std::optional<bool> tetheredCaptureEnabled;
    // Percent, when the device reports a battery level.
    std::optional<int> batteryLevel;

    bool operator==(const CameraDeviceFacts&) const = default;
};

// The system's browser of tethered cameras: the devices it sees now, and an announcement each
// time one is added or removed. It never opens a camera session.
class CameraBrowser {
public:
    virtual ~CameraBrowser() = default;
    // Begins watching for devices; calling it again while running changes nothing.
    virtual void start() = 0;
    // Ends watching. Once it returns, no announcement is running or will be made.
    virtual void stop() = 0;
    // The devices seen now, in the browser's order. Safe from any thread.
    virtual std::vector<CameraDeviceFacts> devices() const = 0;
    // Called on whatever thread the browser learns of a change (possibly not the main one).
    // Set it before start(); an empty function stops announcements.
    virtual void setAnnouncementHandler(std::function<void()> handler) = 0;
};

}  // namespace lumora::platform
