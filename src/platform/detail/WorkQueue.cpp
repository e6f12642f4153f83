/*
 * Hands work from submitters to worker threads under one mutex and condition variable, and lets a
 * caller run its own work in place when the queue is idle. Workers take nothing while
 * heldByCaller_ is set, and running_ counts the work they have taken but not finished, so the two
 * flags and the queue together tell whether it is idle.
 */
#include "platform/detail/WorkQueue.h"

namespace lumora::platform::detail {

void WorkQueue::push(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

bool WorkQueue::runHereIfIdle(const std::function<void()>& work) {
    {
        std::lock_guard lock(mutex_);
        if (heldByCaller_ || running_ > 0 || !work_.empty()) {
            return false;
        }
        heldByCaller_ = true;
    }
    // The hold is lifted in a destructor so that it ends even when work throws; left set, it would
    // keep the workers waiting for good.
    struct Release {
        WorkQueue& queue;
        ~Release() {
            bool waiting = false;
            {
                std::lock_guard lock(queue.mutex_);
                queue.heldByCaller_ = false;
                waiting = queue.stopping_ || !queue.work_.empty();
            }
            // Only work queued meanwhile (or a stop) needs the workers; waking them for nothing
            // would cost the thread switch this saves.
            if (waiting) {
                queue.wake_.notify_all();
            }
        }
    } release{*this};
    work();
    return true;
}

void WorkQueue::runUntilStopped() {
    while (true) {
        std::function<void()> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !heldByCaller_ && (stopping_ || !work_.empty()); });
            // Waking to an empty queue can only mean a stop, so the worker leaves only after the
            // queue is drained.
            if (work_.empty()) {
                return;
            }
            next = std::move(work_.front());
            work_.pop_front();
            ++running_;
        }
        next();
        std::lock_guard lock(mutex_);
        --running_;
    }
}

void WorkQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

}  // namespace lumora::platform::detail
