/*
 * Computes where a strip goes and which screen it belongs to, from the arguments alone.
 * Coordinates grow upwards, so `maxY` is a top edge and `minY` a bottom one. The lookups pick a
 * screen, its visible frame becomes `usable`, and the placement functions fit a strip into that
 * rectangle. Where a frame is clamped, its size is settled first, because the furthest allowed
 * origin depends on it.
 */
#include "window/DockGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumora {

namespace {

double overlapArea(const Screen& screen, const Rect& frame) {
    // Measured on the visible frame, so a part of the strip outside it does not count. Both sides
    // are tested because two negative lengths would multiply to a positive area.
    const auto shared = platform::intersection(frame, screen.visibleFrame);
    if (shared.width > 0 && shared.height > 0) {
        return shared.width * shared.height;
    }
    return 0;
}

struct Overlap {
    std::optional<Screen> screen;
    double area = 0;
};

Overlap largestOverlap(const std::vector<Screen>& screens, const Rect& frame) {
    Overlap best;
    for (const auto& candidate : screens) {
        const double area = overlapArea(candidate, frame);
        // The first candidate is taken even at area 0, so there is a result whenever there is a
        // screen; `screenForFrame` relies on that, while `screenOverlappingMost` checks the area
        // afterwards.
        if (!best.screen || area > best.area) {
            best = {candidate, area};
        }
    }
    return best;
}

}  // namespace

Rect usableFrame(const platform::Screens& screens, const std::optional<Screen>& screen) {
    if (screen) {
        return screen->visibleFrame;
    }
    if (auto main = screens.mainScreen()) {
        return main->visibleFrame;
    }
    const auto all = screens.screens();
    return all.empty() ? Rect{} : all.front().visibleFrame;
}

Rect dockedFrame(DockEdge edge, const Rect& usable) {
    const double sidebarThickness = std::min(usable.width, stripThickness);
    switch (edge) {
        case DockEdge::top:
            return {usable.minX(), usable.maxY() - stripThickness, usable.width, stripThickness};
        case DockEdge::bottom:
            return {usable.minX(), usable.minY(), usable.width, stripThickness};
        case DockEdge::left:
            return {usable.minX(), usable.minY(), sidebarThickness, usable.height};
        case DockEdge::right:
            return {usable.maxX() - sidebarThickness, usable.minY(), sidebarThickness,
                    usable.height};
    }
    return {};
}

Rect constrainedFrame(const Rect& frame, DockEdge edge, const Rect& usable) {
    const double W = usable.width;
    const double H = usable.height;
    // Without a usable width there is nothing to clamp against, so the origin is kept and only the
    // size is settled.
    if (W <= 0) {
        return {frame.x, frame.y, std::max(minimumStripLength, frame.width), stripThickness};
    }
    if (isVertical(edge)) {
        const double t = std::min(W, stripThickness);
        // The inner minimum lowers the 600 floor on a short screen. With H = 1000 a height of 300
        // becomes 600 and one of 1200 becomes 1000; with H = 500 any height becomes 500.
        const double length = std::min(H, std::max(frame.height, std::min(H, minimumStripLength)));
        const double x = std::min(std::max(usable.minX(), usable.maxX() - t),
                                  std::max(frame.minX(), usable.minX()));
        const double y = std::min(usable.maxY() - length, std::max(frame.minY(), usable.minY()));
        return {x, y, t, length};
    }
    const double length = std::min(W, std::max(frame.width, std::min(W, minimumStripLength)));
    const double x = std::min(usable.maxX() - length, std::max(frame.minX(), usable.minX()));
    // The height is not capped by H here, so the outer maximum pins the strip to `minY` when the
    // usable area is lower than 82.
    const double y = std::min(std::max(usable.minY(), usable.maxY() - stripThickness),
                              std::max(frame.minY(), usable.minY()));
    return {x, y, length, stripThickness};
}

Rect flushWithEdge(const Rect& frame, DockEdge edge, const Rect& usable) {
    Rect moved = frame;
    switch (edge) {
        case DockEdge::top:
            moved.y = usable.maxY() - frame.height;
            break;
        case DockEdge::bottom:
            moved.y = usable.minY();
            break;
        case DockEdge::left:
            moved.x = usable.minX();
            break;
        case DockEdge::right:
            moved.x = usable.maxX() - frame.width;
            break;
    }
    return constrainedFrame(moved, edge, usable);
}

