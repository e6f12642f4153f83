/*
 * Simulates a window system on a TestClock, so delays and timeouts pass without real waiting. Size
 * and position requests go through write(), which either applies them at once or queues them with
 * a due time. Queued writes take effect lazily: moving the clock alone changes nothing until
 * frame() or awaitConfigured() collects what is due. The private helpers take no lock and rely on
 * the public method that calls them to hold the mutex.
 */
#include "support/FakeForeignWindows.h"

#include <algorithm>
#include <cmath>

namespace lumora::platform {

bool FakeForeignWindows::connect(EventHandler onEvent) {
    std::lock_guard lock(mutex_);
    if (!connectable_) {
        return false;
    }
    handler_ = std::move(onEvent);
    connected_ = true;
    return true;
}

void FakeForeignWindows::disconnect() {
    std::lock_guard lock(mutex_);
    handler_ = nullptr;
    connected_ = false;
}

std::vector<ForeignApplication> FakeForeignWindows::applications() const {
    std::lock_guard lock(mutex_);
    return applications_;
}

std::vector<ForeignWindowId> FakeForeignWindows::windows(std::int32_t processID) const {
    std::lock_guard lock(mutex_);
    std::vector<ForeignWindowId> result;
    // Walks the insertion order, since the map would yield the windows sorted by id.
    for (const auto id : order_) {
        if (windows_.at(id).info.processID == processID) {
            result.push_back(id);
        }
    }
    return result;
}

std::optional<ForeignWindowId> FakeForeignWindows::activeWindow(std::int32_t processID) const {
    std::lock_guard lock(mutex_);
    const auto active = activeWindows_.find(processID);
    return active == activeWindows_.end() ? std::nullopt : std::optional(active->second);
}

std::optional<ForeignWindowInfo> FakeForeignWindows::describe(ForeignWindowId window) const {
    std::lock_guard lock(mutex_);
    const auto found = windows_.find(window);
    return found == windows_.end() ? std::nullopt : std::optional(found->second.info);
}

std::optional<Rect> FakeForeignWindows::frame(ForeignWindowId window) const {
    std::lock_guard lock(mutex_);
    // The latency is charged before due writes are applied, so the answer reflects the end of the
    // request. With a latency of 0.2 s, a write due in 0.1 s is already visible in the returned
    // frame.
    request();
    applyDueWrites();
    const auto found = windows_.find(window);
    return found == windows_.end() ? std::nullopt : std::optional(found->second.frame);
}

bool FakeForeignWindows::setSize(ForeignWindowId window, Size size) {
    std::lock_guard lock(mutex_);
    if (!windows_.contains(window)) {
        return false;
    }
    write(window, size, std::nullopt);
    return true;
}

bool FakeForeignWindows::setPosition(ForeignWindowId window, Point origin) {
    std::lock_guard lock(mutex_);
    if (!windows_.contains(window)) {
        return false;
    }
    write(window, std::nullopt, origin);
    return true;
}

bool FakeForeignWindows::setMaximized(ForeignWindowId window, bool maximized) {
    std::lock_guard lock(mutex_);
    // Latency is charged even for an unknown window, unlike in setSize() and setPosition(), which
    // return first.
    request();
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        return false;
    }
    auto& each = found->second;
    // Counted even when the state already matches. The change itself is immediate and does not
    // wait for writeDelay.
    ++writes_;
    if (each.info.maximized != maximized) {
        each.info.maximized = maximized;
        if (each.restoredFrame) {
            // Swapping keeps the other frame for the next toggle, so repeated calls alternate
            // between the two. Without a restoredFrame only the flag changes.
            std::swap(each.frame, *each.restoredFrame);
        }
    }
    return true;
}

bool FakeForeignWindows::awaitConfigured(ForeignWindowId window, double timeoutSeconds) {
    std::lock_guard lock(mutex_);
    applyDueWrites();
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        return false;
    }
    // A window that never applies writes uses up the whole timeout, whether or not anything was
    // requested.
    if (!found->second.writeDelay) {
        clock_.advance(timeoutSeconds);
        return false;
    }
    // Finds the latest due time among this window's writes, so success means that all of them have
    // landed. The -1 stands for nothing pending, which counts as configured.
    double due = -1;
    for (const auto& pending : pending_) {
        if (pending.window == window) {
            due = std::max(due, pending.due);
        }
    }
    if (due < 0) {
        return true;
    }
    // With the clock at 10 and writes due at 10.2 and 10.5, a timeout of 1 moves the clock to 10.5
    // and succeeds. A timeout of 0.3 moves it to 10.3 and fails, leaving the later write queued.
    const double wait = due - clock_.uptime();
    if (wait > timeoutSeconds) {
        clock_.advance(timeoutSeconds);
        return false;
    }
    clock_.advance(std::max(wait, 0.0));
    applyDueWrites();
    return true;
}

bool FakeForeignWindows::watchWindow(ForeignWindowId window) {
    std::lock_guard lock(mutex_);
    const auto found = windows_.find(window);
    if (found == windows_.end() || !found->second.watchable) {
        return false;
    }
    // Repeated watches of one window add up, while refused ones are not counted.
    ++watches_[window];
    return true;
}

bool FakeForeignWindows::isMouseButtonPressed() const {
    std::lock_guard lock(mutex_);
    return mousePressed_;
}

