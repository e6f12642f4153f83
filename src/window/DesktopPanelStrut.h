#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "model/SettingsEnumerations.h"
#include "platform/Screens.h"

namespace lumora {

// The band a strip docked as a desktop panel asks the desktop to keep free, in the extended
// window-manager hints' order: the widths reserved at the left, right, top and bottom of the
// root window, then where each runs along its edge (left start and end y, right start and end
// y, top start and end x, bottom start and end x).
using DesktopPanelStrut = std::array<std::uint32_t, 12>;

// For a strip at the edge: `strip` and `screen` in the window system's top-down pixels, `root`
// the size of the whole desktop. None unless the strip lies along that edge of its screen and
// across less than half of it: a strip dragged off its edge, or turned the other way during an
// edge change, reserves nothing.
std::optional<DesktopPanelStrut> desktopPanelStrut(DockEdge edge, const platform::Rect& strip,
                                                   const platform::Rect& screen,
                                                   platform::Size root);

}  // namespace lumora
