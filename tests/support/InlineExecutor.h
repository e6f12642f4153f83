#pragma once

#include <functional>

#include "platform/Executor.h"

namespace lumora::platform {

// Runs work on the submitting thread at once: tests use it where ordering matters.
class InlineExecutor final : public Executor {
public:
    void submit(std::function<void()> work) override { work(); }
};

}  // namespace lumora::platform
