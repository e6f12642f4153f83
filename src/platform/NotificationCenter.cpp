/*
 * Delivers a post by copying the matching handlers under the lock and calling them after its
 * release, so a handler may itself post, add or remove observers without deadlocking. Each
 * registration gets an id, and its token erases the entry by that id. The token's callback holds
 * the center's address, so the center must outlive every token still registered with it.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

namespace lumora::platform {

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        reset();
        remove_ = std::move(other.remove_);
        // A moved-from std::function has an unspecified value; clearing it keeps the old token
        // from removing the observer too.
        other.remove_ = nullptr;
    }
    return *this;
}

void ObserverToken::reset() {
    if (remove_) {
        // Emptied before the call, so a repeated or nested reset does nothing.
        auto remove = std::move(remove_);
        remove_ = nullptr;
        remove();
    }
}

ObserverToken NotificationCenter::addObserver(std::string name, Handler handler) {
    std::lock_guard lock(mutex_);
    const auto id = nextId_++;
    entries_.push_back(Entry{id, std::move(name), std::make_shared<Handler>(std::move(handler))});
    return ObserverToken([this, id] {
        std::lock_guard innerLock(mutex_);
        std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    });
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_) {
            if (entry.name == notification.name) {
                targets.emplace_back(entry.id, entry.handler);
            }
        }
    }
    // Checked again before each call, since an earlier handler may have removed a later one.
    // Observers added meanwhile wait for the next post.
    for (const auto& target : targets) {
        bool stillRegistered = false;
        {
            std::lock_guard lock(mutex_);
            stillRegistered =
                std::any_of(entries_.begin(), entries_.end(),
                            [&](const Entry& entry) { return entry.id == target.first; });
        }
        if (stillRegistered) {
            (*target.second)(notification);
        }
    }
}

void NotificationCenter::post(std::string name, std::any object) {
    post(Notification{std::move(name), std::move(object)});
}

}  // namespace lumora::platform
