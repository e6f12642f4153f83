/*
 * Works out where another application's window must go to clear the reserved strip, and converts
 * rectangles between the two coordinate conventions. Both the conversions and targetFrame first
 * pick a single screen for a rectangle, by overlap and then by distance, so one that straddles two
 * monitors is handled by the rules of one. targetFrame then clips the reservation to that screen's
 * visible frame, infers the strip's edge from the clipped shape, derives the free area and clamps
 * the window into it. No state is kept between calls.
 */
#include "window/reservation/ReservationGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumora::reservation {

namespace {

// The overlap of two rectangles as an area; 0 when they do not overlap.
double overlapArea(const Rect& a, const Rect& b) {
    const Rect shared = platform::intersection(standardized(a), standardized(b));
    return shared.isEmpty() ? 0 : shared.width * shared.height;
}

// The distance to the nearest point of the area, which is 0 for a centre inside it. For an area
// spanning x 0 to 100 and a centre at x 130 within its height, the result is 900. The inner
// std::max keeps the upper bound from falling below the lower one, which std::clamp does not
// allow.
double distanceSquaredToCentre(const Rect& area, const Point& centre) {
    const double dx =
        centre.x - std::clamp(centre.x, area.minX(), std::max(area.minX(), area.maxX()));
    const double dy =
        centre.y - std::clamp(centre.y, area.minY(), std::max(area.minY(), area.maxY()));
    return dx * dx + dy * dy;
}

// The screen whose measured rectangle overlaps most (earlier wins ties), else the one nearest
// the rectangle's centre (earlier wins ties), else the main screen when the list is empty.
template <typename Measure>
std::optional<Screen> screenFor(const ScreenLayout& layout, const Rect& rect, Measure measure) {
    if (layout.screens.empty()) {
        return layout.mainScreen;
    }
    const Screen* best = nullptr;
    double bestOverlap = -1;
    for (const auto& screen : layout.screens) {
        const double overlap = overlapArea(rect, measure(screen));
        if (overlap > bestOverlap) {
            best = &screen;
            bestOverlap = overlap;
        }
    }
    // A rectangle that merely touches a screen has no overlap area, so it is placed by distance.
    if (bestOverlap > 0) {
        return *best;
    }
    const Point centre = standardized(rect).mid();
    best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& screen : layout.screens) {
        const double distance = distanceSquaredToCentre(standardized(measure(screen)), centre);
        if (distance < bestDistance) {
            best = &screen;
            bestDistance = distance;
        }
    }
    // The list is not empty here and the search starts from infinity, so with finite coordinates a
    // screen has been found.
    return *best;
}

// Device pixels per point; a screen that does not say counts as unscaled.
double reservationScaleOf(const Screen& screen) {
    return screen.scale > 0 ? screen.scale : 1;
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() &&
           inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

// A window that lies mostly on another monitor than the strip and reaches into the strip's
// band across the seam: the least move along one axis that clears the band and keeps the window
// on its own monitor's visible frame; the window when none does.
Rect clearedAcrossTheSeam(const Rect& window, const Rect& band, const Rect& ownVisible) {
    // In order: right of the band, left of it, above it and below it.
    const Rect candidates[] = {
        {band.maxX(), window.y, window.width, window.height},
        {band.minX() - window.width, window.y, window.width, window.height},
        {window.x, band.maxY(), window.width, window.height},
        {window.x, band.minY() - window.height, window.width, window.height},
    };
    const Rect* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& candidate : candidates) {
        // Clamping comes before the test, because holding the window on its own monitor can push a
        // candidate back into the band.
        const Rect kept = clampFrame(candidate, ownVisible);
        if (platform::intersects(kept, band)) {
            continue;
        }
        // Shrinking costs as much as moving. For a window 500 wide at x 1500, a band starting at x
        // 1920 and an own frame ending there, the window goes to x 1420 at a cost of 80.
        const double distance = std::abs(kept.x - window.x) + std::abs(kept.y - window.y) +
                                std::abs(kept.width - window.width) +
                                std::abs(kept.height - window.height);
        if (distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    }
    return best ? clampFrame(*best, ownVisible) : window;
}

}  // namespace

// Rewrites negative extents so that the origin is the minimum corner. An x of 10 with a width of
// -4 becomes x 6 with a width of 4.
Rect standardized(const Rect& rect) {
    Rect result = rect;
    if (result.width < 0) {
        result.x += result.width;
        result.width = -result.width;
    }
    if (result.height < 0) {
        result.y += result.height;
        result.height = -result.height;
    }
    return result;
}

