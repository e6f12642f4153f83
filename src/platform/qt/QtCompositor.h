#pragma once

#include "platform/Compositor.h"

namespace lumora::platform {

// On X11, a compositor runs while the _NET_WM_CM_S<n> selection of the application's screen n
// has an owner. Other window systems (Wayland, the offscreen one of the tests) always compose.
class QtCompositor final : public Compositor {
public:
    bool isRunning() const override;
};

}  // namespace lumora::platform
