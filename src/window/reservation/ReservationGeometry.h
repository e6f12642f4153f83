#pragma once

#include <optional>
#include <vector>

#include "model/SettingsEnumerations.h"
#include "platform/Screens.h"

// Where another application's window lies and where it must go to clear the reserved strip.
// Two conventions meet here: our global coordinates (points, y upward, origin at the primary
// screen's bottom-left corner) and the window system's top-down display coordinates (device
// pixels, y downward, origin at the primary screen's top-left corner). On a scaled screen a
// point is `Screen::scale` pixels, measured from the screen's top-left corner, which lies at
// the same place in both. Everything is a pure function of the screens given.
namespace lumora::reservation {

using platform::Point;
using platform::Rect;
using platform::Screen;
using platform::Size;

// A window needs a push, or a write took effect, beyond this.
inline constexpr double frameChangeTolerance = 1.25;
// A window is still where the reservation put it within this.
inline constexpr double restoreTolerance = 3;
// Neither the free area nor a pushed window gets smaller than this in either direction.
inline constexpr double minimumWindowExtent = 40;
// A maximised window that the desktop already keeps beside the strip may still reach this far
// under it: window managers keep a maximised window's border out of sight beyond the work area.
inline constexpr double maximizedBorderAllowance = 8;

// The screens as the reservation sees them: the system's list and the main screen.
struct ScreenLayout {
    std::vector<Screen> screens;
    std::optional<Screen> mainScreen;
};

Rect standardized(const Rect& rect);
// The smallest rectangle with whole-point origin and size that contains the rectangle.
Rect integral(const Rect& rect);
bool framesNearlyEqual(const Rect& a, const Rect& b, double tolerance);

// The screen's frame in top-down display coordinates (device pixels).
Rect displayBounds(const ScreenLayout& layout, const Screen& screen);
std::optional<Screen> screenForDisplayRect(const ScreenLayout& layout, const Rect& rect);
std::optional<Screen> screenForGlobalRect(const ScreenLayout& layout, const Rect& rect);
// Each converts on the screen the rectangle lies on; without a screen the rectangle is taken
// unconverted.
Rect globalFrameFromDisplay(const ScreenLayout& layout, const Rect& displayRect);
Rect displayFrameFromGlobal(const ScreenLayout& layout, const Rect& globalRect);

// The strip's edge, inferred from the reserved rectangle already clipped to the visible frame.
DockEdge inferReservedEdge(const Rect& clippedReserved, const Rect& visible);
Rect reservedBand(DockEdge edge, const Rect& clippedReserved, const Rect& visible);
// The visible frame without the strip's band.
Rect availableArea(DockEdge edge, const Rect& clippedReserved, const Rect& visible);
// Whether the window fills most of the visible frame along the strip and away from it.
bool fillsVisibleFrame(DockEdge edge, const Rect& window, const Rect& visible);
// Keeps the frame's place where it can, at least 40 in each direction and no larger than area.
Rect clampFrame(const Rect& frame, const Rect& area);
// Whether a pushed window is still where the reservation put it (`pushed`): there, or where a
// window manager slid it into the strip's band as the band was given back (the same size, moved
// across the band by no more than its depth, now lying in it). Any other place is the user's.
bool isWherePushed(const Rect& now, const Rect& pushed, const Rect& reserved);
// Whether the rectangle lies whole on the screens (each part of it on one of them).
bool isWholeOnScreens(const ScreenLayout& layout, const Rect& rect);
// The rectangle as it is when it lies whole on the screens; otherwise moved (and if need be
// shrunk) onto the visible frame of the screen it overlaps most or lies nearest, as a window
// left on a monitor that went is put where the user can reach it.
Rect keptOnScreens(const ScreenLayout& layout, const Rect& rect);
// How far the window (global coordinates) reaches into the strip's band on its screen, across
// the band; 0 when it does not reach it.
double bandOverlapDepth(const ScreenLayout& layout, const Rect& window, const Rect& reserved);
// Where the window (global coordinates) must go to clear the reserved rectangle; the window's
// own frame when it need not move. `expandLargeWindows` lets a window that fills most of the
// screen take the whole free area.
Rect targetFrame(const ScreenLayout& layout, bool expandLargeWindows, const Rect& window,
                 const Rect& reserved);

}  // namespace lumora::reservation
