/*
 * Stands in for system input: a post is recorded, then handed to the receiver for its kind on the
 * posting thread, and returns once that receiver has. The mutex guards the recorded events, the
 * pointer and the receivers, while the receivers themselves run without it. Readers get copies, so
 * they can go through the events while other threads post.
 */
#include "support/FakeInputEvents.h"

namespace lumora::platform {

void FakeInputEvents::setPointerLocation(std::optional<AccessibilityPoint> location) {
    std::lock_guard lock(mutex_);
    pointer_ = location;
}

void FakeInputEvents::setPostingFails(bool fails) {
    std::lock_guard lock(mutex_);
    postingFails_ = fails;
}

void FakeInputEvents::setMouseReceiver(std::function<void(const MouseEvent&)> receiver) {
    std::lock_guard lock(mutex_);
    mouseReceiver_ = std::move(receiver);
}

void FakeInputEvents::setKeyReceiver(std::function<void(const KeyEvent&)> receiver) {
    std::lock_guard lock(mutex_);
    keyReceiver_ = std::move(receiver);
}

std::vector<FakeInputEvents::MouseEvent> FakeInputEvents::mouseEvents() const {
    std::lock_guard lock(mutex_);
    return mouseEvents_;
}

std::vector<FakeInputEvents::KeyEvent> FakeInputEvents::keyEvents() const {
    std::lock_guard lock(mutex_);
    return keyEvents_;
}

// Forgets only the events; the pointer, the receivers and the failure setting stay.
void FakeInputEvents::clearEvents() {
    std::lock_guard lock(mutex_);
    mouseEvents_.clear();
    keyEvents_.clear();
}

std::optional<AccessibilityPoint> FakeInputEvents::pointerLocation() const {
    std::lock_guard lock(mutex_);
    return pointer_;
}

bool FakeInputEvents::postMouseEvent(MouseEventKind kind, AccessibilityPoint point,
                                     std::optional<std::int32_t> targetProcessID) {
    std::function<void(const MouseEvent&)> receiver;
    MouseEvent event{kind, point, targetProcessID};
    {
        std::lock_guard lock(mutex_);
        if (postingFails_) {
            // A failed post leaves no trace: no event recorded, no pointer move, no receiver call.
            return false;
        }
        mouseEvents_.push_back(event);
        // Moved before the receiver runs, so a receiver that asks for the pointer gets this
        // event's point.
        pointer_ = point;
        // A copy, so that setMouseReceiver can replace the member while this call still uses the
        // old one.
        receiver = mouseReceiver_;
    }
    // Outside the lock: the receiver may read the pointer or post again.
    if (receiver) {
        receiver(event);
    }
    return true;
}

bool FakeInputEvents::postKeyEvent(std::uint16_t virtualKeyCode, bool keyDown,
                                   std::optional<std::int32_t> targetProcessID) {
    std::function<void(const KeyEvent&)> receiver;
    KeyEvent event{virtualKeyCode, keyDown, targetProcessID};
    {
        std::lock_guard lock(mutex_);
        if (postingFails_) {
            return false;
        }
        keyEvents_.push_back(event);
        receiver = keyReceiver_;
    }
    // Called after the lock's scope for the same reason as in postMouseEvent: mutex_ is not
    // recursive, and a receiver that posts would lock it twice.
    if (receiver) {
        receiver(event);
    }
    return true;
}

}  // namespace lumora::platform