// The edges are rounded outward rather than the size, so nothing of the rectangle is cut off. An x
// of 0.6 with a width of 1 spans 0.6 to 1.6 and becomes x 0 with a width of 2.
Rect integral(const Rect& rect) {
    const Rect s = standardized(rect);
    const double x = std::floor(s.minX());
    const double y = std::floor(s.minY());
    return {x, y, std::ceil(s.maxX()) - x, std::ceil(s.maxY()) - y};
}

bool framesNearlyEqual(const Rect& a, const Rect& b, double tolerance) {
    const Rect sa = standardized(a);
    const Rect sb = standardized(b);
    return std::abs(sa.x - sb.x) <= tolerance && std::abs(sa.y - sb.y) <= tolerance &&
           std::abs(sa.width - sb.width) <= tolerance &&
           std::abs(sa.height - sb.height) <= tolerance;
}

// The first screen in the list serves as the primary, whose top edge is the zero line of the flip.
// Only the size is scaled: a 1280 by 720 screen at scale 2 gives 2560 by 1440, with its corner
// left in points.
Rect displayBounds(const ScreenLayout& layout, const Screen& screen) {
    const Screen& primary = layout.screens.empty() ? screen : layout.screens.front();
    const Rect points = platform::flippedVertically(screen.frame, primary.frame.maxY());
    const double scale = reservationScaleOf(screen);
    return {points.x, points.y, points.width * scale, points.height * scale};
}

std::optional<Screen> screenForDisplayRect(const ScreenLayout& layout, const Rect& rect) {
    return screenFor(layout, rect,
                     [&](const Screen& screen) { return displayBounds(layout, screen); });
}

std::optional<Screen> screenForGlobalRect(const ScreenLayout& layout, const Rect& rect) {
    return screenFor(layout, rect, [](const Screen& screen) { return screen.frame; });
}

// Offsets are measured from the screen's top-left corner and divided by its scale. On a 1280 by
// 720 primary screen at scale 2, the display rectangle (200, 100, 800, 600) has size 400 by 300
// and lies 50 below the top, so its global origin is (100, 370), since 720 - 50 - 300 = 370.
Rect globalFrameFromDisplay(const ScreenLayout& layout, const Rect& displayRect) {
    const auto screen = screenForDisplayRect(layout, displayRect);
    if (!screen) {
        return displayRect;
    }
    const Rect bounds = displayBounds(layout, *screen);
    const double scale = reservationScaleOf(*screen);
    const double width = displayRect.width / scale;
    const double height = displayRect.height / scale;
    const double belowTop = (displayRect.y - bounds.y) / scale;
    return {screen->frame.minX() + (displayRect.x - bounds.x) / scale,
            screen->frame.maxY() - belowTop - height, width, height};
}

// Reverses globalFrameFromDisplay as long as both pick the same screen. The global rectangle (100,
// 370, 400, 300) from the example there has its top at 670, which gives a display y of (720 - 670)
// * 2 = 100.
Rect displayFrameFromGlobal(const ScreenLayout& layout, const Rect& globalRect) {
    const auto screen = screenForGlobalRect(layout, globalRect);
    if (!screen) {
        return globalRect;
    }
    const Rect bounds = displayBounds(layout, *screen);
    const double scale = reservationScaleOf(*screen);
    return {bounds.x + (globalRect.x - screen->frame.minX()) * scale,
            bounds.y + (screen->frame.maxY() - globalRect.maxY()) * scale, globalRect.width * scale,
            globalRect.height * scale};
}

// The shape decides between horizontal and vertical, with a square counted as horizontal, and the
// smaller gap decides the side. In a visible frame from y 0 to 1000, a wide strip from 0 to 80
// leaves 920 above and 0 below, so the edge is the bottom. Equal gaps give bottom or left.
DockEdge inferReservedEdge(const Rect& clippedReserved, const Rect& visible) {
    const Rect& r = clippedReserved;
    const Rect& v = visible;
    if (r.width >= r.height) {
        return std::abs(v.maxY() - r.maxY()) >= std::abs(r.minY() - v.minY()) ? DockEdge::bottom
                                                                              : DockEdge::top;
    }
    return std::abs(v.maxX() - r.maxX()) >= std::abs(r.minX() - v.minX()) ? DockEdge::left
                                                                          : DockEdge::right;
}