void FakeForeignWindows::addApplication(ForeignApplication application) {
    std::lock_guard lock(mutex_);
    applications_.push_back(std::move(application));
}

void FakeForeignWindows::addWindow(Window window) {
    std::lock_guard lock(mutex_);
    order_.push_back(window.id);
    windows_[window.id] = std::move(window);
}

void FakeForeignWindows::removeApplication(std::int32_t processID) {
    std::lock_guard lock(mutex_);
    std::erase_if(applications_, [&](const auto& a) { return a.processID == processID; });
    // This must run before the windows are erased, because the predicate looks up each id with
    // at(), which throws for a missing one.
    std::erase_if(order_, [&](auto id) { return windows_.at(id).info.processID == processID; });
    std::erase_if(windows_,
                  [&](const auto& entry) { return entry.second.info.processID == processID; });
    activeWindows_.erase(processID);
}

void FakeForeignWindows::moveWindow(ForeignWindowId window, Rect frame) {
    // Sets the frame directly, bypassing size limits, delays, the maximized check and the write
    // count. An unknown id throws.
    std::lock_guard lock(mutex_);
    windows_.at(window).frame = frame;
}

FakeForeignWindows::Window& FakeForeignWindows::window(ForeignWindowId window) {
    std::lock_guard lock(mutex_);
    return windows_.at(window);
}

void FakeForeignWindows::setActiveWindow(std::int32_t processID,
                                         std::optional<ForeignWindowId> window) {
    std::lock_guard lock(mutex_);
    if (window) {
        activeWindows_[processID] = *window;
    } else {
        activeWindows_.erase(processID);
    }
}

void FakeForeignWindows::setMouseButtonPressed(bool pressed) {
    std::lock_guard lock(mutex_);
    mousePressed_ = pressed;
}

void FakeForeignWindows::setRequestLatency(double seconds) {
    std::lock_guard lock(mutex_);
    latency_ = seconds;
}

void FakeForeignWindows::setConnectable(bool connectable) {
    std::lock_guard lock(mutex_);
    connectable_ = connectable;
}

void FakeForeignWindows::inject(const ForeignWindowEvent& event) {
    // The handler is copied under the lock and called after its release, so other threads can use
    // the fake while the handler runs.
    EventHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (!connected_) {
            return;
        }
        handler = handler_;
    }
    handler(event);
}

bool FakeForeignWindows::isConnected() const {
    std::lock_guard lock(mutex_);
    return connected_;
}

std::size_t FakeForeignWindows::writeCount() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::size_t FakeForeignWindows::watchCount(ForeignWindowId window) const {
    std::lock_guard lock(mutex_);
    const auto found = watches_.find(window);
    return found == watches_.end() ? 0 : found->second;
}

void FakeForeignWindows::request() const {
    // Moves the clock only, so due writes stay queued until applyDueWrites() runs.
    if (latency_ > 0) {
        clock_.advance(latency_);
    }
}

void FakeForeignWindows::applyDueWrites() const {
    const double now = clock_.uptime();
    std::vector<PendingWrite> due;
    // Due writes are moved out in queue order and then applied, so for the same window a later
    // request overrides an earlier one.
    std::erase_if(pending_, [&](const PendingWrite& write) {
        // The tolerance absorbs floating-point rounding when awaitConfigured() advances the clock
        // by the difference to the due time.
        if (write.due <= now + 1e-9) {
            due.push_back(write);
            return true;
        }
        return false;
    });
    for (const auto& write : due) {
        apply(write);
    }
}

void FakeForeignWindows::apply(const PendingWrite& write) const {
    auto& target = windows_.at(write.window);
    // The write is dropped rather than postponed, so it does not reappear when the window is
    // restored.
    if (target.info.maximized) {
        return;
    }
    if (write.size) {
        Size size = target.fixedSize.value_or(*write.size);
        if (target.minimumSize) {
            size.width = std::max(size.width, target.minimumSize->width);
            size.height = std::max(size.height, target.minimumSize->height);
        }
        // Steps are applied after the minimum. With a step of 10 by 20, a request for 105 by 70
        // becomes 100 by 60.
        if (target.sizeStep) {
            size.width -= std::fmod(size.width, target.sizeStep->width);
            size.height -= std::fmod(size.height, target.sizeStep->height);
        }
        target.frame.width = size.width;
        target.frame.height = size.height;
    }
    if (write.origin && !target.ignoresPosition) {
        target.frame.x = write.origin->x;
        target.frame.y = write.origin->y;
    }
}

void FakeForeignWindows::write(ForeignWindowId window, std::optional<Size> size,
                               std::optional<Point> origin) {
    // Latency passes before the due time is computed. At clock 5 with a latency of 0.1 and a delay
    // of 0.3, the write is due at 5.4.
    request();
    ++writes_;
    const auto& target = windows_.at(window);
    // Such a write is still counted, but it is never queued. The callers have already checked that
    // the window exists, as at() requires.
    if (!target.writeDelay) {
        return;
    }
    const PendingWrite pending{window, clock_.uptime() + *target.writeDelay, size, origin};
    // Without a delay the result is visible as soon as the setter returns.
    if (*target.writeDelay <= 0) {
        apply(pending);
    } else {
        pending_.push_back(pending);
    }
}

}  // namespace lumora::platform
