/*
 * Simulates a camera source from one mutex-guarded state that tests and the code under test may
 * touch from different threads. Device lists are handed out as copies, and changing them notifies
 * nobody until announce() is called.
 */
#include "support/FakeCameraBrowser.h"

namespace lumora::platform {

void FakeCameraBrowser::start() {
    std::lock_guard lock(mutex_);
    running_ = true;
    // Counts each call, even when already running, and stop() leaves the count alone.
    ++startCount_;
}

void FakeCameraBrowser::stop() {
    std::lock_guard lock(mutex_);
    running_ = false;
}

std::vector<CameraDeviceFacts> FakeCameraBrowser::devices() const {
    std::lock_guard lock(mutex_);
    return devices_;
}

void FakeCameraBrowser::setAnnouncementHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void FakeCameraBrowser::setDevices(std::vector<CameraDeviceFacts> devices) {
    std::lock_guard lock(mutex_);
    devices_ = std::move(devices);
}

void FakeCameraBrowser::announce() {
    // The handler runs on a copy with the mutex released, because a handler that calls devices()
    // would otherwise lock the same non-recursive mutex twice.
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (handler) {
        handler();
    }
}

bool FakeCameraBrowser::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

int FakeCameraBrowser::startCount() const {
    std::lock_guard lock(mutex_);
    return startCount_;
}

}  // namespace lumora::platform