// Only the depth comes from the reservation; the band runs along the whole edge. A strip of 600 by
// 80 at the bottom of a frame 1920 wide reserves 1920 by 80. The depth is held between 0 and the
// frame's own extent.
Rect reservedBand(DockEdge edge, const Rect& clippedReserved, const Rect& visible) {
    const Rect& v = visible;
    const double h = std::min(v.height, std::max(clippedReserved.height, 0.0));
    const double w = std::min(v.width, std::max(clippedReserved.width, 0.0));
    switch (edge) {
        case DockEdge::top:
            return {v.minX(), v.maxY() - h, v.width, h};
        case DockEdge::bottom:
            return {v.minX(), v.minY(), v.width, h};
        case DockEdge::left:
            return {v.minX(), v.minY(), w, v.height};
        case DockEdge::right:
            return {v.maxX() - w, v.minY(), w, v.height};
    }
    return {};
}

// With a visible frame from y 0 to 1000 and a bottom band of 80, the area starts at 80 and is 920
// high. A band as deep as the frame leaves an extent of 0, which targetFrame must reject before
// using the area.
Rect availableArea(DockEdge edge, const Rect& clippedReserved, const Rect& visible) {
    const Rect& v = visible;
    const Rect band = reservedBand(edge, clippedReserved, visible);
    switch (edge) {
        case DockEdge::top:
            return {v.minX(), v.minY(), v.width, std::max(band.minY() - v.minY(), 0.0)};
        case DockEdge::bottom:
            return {v.minX(), std::clamp(band.maxY(), v.minY(), v.maxY()), v.width,
                    std::max(v.maxY() - band.maxY(), 0.0)};
        case DockEdge::left:
            return {std::clamp(band.maxX(), v.minX(), v.maxX()), v.minY(),
                    std::max(v.maxX() - band.maxX(), 0.0), v.height};
        case DockEdge::right:
            return {v.minX(), v.minY(), std::max(band.minX() - v.minX(), 0.0), v.height};
    }
    return {};
}

bool fillsVisibleFrame(DockEdge edge, const Rect& window, const Rect& visible) {
    const Rect shared = platform::intersection(window, visible);
    if (shared.isEmpty()) {
        return false;
    }
    // Keeps the division below from using a zero or tiny area.
    double screenArea = visible.width * visible.height;
    if (visible.isEmpty() || screenArea <= 1) {
        screenArea = 1;
    }
    const double coverage = shared.width * shared.height / screenArea;
    const bool horizontal = edge == DockEdge::top || edge == DockEdge::bottom;
    bool spans = false;
    bool deep = false;
    if (horizontal) {
        // The 24 point margin matters on small frames: in one 200 wide, a window from 24 to 176
        // spans it although its 152 is below 82 percent.
        spans = window.width >= 0.82 * visible.width ||
                (window.minX() <= visible.minX() + 24 && window.maxX() >= visible.maxX() - 24);
        deep = window.height >= 0.55 * visible.height;
    } else {
        spans = window.height >= 0.82 * visible.height ||
                (window.minY() <= visible.minY() + 24 && window.maxY() >= visible.maxY() - 24);
        deep = window.width >= 0.55 * visible.width;
    }
    // All three tests must hold. In a 1920 by 1000 frame with a horizontal strip, a window of 1600
    // by 600 lying inside passes: it covers 0.5 of the area, is deeper than 550 and wider than
    // 1574.4.
    return coverage >= 0.45 && deep && spans;
}

Rect clampFrame(const Rect& frame, const Rect& area) {
    if (!(area.width > 0 && area.height > 0)) {
        return frame;
    }
    const Rect s = standardized(frame);
    // The minimum is applied before the cap, so an area smaller than the minimum still wins and
    // the result fits inside it.
    const double width = std::min(std::max(s.width, minimumWindowExtent), area.width);
    const double height = std::min(std::max(s.height, minimumWindowExtent), area.height);
    // As the size already fits, both edges end up within the area. With an area from x 0 to 1000,
    // a frame 300 wide at x 900 moves to x 700.
    return {std::min(std::max(s.minX(), area.minX()), area.maxX() - width),
            std::min(std::max(s.minY(), area.minY()), area.maxY() - height), width, height};
}

bool isWherePushed(const Rect& now, const Rect& pushed, const Rect& reserved) {
    if (framesNearlyEqual(now, pushed, restoreTolerance)) {
        return true;
    }
    const auto near = [](double a, double b) { return std::abs(a - b) <= restoreTolerance; };
    // A window that changed size was altered by something other than a slide, and without a
    // reserved rectangle there is no band to slide into.
    if (!near(now.width, pushed.width) || !near(now.height, pushed.height) || reserved.isEmpty()) {
        return false;
    }
    // The shorter side of the reservation is taken as its depth. A strip 80 deep accepts a slide
    // of up to 88, along one axis only.
    const double depth = std::min(reserved.width, reserved.height) + maximizedBorderAllowance;
    const double dx = std::abs(now.x - pushed.x);
    const double dy = std::abs(now.y - pushed.y);
    const bool slid =
        (dy <= restoreTolerance && dx <= depth) || (dx <= restoreTolerance && dy <= depth);
    return slid && platform::intersects(now, reserved);
}

