#pragma once

#include <cstdint>
#include <optional>

#include "platform/Accessibility.h"

namespace lumora::platform {

enum class MouseEventKind { leftButtonDown, leftButtonUp, moved };

// Synthesised mouse and keyboard events. An event goes either to the system's event stream,
// where it lands on whatever lies under the point, or addressed to one process.
class InputEvents {
public:
    virtual ~InputEvents() = default;

    // The pointer's current position in global display coordinates; none when unknown.
    virtual std::optional<AccessibilityPoint> pointerLocation() const = 0;
    // False when the event could not be made or posted. No process id: the system's stream.
    virtual bool postMouseEvent(MouseEventKind kind, AccessibilityPoint point,
                                std::optional<std::int32_t> targetProcessID) = 0;
    // A key going down or up, by the platform's virtual key code (Return is 36).
    virtual bool postKeyEvent(std::uint16_t virtualKeyCode, bool keyDown,
                              std::optional<std::int32_t> targetProcessID) = 0;
};

// Where events cannot be posted: every post fails.
class UnavailableInputEvents final : public InputEvents {
public:
    std::optional<AccessibilityPoint> pointerLocation() const override { return std::nullopt; }
    bool postMouseEvent(MouseEventKind, AccessibilityPoint, std::optional<std::int32_t>) override {
        return false;
    }
    bool postKeyEvent(std::uint16_t, bool, std::optional<std::int32_t>) override { return false; }
};

}  // namespace lumora::platform
