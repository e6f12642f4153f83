/*
 * Presents the cameras in the simulated state as connected devices, leaving out those hidden by
 * identifier. The list is built anew on each call to devices(), so it follows the state without
 * being told. hide and show change the hidden set and then announce it; the announcement carries
 * no data, so a listener asks for the list again. mutex_ guards the hidden set, the running flag
 * and the handler.
 */
#include "sim/camera/SimulatedCameraBrowser.h"

#include <charconv>

#include "sim/SimulatedCaptureOne.h"

namespace lumora::sim {

namespace {

// "80%" gives 80; a body without a readable level reports none.
std::optional<int> batteryLevel(std::string_view battery) {
    int level = 0;
    // Reading stops at the first character that is not part of the number, so "80" and "80%" give
    // the same level. Empty text or text such as "full" has no leading number and gives none.
    const auto [end, error] =
        std::from_chars(battery.data(), battery.data() + battery.size(), level);
    if (error != std::errc() || end == battery.data()) {
        return std::nullopt;
    }
    return level;
}

}  // namespace

SimulatedCameraBrowser::SimulatedCameraBrowser(SimulatedCaptureOne& captureOne)
    : captureOne_(captureOne) {}

void SimulatedCameraBrowser::start() {
    std::lock_guard lock(mutex_);
    running_ = true;
}

void SimulatedCameraBrowser::stop() {
    std::lock_guard lock(mutex_);
    running_ = false;
}

std::vector<platform::CameraDeviceFacts> SimulatedCameraBrowser::devices() const {
    std::set<std::string, std::less<>> hidden;
    {
        // The set is copied so that mutex_ is free again before readState is entered.
        std::lock_guard lock(mutex_);
        hidden = hidden_;
    }
    return captureOne_.readState([&](const SimulatedCaptureOneState& state) {
        std::vector<platform::CameraDeviceFacts> devices;
        for (const auto& body : state.cameras) {
            if (hidden.contains(body.identifier)) {
                continue;
            }
            // An empty serial or an unreadable battery text becomes a missing value, so a listener
            // can tell "unknown" from a real reading.
            devices.push_back(platform::CameraDeviceFacts{
                .name = body.name,
                .serialNumber = body.serial.empty() ? std::nullopt : std::optional(body.serial),
                .tetheredCaptureEnabled = true,
                .batteryLevel = batteryLevel(body.battery),
            });
        }
        return devices;
    });
}

void SimulatedCameraBrowser::setAnnouncementHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

// The lock ends before announcing because announceChange takes mutex_ itself. Hiding an identifier
// twice keeps one entry but announces again.
void SimulatedCameraBrowser::hide(std::string_view identifier) {
    {
        std::lock_guard lock(mutex_);
        hidden_.emplace(identifier);
    }
    announceChange();
}

void SimulatedCameraBrowser::show(std::string_view identifier) {
    {
        std::lock_guard lock(mutex_);
        hidden_.erase(std::string(identifier));
    }
    announceChange();
}

void SimulatedCameraBrowser::announceChange() {
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        // While stopped, changes to the hidden set still take effect in devices(); they are just
        // not announced, and start does not announce them later.
        if (!running_) {
            return;
        }
        handler = handler_;
    }
    // Called on a copy with the lock released, so the handler may call back into devices(), hide()
    // or setAnnouncementHandler() without waiting on mutex_.
    if (handler) {
        handler();
    }
}

}  // namespace lumora::sim
