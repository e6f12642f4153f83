#pragma once

#include <optional>
#include <string>

#include "window/DockGeometry.h"

// The strip window as its controller sees it. The application hands the controller a window
// that implements this (a Qt widget in the application, a recording fake in tests), so that the
// controller's behaviour is plain code on virtual time.
namespace lumora {

enum class WindowLevel { normal, floating };

enum class MouseEventType { leftMouseDown, leftMouseUp, leftMouseDragged };

class DockWindow;

struct MouseEvent {
    MouseEventType type = MouseEventType::leftMouseDown;
    int clickCount = 1;
    // In window coordinates, origin at the bottom-left corner.
    Point locationInWindow;
    // The window the event happened in; none for a release outside every window of ours.
    const DockWindow* window = nullptr;
};

// What the window reports back; its controller implements it.
class DockWindowDelegate {
public:
    virtual ~DockWindowDelegate() = default;
    virtual void windowDidMove() = 0;
    virtual void windowWillStartLiveResize() = 0;
    virtual void windowDidResize() = 0;
    virtual void windowDidEndLiveResize() = 0;
    virtual void windowDidChangeScreen() = 0;
    // False keeps the window open.
    virtual bool windowShouldClose() = 0;
    virtual void windowWillClose() = 0;
    // The window's zoom command.
    virtual void windowDidRequestZoom() = 0;
    // Left-button events inside our windows; true swallows the event.
    virtual bool handleLocalMouseEvent(const MouseEvent& event) = 0;
    // A left-button release anywhere, also outside our windows.
    virtual void handleGlobalMouseUp() = 0;
};

class DockWindow {
public:
    virtual ~DockWindow() = default;

    virtual void setDelegate(DockWindowDelegate* delegate) = 0;
    virtual Rect frame() const = 0;
    // Frame callbacks caused by this call may arrive inside it.
    virtual void setFrame(const Rect& frame, bool animate) = 0;
    // The screen that holds most of the window, as the window system sees it.
    virtual std::optional<Screen> screen() const = 0;
    virtual void setSizeLimits(const SizeLimits& limits) = 0;

    virtual bool isVisible() const = 0;
    // Shows the window, brings it to the front and gives it the keyboard.
    virtual void show() = 0;
    virtual void orderOut() = 0;
    virtual void orderFront() = 0;
    virtual void makeKeyAndOrderFront() = 0;
    // The window has the keyboard.
    virtual bool isKeyWindow() const = 0;
    // Closes the window for good; its delegate hears windowWillClose unless it was removed.
    virtual void close() = 0;

    // Names the window to the system; not shown on screen.
    virtual void setTitle(const std::string& title) = 0;
    virtual WindowLevel level() const = 0;
    // Changing the level never takes a shown window off the screen.
    virtual void setLevel(WindowLevel level) = 0;
    // The strip stays on every workspace of the desktop.
    virtual void setOnAllWorkspaces(bool onAll) = 0;
    // Docked at an edge as the desktop's own panels are: the desktop keeps its band along that
    // edge free (maximised and newly placed windows end at the strip) and leaves the window out
    // of the task list and the window switcher. None: an ordinary window again.
    virtual void setDesktopPanel(std::optional<DockEdge> edge) = 0;

    // The strip's view tree.
    virtual bool hasContentView() const = 0;
    virtual bool isContentHidden() const = 0;
    virtual void setContentHidden(bool hidden) = 0;
    virtual Rect contentBounds() const = 0;
    virtual void redrawContent() = 0;
};

}  // namespace lumora