bool isWholeOnScreens(const ScreenLayout& layout, const Rect& rect) {
    const Rect r = standardized(rect);
    double covered = 0;
    for (const auto& screen : layout.screens) {
        covered += overlapArea(r, screen.frame);
    }
    // Whole pixels: a rounding of a scaled screen's edge is no part left off it.
    return covered + r.width + r.height >= r.width * r.height;
}

Rect keptOnScreens(const ScreenLayout& layout, const Rect& rect) {
    // The empty list is tested first, since the lookup below would otherwise fall back to the main
    // screen and clamp the rectangle there.
    if (layout.screens.empty() || isWholeOnScreens(layout, rect)) {
        return rect;
    }
    const auto screen = screenForGlobalRect(layout, rect);
    return screen ? clampFrame(rect, standardized(screen->visibleFrame)) : rect;
}

double bandOverlapDepth(const ScreenLayout& layout, const Rect& window, const Rect& reserved) {
    const auto screen = screenForGlobalRect(layout, window);
    if (!screen) {
        return 0;
    }
    const Rect visible = standardized(screen->visibleFrame);
    const Rect clipped = platform::intersection(standardized(reserved), visible);
    const Rect shared = platform::intersection(standardized(window), clipped);
    if (shared.isEmpty()) {
        return 0;
    }
    // Depth is measured across the strip, so a side strip uses the width and a top or bottom strip
    // the height. With a bottom strip 80 deep, a window whose lower edge is at 50 reaches 30 into
    // it.
    return isVertical(inferReservedEdge(clipped, visible)) ? shared.width : shared.height;
}

// The cases that need no move return the window exactly as given, without rounding, so the caller
// can compare the result with the current frame.
Rect targetFrame(const ScreenLayout& layout, bool expandLargeWindows, const Rect& window,
                 const Rect& reserved) {
    const auto screen = screenForGlobalRect(layout, window);
    if (!screen) {
        return window;
    }
    const Rect visible = standardized(screen->visibleFrame);
    const Rect clipped = platform::intersection(standardized(reserved), visible);
    if (clipped.isEmpty()) {
        // The strip lies on another monitor; the window may still reach into its band across
        // the seam between the two.
        const auto stripScreen = screenForGlobalRect(layout, reserved);
        // On the same screen, an empty clip means the reservation lies outside the visible frame,
        // so there is nothing to clear.
        if (!stripScreen || stripScreen->number == screen->number) {
            return window;
        }
        const Rect stripVisible = standardized(stripScreen->visibleFrame);
        const Rect stripClipped = platform::intersection(standardized(reserved), stripVisible);
        if (stripClipped.isEmpty()) {
            return window;
        }
        // The band covers the strip's whole edge, so a window can be moved even if it reaches
        // across the seam above or below the strip itself.
        const Rect band =
            reservedBand(inferReservedEdge(stripClipped, stripVisible), stripClipped, stripVisible);
        if (!platform::intersects(standardized(window), band)) {
            return window;
        }
        return integral(clearedAcrossTheSeam(standardized(window), band, visible));
    }
    const DockEdge edge = inferReservedEdge(clipped, visible);
    const Rect area = availableArea(edge, clipped, visible);
    // Too little room is left beside the strip for a window of minimum size, so the window is not
    // pushed at all.
    if (area.width < minimumWindowExtent || area.height < minimumWindowExtent) {
        return window;
    }
    const Rect w = standardized(window);
    const bool overlaps = platform::intersects(w, clipped);
    // Two points of tolerance on each side, so a window just over the frame's border still counts
    // as inside.
    const Rect margin{visible.x - 2, visible.y - 2, visible.width + 4, visible.height + 4};
    const bool contained = contains(margin, w);
    // A large window already beside the strip and inside the margin is left alone. One that
    // overlaps the strip or sticks out takes the whole free area, even if it was smaller.
    if (expandLargeWindows && fillsVisibleFrame(edge, w, visible)) {
        return overlaps || !contained ? integral(clampFrame(area, visible)) : window;
    }
    if (overlaps) {
        // The window moves first and shrinks only if it must. With a visible frame from y 0 to
        // 1000 and a bottom strip of 80, a window at y 20 goes to y 80: a height of 500 is kept,
        // while 950 becomes 920.
        return integral(clampFrame(clampFrame(w, area), visible));
    }
    return window;
}

}  // namespace lumora::reservation
