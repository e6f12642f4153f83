#include "ui/PopoverGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lumora {

namespace {

bool isVertical(PopoverEdge edge) {
    return edge == PopoverEdge::top || edge == PopoverEdge::bottom;
}

PopoverEdge opposite(PopoverEdge edge) {
    switch (edge) {
        case PopoverEdge::top:
            return PopoverEdge::bottom;
        case PopoverEdge::bottom:
            return PopoverEdge::top;
        case PopoverEdge::left:
            return PopoverEdge::right;
        case PopoverEdge::right:
            return PopoverEdge::left;
    }
    return edge;
}

// The room the screen leaves beside the anchor on one edge.
double roomOn(PopoverEdge edge, const platform::Rect& anchor, const platform::Rect& screen) {
    switch (edge) {
        case PopoverEdge::top:
            return anchor.y - screen.y;
        case PopoverEdge::bottom:
            return screen.y + screen.height - (anchor.y + anchor.height);
        case PopoverEdge::left:
            return anchor.x - screen.x;
        case PopoverEdge::right:
            return screen.x + screen.width - (anchor.x + anchor.width);
    }
    return 0;
}

// Centres `length` on `centre` and keeps it inside [low, low + span] where it can.
double centredWithin(double centre, double length, double low, double span) {
    return std::max(low, std::min(centre - length / 2, low + span - length));
}

}  // namespace

PopoverPlacement placePopover(const platform::Rect& anchor, double bodyWidth, double bodyHeight,
                              PopoverEdge preferred, const platform::Rect& screen,
                              const PopoverArrow& arrow) {
    PopoverPlacement placement;
    const double needed = (isVertical(preferred) ? bodyHeight : bodyWidth) + arrow.length;
    const double roomPreferred = roomOn(preferred, anchor, screen);
    const double roomOpposite = roomOn(opposite(preferred), anchor, screen);
    placement.edge = preferred;
    if (roomPreferred < needed && (roomOpposite >= needed || roomOpposite > roomPreferred)) {
        placement.edge = opposite(preferred);
    }
    // What the screen leaves on the chosen side; an anchor reaching past the screen's edge
    // leaves less than nothing, and the popover then lies against that edge.
    const double room = std::max(0.0, roomOn(placement.edge, anchor, screen)) - arrow.length;

    platform::Rect& frame = placement.frame;
    double tipAlong = 0;
    if (isVertical(placement.edge)) {
        frame.width = std::clamp(bodyWidth, 0.0, std::max(0.0, screen.width));
        frame.height = std::clamp(bodyHeight, 0.0, std::max(0.0, room)) + arrow.length;
        const double centre = anchor.x + anchor.width / 2;
        frame.x = centredWithin(centre, frame.width, screen.x, screen.width);
        frame.y = placement.edge == PopoverEdge::bottom
                      ? std::max(anchor.y + anchor.height, screen.y)
                      : std::min(anchor.y, screen.y + screen.height) - frame.height;
        tipAlong = centre - frame.x;
    } else {
        frame.width = std::clamp(bodyWidth, 0.0, std::max(0.0, room)) + arrow.length;
        frame.height = std::clamp(bodyHeight, 0.0, std::max(0.0, screen.height));
        const double centre = anchor.y + anchor.height / 2;
        frame.y = centredWithin(centre, frame.height, screen.y, screen.height);
        frame.x = placement.edge == PopoverEdge::right
                      ? std::max(anchor.x + anchor.width, screen.x)
                      : std::min(anchor.x, screen.x + screen.width) - frame.width;
        tipAlong = centre - frame.y;
    }
    const double side = isVertical(placement.edge) ? frame.width : frame.height;
    const double inset = arrow.cornerRadius + arrow.halfWidth;
    placement.arrowOffset =
        side >= 2 * inset ? std::clamp(tipAlong, inset, side - inset) : side / 2;
    return placement;
}

namespace {

// One axis of `windowFrameOnScreen`: the start and length, from the screen's start.
std::pair<int, int> axisOnScreen(double start, double end, double screenStart, double screenEnd,
                                 double ratio) {
    const auto screenFirst = static_cast<int>(std::lround(std::ceil(screenStart)));
    int first = std::max(static_cast<int>(std::lround(start)), screenFirst);
    const int last =
        static_cast<int>(std::min(std::lround(end), std::lround(std::floor(screenEnd))));
    int length = std::max(1, last - first);
    // As the platform takes it: the offset and the length are each rounded half up.
    const auto deviceEnd = [&](int from, int size) {
        return std::floor((from - screenStart) * ratio + 0.5) + std::floor(size * ratio + 0.5);
    };
    const double lastDevicePixel = std::floor((screenEnd - screenStart) * ratio + 1e-9);
    while (length > 1 && deviceEnd(first, length) > lastDevicePixel) {
        // Moved back by a pixel where the screen has room, so that the content keeps its size.
        if (first > screenFirst) {
            --first;
        } else {
            --length;
        }
    }
    return {first, length};
}

}  // namespace

PixelFrame windowFrameOnScreen(const platform::Rect& frame, const platform::Rect& screen,
                               double devicePixelRatio) {
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const auto [x, width] =
        axisOnScreen(frame.minX(), frame.maxX(), screen.minX(), screen.maxX(), ratio);
    const auto [y, height] =
        axisOnScreen(frame.minY(), frame.maxY(), screen.minY(), screen.maxY(), ratio);
    return {x, y, width, height};
}

}  // namespace lumora
