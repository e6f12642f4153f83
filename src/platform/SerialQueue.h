#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/detail/WorkQueue.h"

namespace lumora::platform {

// A FIFO queue of work run one item at a time. Threaded queues own one worker thread; inline
// queues (tests) run work on the calling thread at once, which keeps ordering deterministic.
class SerialQueue {
public:
    enum class Mode { threaded, inlineForTests };

    explicit SerialQueue(std::string label, Mode mode = Mode::threaded);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }
    void async(std::function<void()> work);
    // Runs work on the queue and waits for it. Never call from work already on this queue.
    void sync(const std::function<void()>& work);
    bool isCurrent() const;

    template <typename F>
    auto syncResult(F&& work) -> decltype(work()) {
        using Result = decltype(work());
        if constexpr (std::is_void_v<Result>) {
            sync(std::forward<F>(work));
        } else {
            std::optional<Result> result;
            sync([&] { result.emplace(work()); });
            return std::move(*result);
        }
    }

private:
    std::string label_;
    Mode mode_;
    detail::WorkQueue queue_;
    // Inline queues hold it while work runs, so that they too run one item at a time.
    std::mutex inlineMutex_;
    std::thread::id workerId_;
    std::thread worker_;
};

}  // namespace lumora::platform
