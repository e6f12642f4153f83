#include "platform/Executor.h"

#include <algorithm>

namespace lumora::platform {

ThreadPoolExecutor::ThreadPoolExecutor(unsigned threadCount) {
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

void QueuedExecutor::submit(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
}

std::size_t QueuedExecutor::runAll() {
    std::size_t ran = 0;
    while (true) {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex_);
            if (work_.empty()) {
                return ran;
            }
            next = std::move(work_.front());
            work_.pop_front();
        }
        next();
        ++ran;
    }
}

std::size_t QueuedExecutor::pendingCount() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

}  // namespace lumora::platform
