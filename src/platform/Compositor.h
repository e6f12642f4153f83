#pragma once

namespace lumora::platform {

// Whether a compositing manager draws the desktop. Without one the window system has no use for
// a window's see-through pixels and shows them opaque black, so a window that is not a plain
// rectangle (a popover with its arrow, a menu with rounded corners) must give itself a shape.
// Asked afresh each time: a compositor may start or stop while the application runs.
class Compositor {
public:
    virtual ~Compositor() = default;
    virtual bool isRunning() const = 0;
};

}  // namespace lumora::platform
