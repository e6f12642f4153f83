#pragma once

#include "platform/Compositor.h"

namespace lumora::platform {

// A desktop whose compositor the test starts and stops.
class FakeCompositor final : public Compositor {
public:
    bool isRunning() const override { return running; }

    bool running = true;
};

}  // namespace lumora::platform