Rect secondaryStripFrame(const std::optional<Rect>& reference, const Rect& usable, DockEdge edge) {
    const double W = usable.width;
    const double H = usable.height;
    if (W <= 0 || H <= 0) {
        return dockedFrame(edge, usable);
    }
    // A reference that lies off the usable area counts for neither length nor overlap, so the new
    // strip then takes the full usable length and stays centred.
    const std::optional<Rect> used =
        reference && platform::intersects(*reference, usable) ? reference : std::nullopt;
    const Rect base = used ? *used : usable;
    Rect result;
    if (!isVertical(edge)) {
        const double t = std::min(H, stripThickness);
        const double length = std::min(W, std::max(base.width, std::min(W, minimumStripLength)));
        result = {usable.midX() - length / 2, usable.midY() - t / 2, length, t};
        if (used && platform::intersects(result, *used)) {
            // Below is tried first, then above. In a usable area of 1920 by 1040 at the origin, a
            // reference at y 479 covers the centred strip; 479 - 16 - 82 = 381 fits, so the strip
            // goes there. With no room on either side it stays centred.
            if (used->minY() - secondaryStripGap - t >= usable.minY()) {
                result.y = used->minY() - secondaryStripGap - t;
            } else if (used->maxY() + secondaryStripGap + t <= usable.maxY()) {
                result.y = used->maxY() + secondaryStripGap;
            }
        }
    } else {
        const double t = std::min(W, stripThickness);
        const double length = std::min(H, std::max(base.height, std::min(H, minimumStripLength)));
        result = {usable.midX() - t / 2, usable.midY() - length / 2, t, length};
        if (used && platform::intersects(result, *used)) {
            if (used->maxX() + secondaryStripGap + t <= usable.maxX()) {
                result.x = used->maxX() + secondaryStripGap;
            } else if (used->minX() - secondaryStripGap - t >= usable.minX()) {
                result.x = used->minX() - secondaryStripGap - t;
            }
        }
    }
    result.x = std::min(std::max(usable.minX(), usable.maxX() - result.width),
                        std::max(result.x, usable.minX()));
    result.y = std::min(std::max(usable.minY(), usable.maxY() - result.height),
                        std::max(result.y, usable.minY()));
    return result;
}

std::optional<Screen> screenForFrame(const std::vector<Screen>& screens, const Rect& frame) {
    return largestOverlap(screens, frame).screen;
}

std::optional<Screen> screenOverlappingMost(const std::vector<Screen>& screens,
                                            const std::optional<Rect>& frame) {
    if (!frame) {
        return std::nullopt;
    }
    auto best = largestOverlap(screens, *frame);
    // An area of 0 means `best` is merely the first screen in the list, not a match.
    return best.area > 0 ? best.screen : std::nullopt;
}

std::optional<Screen> screenContaining(const std::vector<Screen>& screens, const Point& point) {
    for (const auto& candidate : screens) {
        if (platform::contains(candidate.frame, point)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool framesMatch(const Rect& a, const Rect& b, double tolerance) {
    return std::abs(a.minX() - b.minX()) <= tolerance &&
           std::abs(a.minY() - b.minY()) <= tolerance && std::abs(a.width - b.width) <= tolerance &&
           std::abs(a.height - b.height) <= tolerance;
}

SizeLimits sizeLimits(DockEdge edge) {
    constexpr double unbounded = std::numeric_limits<double>::max();
    if (isVertical(edge)) {
        return {{stripThickness, minimumStripLength}, {stripThickness, unbounded}};
    }
    return {{minimumStripLength, stripThickness}, {unbounded, stripThickness}};
}

bool isInRefitClickZone(const Point& point, const Rect& bounds) {
    constexpr double verticalInset = 4;
    const Rect inset{bounds.x, bounds.y + verticalInset, bounds.width,
                     bounds.height - 2 * verticalInset};
    if (!platform::contains(inset, point)) {
        return false;
    }
    const double proportional = bounds.width * 0.04;
    // The end zones take 4 percent of the width, held between 48 and 96: a width of 1000 gives 48,
    // 2000 gives 80 and 3000 gives 96.
    const double endZone = proportional <= 48 ? 48 : std::min(proportional, 96.0);
    const double topBand = std::min(bounds.height, 30.0);
    return point.x <= endZone || point.x >= bounds.maxX() - endZone ||
           point.y >= bounds.maxY() - topBand;
}

bool isNearDockEdge(const Rect& frame, DockEdge edge, const Rect& usable) {
    if (usable.width <= 0) {
        return false;
    }
    switch (edge) {
        case DockEdge::top:
            // The distance counts on both sides of the edge, and the place along the edge plays no
            // part. With the usable top at 1040, a strip top at 994 or 1086 is near and one at 993
            // is not.
            return std::abs(frame.maxY() - usable.maxY()) <= dockSnapDistance;
        case DockEdge::bottom:
            return std::abs(frame.minY() - usable.minY()) <= dockSnapDistance;
        case DockEdge::left:
            return std::abs(frame.minX() - usable.minX()) <= dockSnapDistance;
        case DockEdge::right:
            return std::abs(frame.maxX() - usable.maxX()) <= dockSnapDistance;
    }
    return false;
}

Rect screenEdgeFitFrame(const Rect& frame, DockEdge edge, const Rect& usable) {
    if (isVertical(edge)) {
        const double t = std::min(usable.width, stripThickness);
        const double x = edge == DockEdge::left ? usable.minX() : usable.maxX() - t;
        return {x, usable.minY(), t, usable.height};
    }
    const double y = std::min(std::max(usable.minY(), usable.maxY() - stripThickness),
                              std::max(frame.minY(), usable.minY()));
    return {usable.minX(), y, usable.width, stripThickness};
}

Rect reservedRectangle(const Rect& frame) {
    Rect standard = frame;
    // A negative size means the rectangle runs back from its origin: x 100 with width -40 becomes
    // x 60 with width 40. The origin moves before the sign is turned, as it needs the negative
    // value.
    if (standard.width < 0) {
        standard.x += standard.width;
        standard.width = -standard.width;
    }
    if (standard.height < 0) {
        standard.y += standard.height;
        standard.height = -standard.height;
    }
    // The edges are rounded outwards, not the size, so the result covers the whole frame: x 10.4
    // with width 82 runs from 10 to 93 and gets width 83.
    const double minX = std::floor(standard.minX());
    const double minY = std::floor(standard.minY());
    return {minX, minY, std::ceil(standard.maxX()) - minX, std::ceil(standard.maxY()) - minY};
}

}  // namespace lumora
