#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/ForeignWindows.h"
#include "platform/RunLoop.h"

struct xcb_connection_t;

namespace lumora::platform {

// Other applications' windows on the X11 display, on a connection of our own that lives from
// `connect` to `disconnect`. With a window manager that follows the extended window-manager
// hints, its client list, active window and move-resize requests are used, and frames include
// its decorations; without one (a bare X server), mapped top-level windows are configured
// directly. An application is the group of windows that carry one process id: its first window
// is its launch and its last its end. Frames are in the display's pixels, top-down.
class X11ForeignWindows final : public ForeignWindows {
public:
    // The display name; empty: the environment's DISPLAY.
    X11ForeignWindows(RunLoop& runLoop, std::string display = {});
    ~X11ForeignWindows() override;

    X11ForeignWindows(const X11ForeignWindows&) = delete;
    X11ForeignWindows& operator=(const X11ForeignWindows&) = delete;

    bool connect(EventHandler onEvent) override;
    void disconnect() override;
    std::vector<ForeignApplication> applications() const override;
    std::vector<ForeignWindowId> windows(std::int32_t processID) const override;
    std::optional<ForeignWindowId> activeWindow(std::int32_t processID) const override;
    std::optional<ForeignWindowInfo> describe(ForeignWindowId window) const override;
    std::optional<Rect> frame(ForeignWindowId window) const override;
    bool setSize(ForeignWindowId window, Size size) override;
    bool setPosition(ForeignWindowId window, Point origin) override;
    bool setMaximized(ForeignWindowId window, bool maximized) override;
    bool awaitConfigured(ForeignWindowId window, double timeoutSeconds) override;
    bool watchWindow(ForeignWindowId window) override;
    bool isMouseButtonPressed() const override;

    // Where the primary screen's top-left corner lies in the root window's pixels: frames and
    // positions count from there. The root window's corner until set; with the primary monitor
    // elsewhere (on the right of another), root coordinates would put every window a monitor
    // away from where the strip sees it.
    void setDisplayOrigin(Point origin);

    struct Atoms;

private:
    struct Extents {
        double left = 0, right = 0, top = 0, bottom = 0;
    };

    std::vector<ForeignWindowId> topLevelWindows() const;
    std::optional<std::int32_t> processOf(ForeignWindowId window) const;
    std::optional<ForeignWindowId> activeWindowAnyApplication() const;
    Extents frameExtents(ForeignWindowId window) const;
    std::string windowClass(ForeignWindowId window) const;
    void moveResize(ForeignWindowId window, std::optional<Point> origin, std::optional<Size> size);
    Point displayOrigin() const;
    void noteWrite(ForeignWindowId window);
    void selectEvents(ForeignWindowId window) const;

    // Reader thread: turns the display's notices into events for the main thread.
    void readEvents();
    void rescanWindows();
    void noteActiveWindow();
    void deliver(ForeignWindowEventKind kind, std::int32_t pid,
                 std::optional<ForeignWindowId> window);

    RunLoop& runLoop_;
    std::string display_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::unique_ptr<Atoms> atoms_;
    bool hasWindowManager_ = false;
    EventHandler onEvent_;
    // Cleared at disconnect, so that events already posted to the main thread do nothing.
    std::shared_ptr<std::atomic<bool>> delivering_;
    // Our own unmapped window, where the reader's stop notice goes.
    std::uint32_t wakeWindow_ = 0;
    std::thread reader_;

    mutable std::mutex mutex_;
    std::condition_variable configured_;
    // Configure notices seen per window, and the count at its latest write.
    std::map<ForeignWindowId, std::uint64_t> configureCounts_;
    std::map<ForeignWindowId, std::uint64_t> writeMarks_;
    std::map<std::int32_t, std::set<ForeignWindowId>> knownWindows_;
    std::int32_t activePid_ = 0;
    Point displayOrigin_;
};

}  // namespace lumora::platform
