#include "platform/SerialQueue.h"

#include <future>

namespace lumora::platform {

namespace {
thread_local const SerialQueue* currentInlineQueue = nullptr;
}

SerialQueue::SerialQueue(std::string label, Mode mode) : label_(std::move(label)), mode_(mode) {
    if (mode_ == Mode::threaded) {
        worker_ = std::thread([this] { queue_.runUntilStopped(); });
        // Set here rather than on the worker: work reaches the worker through the queue's lock
        // after this, so every reader sees the identifier without a race.
        workerId_ = worker_.get_id();
    }
}

SerialQueue::~SerialQueue() {
    if (worker_.joinable()) {
        queue_.stop();
        worker_.join();
    }
}

void SerialQueue::async(std::function<void()> work) {
    if (mode_ == Mode::inlineForTests) {
        sync(work);
        return;
    }
    queue_.push(std::move(work));
}

void SerialQueue::sync(const std::function<void()>& work) {
    if (mode_ == Mode::inlineForTests) {
        // Inline queues still run one item at a time when several threads use them.
        std::lock_guard lock(inlineMutex_);
        const auto* outer = currentInlineQueue;
        currentInlineQueue = this;
        work();
        currentInlineQueue = outer;
        return;
    }
    std::promise<void> done;
    async([&] {
        work();
        done.set_value();
    });
    done.get_future().wait();
}

bool SerialQueue::isCurrent() const {
    if (mode_ == Mode::inlineForTests) {
        return currentInlineQueue == this;
    }
    return std::this_thread::get_id() == workerId_;
}

}  // namespace lumora::platform
