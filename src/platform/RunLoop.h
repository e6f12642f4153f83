#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace lumora::platform {

// Cancels a scheduled timer; copies share the same timer. A default handle holds nothing.
class TimerHandle {
public:
    struct State {
        bool cancelled = false;
        // Set by a loop whose timers hold resources until they fire: lets a cancel free them at
        // once instead of when the interval would have passed.
        std::function<void()> release;
    };

    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void cancel() {
        if (state_) {
            state_->cancelled = true;
            if (auto release = std::exchange(state_->release, nullptr)) {
                release();
            }
        }
    }
    bool isActive() const { return state_ && !state_->cancelled; }

private:
    std::shared_ptr<State> state_;
};

// The main thread's loop: posted work and timers run on it, in order.
class RunLoop {
public:
    virtual ~RunLoop() = default;
    // Safe from any thread.
    virtual void post(std::function<void()> work) = 0;
    // Main thread only. Intervals and tolerance are seconds.
    virtual TimerHandle schedule(double interval, double tolerance, bool repeats,
                                 std::function<void()> fire) = 0;
    virtual bool isMainThread() const = 0;
};

}  // namespace lumora::platform
