#include "platform/SerialQueueFactory.h"

#include <future>
#include <thread>

#include "platform/detail/WorkQueue.h"

namespace lumora::platform {

namespace {

class ThreadedSerialQueue final : public SerialQueue {
public:
    explicit ThreadedSerialQueue(std::string label) : label_(std::move(label)) {
        worker_ = std::thread([this] { queue_.runUntilStopped(); });
        // Set here rather than on the worker: work reaches the worker through the queue's lock
        // after this, so every reader sees the identifier without a race.
        workerId_ = worker_.get_id();
    }

    ~ThreadedSerialQueue() override {
        queue_.stop();
        worker_.join();
    }

    ThreadedSerialQueue(const ThreadedSerialQueue&) = delete;
    ThreadedSerialQueue& operator=(const ThreadedSerialQueue&) = delete;

    const std::string& label() const override { return label_; }

    void async(std::function<void()> work) override { queue_.push(std::move(work)); }

    void sync(const std::function<void()>& work) override {
        std::promise<void> done;
        async([&] {
            work();
            done.set_value();
        });
        done.get_future().wait();
    }

    bool isCurrent() const override { return std::this_thread::get_id() == workerId_; }

private:
    std::string label_;
    detail::WorkQueue queue_;
    std::thread::id workerId_;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<SerialQueue> ThreadedSerialQueueFactory::makeSerialQueue(std::string label) const {
    return std::make_unique<ThreadedSerialQueue>(std::move(label));
}

}  // namespace lumora::platform
