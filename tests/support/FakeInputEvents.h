#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/InputEvents.h"

namespace lumora::platform {

// Records every posted event and hands it to an optional receiver (the simulated application
// under test); the pointer follows posted mouse events.
class FakeInputEvents final : public InputEvents {
public:
    struct MouseEvent {
        MouseEventKind kind = MouseEventKind::moved;
        AccessibilityPoint point;
        std::optional<std::int32_t> targetProcessID;

        bool operator==(const MouseEvent&) const = default;
    };
    struct KeyEvent {
        std::uint16_t virtualKeyCode = 0;
        bool keyDown = true;
        std::optional<std::int32_t> targetProcessID;

        bool operator==(const KeyEvent&) const = default;
    };

    void setPointerLocation(std::optional<AccessibilityPoint> location);
    // Makes every post fail, as when no event source can be made.
    void setPostingFails(bool fails);
    void setMouseReceiver(std::function<void(const MouseEvent&)> receiver);
    void setKeyReceiver(std::function<void(const KeyEvent&)> receiver);

    std::vector<MouseEvent> mouseEvents() const;
    std::vector<KeyEvent> keyEvents() const;
    void clearEvents();

    std::optional<AccessibilityPoint> pointerLocation() const override;
    bool postMouseEvent(MouseEventKind kind, AccessibilityPoint point,
                        std::optional<std::int32_t> targetProcessID) override;
    bool postKeyEvent(std::uint16_t virtualKeyCode, bool keyDown,
                      std::optional<std::int32_t> targetProcessID) override;

private:
    mutable std::mutex mutex_;
    std::optional<AccessibilityPoint> pointer_ = AccessibilityPoint{};
    bool postingFails_ = false;
    std::function<void(const MouseEvent&)> mouseReceiver_;
    std::function<void(const KeyEvent&)> keyReceiver_;
    std::vector<MouseEvent> mouseEvents_;
    std::vector<KeyEvent> keyEvents_;
};

}  // namespace lumora::platform
