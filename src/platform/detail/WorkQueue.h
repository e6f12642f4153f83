#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace lumora::platform::detail {

// The FIFO of work behind the thread pool and the serial queue: worker threads drain it in
// submission order. Stopping lets work already queued finish, so nothing submitted is dropped.
class WorkQueue {
public:
    void push(std::function<void()> work);
    // Runs work on the calling thread when nothing is queued or running, holding the workers
    // off until it returns, and says whether it did; otherwise leaves it unrun.
    bool runHereIfIdle(const std::function<void()>& work);
    // The worker thread's loop: runs work as it comes until stop() and the queue is empty.
    void runUntilStopped();
    void stop();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool stopping_ = false;
    int running_ = 0;
    bool heldByCaller_ = false;
};

}  // namespace lumora::platform::detail
