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
    // The popover's window: its body and the arrow's band along one side, inside the screen.
    platform::Rect frame;
    // The edge it opened on: the preferred one, or the opposite when only that one has room,
    // or, when neither has, the one with more room.
    PopoverEdge edge = PopoverEdge::bottom;
    // The arrow tip's distance from the frame's left (top/bottom) or top (left/right) side.
    double arrowOffset = 0;

    bool operator==(const PopoverPlacement&) const = default;
};

// Places a body of `bodyWidth` x `bodyHeight` beside `anchor`, centred on it and slid along the
// anchor's side to stay inside `screen` (the usable area of the anchor's screen); the arrow
// points at the anchor's centre as far as the body's corners allow. A body larger than the room
// it opens into is shrunk to that room, so the frame always lies inside `screen`.
PopoverPlacement placePopover(const platform::Rect& anchor, double bodyWidth, double bodyHeight,
                              PopoverEdge preferred, const platform::Rect& screen,
                              const PopoverArrow& arrow = {});

// A window's frame in whole logical pixels.
struct PixelFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelFrame&) const = default;
};

// `frame` (inside `screen`) in whole logical pixels that stay inside the screen's device pixels
// at `devicePixelRatio`. The platform rounds a window's position and its size to device pixels
// each on its own, so at a fractional ratio a frame that ends on the screen's last logical pixel
// may reach one device pixel past it (a popover's bottom row cut off the screen): such a frame
// gives up that pixel.
PixelFrame windowFrameOnScreen(const platform::Rect& frame, const platform::Rect& screen,
                               double devicePixelRatio);

}  // namespace lumora
