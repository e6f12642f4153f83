/*
 * Rectangle arithmetic for screen frames, plus the lookup of a display by its number in a freshly
 * read list.
 */
#include "platform/Screens.h"

#include <algorithm>

namespace lumora::platform {

bool intersects(const Rect& a, const Rect& b) {
    // Needed because a zero-width rectangle at x = 50 would pass the comparisons below against one
    // spanning 0 to 100.
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

Rect intersection(const Rect& a, const Rect& b) {
    if (!intersects(a, b)) {
        return {};
    }
    const double x = std::max(a.minX(), b.minX());
    const double y = std::max(a.minY(), b.minY());
    return {x, y, std::min(a.maxX(), b.maxX()) - x, std::min(a.maxY(), b.maxY()) - y};
}

// With the far edges left out, a point on the border between two adjoining screens belongs to just
// one.
bool contains(const Rect& rect, const Point& point) {
    return !rect.isEmpty() && point.x >= rect.minX() && point.x < rect.maxX() &&
           point.y >= rect.minY() && point.y < rect.maxY();
}

// For a height of 1000, y = 100 with height 200 becomes 700, and 700 becomes 100 again.
Rect flippedVertically(const Rect& rect, double primaryScreenHeight) {
    return {rect.x, primaryScreenHeight - rect.y - rect.height, rect.width, rect.height};
}

std::optional<Screen> Screens::screen(int number) const {
    for (const auto& candidate : screens()) {
        if (candidate.number == number) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace lumora::platform
