#include "platform/Executor.h"

namespace lumora::platform {

ThreadPoolExecutor::ThreadPoolExecutor(unsigned threadCount) {
    for (unsigned index = 0; index < std::max(threadCount, 1u); ++index) {
        workers_.emplace_back([this] { runWorker(); });
    }
}

ThreadPoolExecutor::~ThreadPoolExecutor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& worker : workers_) {
        worker.join();
    }
}

void ThreadPoolExecutor::submit(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void ThreadPoolExecutor::runWorker() {
    while (true) {
        std::function<void()> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
            if (work_.empty()) {
                return;
            }
            next = std::move(work_.front());
            work_.pop_front();
        }
        next();
    }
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
