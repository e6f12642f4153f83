#pragma once

#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QScreen;
class QWidget;

namespace lumora::platform {

// The few X11 desktop conventions our own windows use directly. On another platform (the
// offscreen one of the tests) each answers as a desktop without them would.
namespace X11Desktop {

// Keeps the window on every workspace of the desktop (_NET_WM_DESKTOP 0xFFFFFFFF).
void setOnAllWorkspaces(QWidget& window, bool onAll);

// Keeps the window out of the task list and the pager, and so out of the window switcher of
// the managers that follow them (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER).
void setOutOfTaskList(QWidget& window, bool outOfTaskList);

// icewm keeps a window out of its Alt+Tab switcher and its window list only by its own window
// options (the task-list state above it ignores there); its icewmhint passes them for the next
// window of the class that is mapped. Whether the desktop is icewm with its icewmhint.
bool takesIcewmWindowOptions();
// Passes the options that keep the window, once mapped next, out of icewm's switcher, window
// list and task bar; false where the desktop takes none.
bool passOutOfSwitcherOptions(QWidget& window);

// The band along a screen edge the window reserves, as _NET_WM_STRUT_PARTIAL holds it: left,
// right, top, bottom, then the start and end of each along its edge, in the root window's
// pixels. None gives the band back.
using Strut = std::array<std::uint32_t, 12>;
void setStrut(QWidget& window, const std::optional<Strut>& strut);

// The root window's size in its pixels; none without an X11 display.
std::optional<QSize> rootSize();

// Asks the window manager to activate the topmost application window at the point (Qt's
// global coordinates), unless it is one of ours: a click that only closed a popup of ours
// still hands the keyboard to the window it was meant for.
void activateWindowAt(const QPoint& global);

// The window's geometry in the window system's pixels: Qt keeps a scaled screen's top-left
// corner where the window system has it and divides the lengths from it by the screen's ratio.
QRect nativeGeometry(const QWidget& window);
// A rectangle on the screen, in Qt's coordinates, in the window system's pixels.
QRect nativeRect(const QScreen* screen, const QRect& logical);
// The other way: a rectangle on the screen in the window system's pixels, in Qt's coordinates.
QRect logicalRect(const QScreen* screen, const QRect& native);

// The bands the other applications' panels reserve (not our own), as _NET_WM_STRUT_PARTIAL
// holds them; none without an X11 display.
std::optional<std::vector<Strut>> otherPanelStruts();

}  // namespace X11Desktop

}  // namespace lumora::platform
