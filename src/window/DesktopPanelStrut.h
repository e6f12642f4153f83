#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/SettingsEnumerations.h"
#include "platform/Screens.h"

namespace lumora {

// The band a strip docked as a desktop panel asks the desktop to keep free, in the extended
// window-manager hints' order: the widths reserved at the left, right, top and bottom of the
// root window, then where each runs along its edge (left start and end y, right start and end
// y, top start and end x, bottom start and end x).
using DesktopPanelStrut = std::array<std::uint32_t, 12>;

// The desktop around a strip, in the window system's top-down pixels.
struct PanelDesktop {
    // The monitor the strip lies on.
    platform::Rect monitor;
    // The part of that monitor the other panels leave free (the strip's own band included).
    platform::Rect usable;
    // Every monitor of the X screen, the strip's own included.
    std::vector<platform::Rect> monitors;
    // The size of the whole X screen.
    platform::Size root;
};

// For a strip at the edge. A reserved width counts from the X screen's edge, so the band runs
// from there to the strip's far side: beside another panel it covers that panel's band too, as
// panels beside each other do. None unless the strip lies along that edge of its monitor (at the
// monitor's edge or beside another panel's band) and across less than half of it, and no other
// monitor lies in that band: a reservation counted from the X screen's edge would take its part
// of that monitor as well, so the strip keeps an edge that adjoins another monitor free by other
// means. So it does while the X screen reaches past every monitor on that side (a monitor
// removed, the screen not yet shrunk), where window managers disagree on where the band starts.
// A strip dragged off its edge, or turned the other way during an edge change, reserves
// nothing.
std::optional<DesktopPanelStrut> desktopPanelStrut(DockEdge edge, const platform::Rect& strip,
                                                   const PanelDesktop& desktop);

}  // namespace lumora
