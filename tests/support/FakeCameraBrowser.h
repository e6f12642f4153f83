#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/CameraBrowser.h"

namespace lumora::platform {

// Test double: lists the devices a test sets and announces only when the test says so, on the
// thread that calls announce().
class FakeCameraBrowser final : public CameraBrowser {
public:
    void start() override;
    void stop() override;
    std::vector<CameraDeviceFacts> devices() const override;
    void setAnnouncementHandler(std::function<void()> handler) override;

    void setDevices(std::vector<CameraDeviceFacts> devices);
    // Calls the handler as a device add or removal would.
    void announce();
    bool isRunning() const;
    int startCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<CameraDeviceFacts> devices_;
    std::function<void()> handler_;
    bool running_ = false;
    int startCount_ = 0;
};

}  // namespace lumora::platform
