/*
 * Keeps callbacks in a map that the observable owns and its subscriptions reference weakly, so a
 * subscription may outlive the observable and then cancels nothing. Nothing here locks, so
 * subscribing, cancelling and notifying need to be kept to one thread at a time.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace lumora::platform {

// The change signal of a view model: views subscribe and re-read state when it fires.
// Owners call notifyChanged only when published state really changed.
class Observable {
public:
    class Subscription {
    public:
        Subscription() = default;
        Subscription(std::weak_ptr<std::map<std::uint64_t, std::function<void()>>> subscribers,
                     std::uint64_t id)
            : subscribers_(std::move(subscribers)), id_(id) {}
        // Moving empties the source's weak pointer, so its destructor cannot cancel the
        // subscription that moved on.
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                // Without this the callback held so far would stay registered with no handle left
                // to remove it.
                cancel();
                subscribers_ = std::move(other.subscribers_);
                id_ = other.id_;
            }
            return *this;
        }
        ~Subscription() { cancel(); }
        void cancel() {
            if (auto subscribers = subscribers_.lock()) {
                subscribers->erase(id_);
            }
            subscribers_.reset();
        }

    private:
        std::weak_ptr<std::map<std::uint64_t, std::function<void()>>> subscribers_;
        std::uint64_t id_ = 0;
    };

    // The callback lives only as long as the returned subscription; discarding the result
    // unsubscribes at once.
    [[nodiscard]] Subscription subscribe(std::function<void()> onChange) {
        const auto id = nextId_++;
        (*subscribers_)[id] = std::move(onChange);
        return Subscription(subscribers_, id);
    }

    // Walks a copy, so callbacks may subscribe or cancel freely: one cancelled during the round is
    // skipped, one added waits for the next. Ids only grow and the map is ordered, so callbacks
    // run in subscription order. The count rises first, so they already see the new value.
    void notifyChanged() {
        ++changeCount_;
        auto snapshot = *subscribers_;
        for (auto& [id, onChange] : snapshot) {
            if (subscribers_->contains(id)) {
                onChange();
            }
        }
    }

    std::uint64_t changeCount() const { return changeCount_; }

private:
    std::shared_ptr<std::map<std::uint64_t, std::function<void()>>> subscribers_ =
        std::make_shared<std::map<std::uint64_t, std::function<void()>>>();
    std::uint64_t nextId_ = 1;
    std::uint64_t changeCount_ = 0;
};

}  // namespace lumora::platform
