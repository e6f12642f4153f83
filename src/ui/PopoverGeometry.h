#pragma once

#include "platform/Screens.h"

// Where a popover opens beside its anchor and where its arrow points: pure arithmetic in screen
// coordinates (y grows downwards), so the rules are tested without a display.
namespace lumora {

// The side of the anchor the popover opens on; its arrow sits on the opposite side of the popover.
enum class PopoverEdge { top, bottom, left, right };

struct PopoverArrow {
    // How far the arrow stands out of the popover's body, and half its base.
    double length = 8;
    double halfWidth = 9;
    // The body's corner radius, which the arrow's base keeps clear of.
    double cornerRadius = 10;
};

struct PopoverPlacement {
    // The popover's window: its body and the arrow's band along one side.
    platform::Rect frame;
    // The edge it opened on: the preferred one, or the opposite when only that one has room.
    PopoverEdge edge = PopoverEdge::bottom;
    // The arrow tip's distance from the frame's left (top/bottom) or top (left/right) side.
    double arrowOffset = 0;

    bool operator==(const PopoverPlacement&) const = default;
};

// Places a body of `bodyWidth` x `bodyHeight` beside `anchor`, centred on it and kept inside
// `screen`; the arrow points at the anchor's centre as far as the body's corners allow.
PopoverPlacement placePopover(const platform::Rect& anchor, double bodyWidth, double bodyHeight,
                              PopoverEdge preferred, const platform::Rect& screen,
                              const PopoverArrow& arrow = {});

}  // namespace lumora
