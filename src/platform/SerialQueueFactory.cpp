#include "platform/SerialQueueFactory.h"

#include <future>
#include <thread>
#include <utility>

#include "platform/detail/WorkQueue.h"

namespace lumora::platform {

namespace {

class ThreadedSerialQueue;

// The queue whose work this thread is running, innermost first: a queue's worker runs only its
// own, and a caller's thread runs another queue's work for the length of a sync.
thread_local const ThreadedSerialQueue* currentQueue = nullptr;

class ThreadedSerialQueue final : public SerialQueue {
public:
    explicit ThreadedSerialQueue(std::string label) : label_(std::move(label)) {
        worker_ = std::thread([this] {
            currentQueue = this;
            queue_.runUntilStopped();
        });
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
        // The caller waits for the work either way: on an idle queue it runs the work itself,
        // which saves waking the worker and being woken by it.
        const bool ranHere = queue_.runHereIfIdle([&] {
            const auto* const outer = std::exchange(currentQueue, this);
            struct Restore {
                const ThreadedSerialQueue* outer;
                ~Restore() { currentQueue = outer; }
            } restore{outer};
            work();
        });
        if (ranHere) {
            return;
        }
        std::promise<void> done;
        async([&] {
            work();
            done.set_value();
        });
        done.get_future().wait();
    }

    bool isCurrent() const override { return currentQueue == this; }

private:
    std::string label_;
    detail::WorkQueue queue_;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<SerialQueue> ThreadedSerialQueueFactory::makeSerialQueue(std::string label) const {
    return std::make_unique<ThreadedSerialQueue>(std::move(label));
}

}  // namespace lumora::platform
