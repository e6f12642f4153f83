#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Screens.h"

namespace lumora::platform {

// A band a desktop panel asks the window manager to keep free, as _NET_WM_STRUT_PARTIAL holds
// it: the widths reserved at the left, right, top and bottom of the X screen, then where each
// runs along its edge (left start and end y, right start and end y, top start and end x, bottom
// start and end x), in the root window's pixels.
using X11Strut = std::array<std::uint32_t, 12>;

// The part of a monitor (root pixels, top-down) that the panels' bands leave free. A band counts
// from the X screen's edge and takes from the monitor only what it covers of it along its span;
// where the bands leave nothing, the whole monitor stays.
Rect usableBesideStruts(const Rect& monitor, Size root, const std::vector<X11Strut>& struts);

// The bands every shown window of the display asks for, but our own process's: the top-level
// windows and, under a window manager that puts them into frames of its own, the windows in
// those frames, down to a frame within a frame (as icewm holds its task bar).
std::vector<X11Strut> otherPanelStruts(xcb_connection_t* connection, xcb_window_t root,
                                       std::int32_t ownPid);

}  // namespace lumora::platform
