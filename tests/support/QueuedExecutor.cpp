/*
 * Queues submitted work in order and runs it on the thread that calls runAll().
 */
#include "support/QueuedExecutor.h"

namespace lumora::platform {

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
        // Runs with the mutex released, so the work can submit more, which this same loop then
        // picks up.
        next();
        ++ran;
    }
}

std::size_t QueuedExecutor::pendingCount() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

}  // namespace lumora::platform
