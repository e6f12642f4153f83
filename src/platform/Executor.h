#pragma once

#include <functional>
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

}  // namespace lumora::platform
