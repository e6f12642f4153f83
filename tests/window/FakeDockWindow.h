#pragma once

#include <string>
#include <vector>

#include "platform/Screens.h"
#include "window/DockWindow.h"

namespace lumora::testing {

// A strip window that records what its controller did to it. Setting the frame reports the
// move and the resize to the delegate at once, as the window system does.
class FakeDockWindow final : public DockWindow {
public:
    explicit FakeDockWindow(const platform::Screens& screens, Rect frame = {})
        : screens_(screens), frame_(frame) {}

    void setDelegate(DockWindowDelegate* delegate) override { delegate_ = delegate; }
    DockWindowDelegate* delegate() const { return delegate_; }

    Rect frame() const override { return frame_; }
    void setFrame(const Rect& frame, bool animate) override {
        framesSet.push_back(frame);
        lastFrameAnimated = animate;
        moveTo(frame);
    }
    // A change the user or the window system makes.
    void moveTo(const Rect& frame) {
        const bool moved = frame.x != frame_.x || frame.y != frame_.y;
        const bool resized = frame.width != frame_.width || frame.height != frame_.height;
        frame_ = frame;
        if (delegate_ && moved) {
            delegate_->windowDidMove();
        }
        if (delegate_ && resized) {
            delegate_->windowDidResize();
        }
    }
    std::optional<Screen> screen() const override {
        if (reportedScreen) {
            return reportedScreen;
        }
        return screenForFrame(screens_.screens(), frame_);
    }
    void setSizeLimits(const SizeLimits& limits) override { sizeLimits = limits; }

    bool isVisible() const override { return visible; }
    void show() override {
        visible = true;
        ++showCount;
    }
    void orderOut() override {
        visible = false;
        ++orderOutCount;
    }
    void orderFront() override {}
    void makeKeyAndOrderFront() override { ++makeKeyCount; }
    bool isKeyWindow() const override { return key; }
    void close() override {
        visible = false;
        closed = true;
        if (delegate_) {
            delegate_->windowWillClose();
        }
    }

    void setTitle(const std::string& text) override { title = text; }
    WindowLevel level() const override { return level_; }
    void setLevel(WindowLevel level) override { level_ = level; }
    void setOnAllWorkspaces(bool onAll) override { onAllWorkspaces = onAll; }
    void setDesktopPanel(std::optional<DockEdge> edge) override { panelEdge = edge; }

    bool hasContentView() const override { return true; }
    bool isContentHidden() const override { return contentHidden; }
    void setContentHidden(bool hidden) override { contentHidden = hidden; }
    Rect contentBounds() const override { return {0, 0, frame_.width, frame_.height}; }
    void redrawContent() override { ++redrawCount; }

    std::vector<Rect> framesSet;
    bool lastFrameAnimated = false;
    bool visible = false;
    bool closed = false;
    bool contentHidden = false;
    bool onAllWorkspaces = false;
    std::optional<DockEdge> panelEdge;
    // The window system's answer for the window's screen when it is not the one holding most of
    // the window (a report that lags behind a move).
    std::optional<Screen> reportedScreen;
    bool key = false;
    int showCount = 0;
    int orderOutCount = 0;
    int makeKeyCount = 0;
    int redrawCount = 0;
    std::string title;
    SizeLimits sizeLimits;

private:
    const platform::Screens& screens_;
    DockWindowDelegate* delegate_ = nullptr;
    Rect frame_;
    WindowLevel level_ = WindowLevel::normal;
};

// Counts what the controller asked of its reservations.
struct ReservationLog {
    int created = 0;
    int starts = 0;
    int stops = 0;
    std::vector<Rect> updates;
    bool trusted = true;
    int trustRequests = 0;
    // When set, each stop records the strip window's desktop-panel edge at that moment.
    const std::optional<DockEdge>* watchedPanelEdge = nullptr;
    std::vector<std::optional<DockEdge>> panelEdgesAtStop;
};

class FakeWindowReservation final : public WindowReservation {
public:
    explicit FakeWindowReservation(ReservationLog& log) : log_(log) {}
    bool start(const Rect&, bool) override {
        ++log_.starts;
        return log_.trusted;
    }
    void update(const Rect& reserved) override { log_.updates.push_back(reserved); }
    void stop() override {
        ++log_.stops;
        if (log_.watchedPanelEdge) {
            log_.panelEdgesAtStop.push_back(*log_.watchedPanelEdge);
        }
    }

private:
    ReservationLog& log_;
};

class FakeWindowAccess final : public WindowAccessPermission {
public:
    explicit FakeWindowAccess(ReservationLog& log) : log_(log) {}
    bool isTrusted() const override { return log_.trusted; }
    void requestTrust() override { ++log_.trustRequests; }

private:
    ReservationLog& log_;
};

}  // namespace lumora::testing
