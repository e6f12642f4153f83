#pragma once

#include <functional>
#include <memory>

#include "window/DockGeometry.h"

namespace lumora {

// Keeps a screen rectangle free of other applications' windows by moving them out of it, and
// puts them back when stopped.
class WindowReservation {
public:
    virtual ~WindowReservation() = default;
    // False when this process may not move other applications' windows; nothing runs then.
    virtual bool start(const Rect& reserved, bool prompt) = 0;
    virtual void update(const Rect& reserved) = 0;
    // Gives the moved windows back.
    virtual void stop() = 0;
};

using WindowReservationFactory = std::function<std::unique_ptr<WindowReservation>()>;

// Whether this process may move other applications' windows, and the system's prompt for it.
class WindowAccessPermission {
public:
    virtual ~WindowAccessPermission() = default;
    virtual bool isTrusted() const = 0;
    // Shows the system's prompt; the answer arrives later, if at all.
    virtual void requestTrust() = 0;
};

// The X11 desktop needs no consent for moving other windows.
class AlwaysTrustedWindowAccess final : public WindowAccessPermission {
public:
    bool isTrusted() const override { return true; }
    void requestTrust() override {}
};

}  // namespace lumora
