/*
 * Runs submitted work on worker threads that share one queue; the destructor stops the queue
 * before joining, because each worker runs it until stopped.
 */
#include "platform/Executor.h"

#include <algorithm>

namespace lumora::platform {

ThreadPoolExecutor::ThreadPoolExecutor(unsigned threadCount) {
    // A count of 0 still starts one worker.
    for (unsigned index = 0; index < std::max(threadCount, 1u); ++index) {
        workers_.emplace_back([this] { queue_.runUntilStopped(); });
    }
}

ThreadPoolExecutor::~ThreadPoolExecutor() {
    queue_.stop();
    for (auto& worker : workers_) {
        worker.join();
    }
}

void ThreadPoolExecutor::submit(std::function<void()> work) {
    queue_.push(std::move(work));
}

}  // namespace lumora::platform
