#include "platform/SerialQueue.h"

namespace lumora::platform {

namespace {
thread_local const SerialQueue* currentInlineQueue = nullptr;
}

SerialQueue::SerialQueue(std::string label, Mode mode) : label_(std::move(label)), mode_(mode) {
    if (mode_ == Mode::threaded) {
        worker_ = std::thread([this] { runWorker(); });
    }
}

SerialQueue::~SerialQueue() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
}

void SerialQueue::runWorker() {
    workerId_ = std::this_thread::get_id();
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

void SerialQueue::async(std::function<void()> work) {
    if (mode_ == Mode::inlineForTests) {
        sync(work);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void SerialQueue::sync(const std::function<void()>& work) {
    if (mode_ == Mode::inlineForTests) {
        // Inline queues still run one item at a time when several threads use them.
        std::lock_guard lock(mutex_);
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
