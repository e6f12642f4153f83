#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/detail/WorkQueue.h"

namespace lumora::platform {

// Where detached background work runs (bridge calls, scans). Results come back to the main
// thread through RunLoop::post.
class Executor {
public:
    virtual ~Executor() = default;
    virtual void submit(std::function<void()> work) = 0;
};

// A small pool of worker threads; work starts in submission order.
class ThreadPoolExecutor final : public Executor {
public:
    explicit ThreadPoolExecutor(unsigned threadCount = 4);
    ~ThreadPoolExecutor() override;
    void submit(std::function<void()> work) override;

private:
    detail::WorkQueue queue_;
    std::vector<std::thread> workers_;
};

// Runs work on the submitting thread at once: tests use it where ordering matters.
class InlineExecutor final : public Executor {
public:
    void submit(std::function<void()> work) override { work(); }
};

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
