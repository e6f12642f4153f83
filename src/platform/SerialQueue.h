#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace lumora::platform {

// A FIFO queue of work run one item at a time. The product's queues come from a
// `SerialQueueFactory`, so that whoever builds an owner chooses how its queues run.
class SerialQueue {
public:
    virtual ~SerialQueue() = default;

    virtual const std::string& label() const = 0;
    virtual void async(std::function<void()> work) = 0;
    // Runs work on the queue and waits for it. Never call from work already on this queue.
    virtual void sync(const std::function<void()>& work) = 0;
    virtual bool isCurrent() const = 0;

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
};

}  // namespace lumora::platform
