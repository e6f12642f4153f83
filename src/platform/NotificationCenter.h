#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lumora::platform {

struct Notification {
    std::string name;
    // The sender, compared by value where it matters (the store posts its root path).
    std::any object;
    // Extra values by key, such as the window notifications' "mode".
    std::map<std::string, std::string> userInfo;
};

// Removes its observer when destroyed or reset, so a dying observer never receives a post.
class ObserverToken {
public:
    ObserverToken() = default;
    explicit ObserverToken(std::function<void()> remove) : remove_(std::move(remove)) {}
    ObserverToken(ObserverToken&& other) noexcept : remove_(std::move(other.remove_)) {
        other.remove_ = nullptr;
    }
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken() { reset(); }
    void reset();

private:
    std::function<void()> remove_;
};

// Named notifications delivered synchronously on the posting thread, in registration order.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    [[nodiscard]] ObserverToken addObserver(std::string name, Handler handler);
    void post(const Notification& notification);
    void post(std::string name, std::any object = {});

private:
    struct Entry {
        std::uint64_t id;
        std::string name;
        std::shared_ptr<Handler> handler;
    };

    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace lumora::platform
