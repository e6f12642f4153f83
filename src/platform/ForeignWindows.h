#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Screens.h"

namespace lumora::platform {

// Another application's top-level window, by the window system's identifier. Stable for as
// long as the window exists; two handles for one window compare equal.
using ForeignWindowId = std::uint64_t;

// A running application as a group of windows of one process.
struct ForeignApplication {
    std::int32_t processID = 0;
    // Lower-case class name of its windows; empty when none says.
    std::string bundleIdentifier;
    std::string name;
    // False for background helpers and panels that are no ordinary application.
    bool regular = true;

    bool operator==(const ForeignApplication&) const = default;
};

enum class ForeignWindowType {
    // An ordinary document or application window.
    normal,
    // The window does not say what it is.
    unspecified,
    // Dialogs, menus, docks, tool palettes and the like.
    other,
};

struct ForeignWindowInfo {
    std::int32_t processID = 0;
    ForeignWindowType type = ForeignWindowType::unspecified;
    std::string title;
    bool minimized = false;
    // Maximised in either direction: the window manager keeps it filling its monitor's work
    // area that way and ignores moves and sizes there.
    bool maximized = false;
    // Covers its whole monitor on the user's request: it is the window manager's to place.
    bool fullscreen = false;

    bool operator==(const ForeignWindowInfo&) const = default;
};

enum class ForeignWindowEventKind {
    applicationLaunched,
    applicationActivated,
    applicationTerminated,
    windowCreated,
    // The application's active window changed; `window` is absent when it has none.
    focusedWindowChanged,
    windowMoved,
    windowResized,
};

struct ForeignWindowEvent {
    ForeignWindowEventKind kind = ForeignWindowEventKind::windowCreated;
    std::int32_t processID = 0;
    std::optional<ForeignWindowId> window;

    bool operator==(const ForeignWindowEvent&) const = default;
};

// Other applications' windows, read and moved from outside. Frames, sizes and positions are in
// the window system's top-down display coordinates, in its device pixels (origin at the primary
// screen's top-left corner); on a scaled screen they are not points (see `Screen::scale`). Reads
// and writes may come from a worker thread; events arrive on the main thread.
class ForeignWindows {
public:
    using EventHandler = std::function<void(const ForeignWindowEvent&)>;

    virtual ~ForeignWindows() = default;

    // Connects to the window system and starts delivering events; false when there is no
    // display to connect to. Calling it again while connected keeps the connection.
    virtual bool connect(EventHandler onEvent) = 0;
    // Stops the events and closes the connection; no event arrives after it returns.
    virtual void disconnect() = 0;

    virtual std::vector<ForeignApplication> applications() const = 0;
    // The application's windows, in the window system's order.
    virtual std::vector<ForeignWindowId> windows(std::int32_t processID) const = 0;
    // The application's active window, if it has the focus.
    virtual std::optional<ForeignWindowId> activeWindow(std::int32_t processID) const = 0;
    // None when the window is gone or cannot be read.
    virtual std::optional<ForeignWindowInfo> describe(ForeignWindowId window) const = 0;
    virtual std::optional<Rect> frame(ForeignWindowId window) const = 0;
    // A request; the window system may apply it later, change it or ignore it.
    virtual bool setSize(ForeignWindowId window, Size size) = 0;
    virtual bool setPosition(ForeignWindowId window, Point origin) = 0;
    // Asks the window manager to maximise the window in both directions or to end that; a
    // request as `setSize` is, awaited the same way.
    virtual bool setMaximized(ForeignWindowId window, bool maximized) = 0;
    // Sends pending requests and waits, at most the given seconds, until the window has
    // answered the latest one; false when it did not in time.
    virtual bool awaitConfigured(ForeignWindowId window, double timeoutSeconds) = 0;
    // Asks for the window's move and resize events; false when it cannot be watched.
    virtual bool watchWindow(ForeignWindowId window) = 0;
    virtual bool isMouseButtonPressed() const = 0;
};

// Where no window system answers: nothing to connect to.
class UnavailableForeignWindows final : public ForeignWindows {
public:
    bool connect(EventHandler) override { return false; }
    void disconnect() override {}
    std::vector<ForeignApplication> applications() const override { return {}; }
    std::vector<ForeignWindowId> windows(std::int32_t) const override { return {}; }
    std::optional<ForeignWindowId> activeWindow(std::int32_t) const override { return {}; }
    std::optional<ForeignWindowInfo> describe(ForeignWindowId) const override { return {}; }
    std::optional<Rect> frame(ForeignWindowId) const override { return {}; }
    bool setSize(ForeignWindowId, Size) override { return false; }
    bool setPosition(ForeignWindowId, Point) override { return false; }
    bool setMaximized(ForeignWindowId, bool) override { return false; }
    bool awaitConfigured(ForeignWindowId, double) override { return false; }
    bool watchWindow(ForeignWindowId) override { return false; }
    bool isMouseButtonPressed() const override { return false; }
};

}  // namespace lumora::platform
