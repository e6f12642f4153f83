#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/Executor.h"

namespace lumora::platform {

// Holds work until the test runs it, so a test can look at the state in between.
class QueuedExecutor final : public Executor {
public:
    void submit(std::function<void()> work) override;
    // Runs queued work, including work submitted while running; returns how many ran.
    std::size_t runAll();
    std::size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> work_;
};

}  // namespace lumora::platform
