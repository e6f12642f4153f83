#pragma once

#include <optional>
#include <vector>

namespace lumora::platform {

// Screen geometry is kept in one global convention: points, origin at the bottom-left corner of
// the first (primary) screen, y growing upward. A frame's minY is its bottom edge. The Qt
// implementation converts from the window system's top-down coordinates.
struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;

    bool operator==(const Size&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    Point mid() const { return {midX(), midY()}; }
    // No area: a zero or negative width or height.
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

// True when the two rectangles share an area; rectangles that only touch along an edge, and
// empty ones, do not intersect.
bool intersects(const Rect& a, const Rect& b);
// The shared part, or the zero rectangle when they do not intersect.
Rect intersection(const Rect& a, const Rect& b);
// The bottom and left edges belong to the rectangle, the top and right edges do not.
bool contains(const Rect& rect, const Point& point);
// The same rectangle in the other vertical convention, for a primary screen of that height:
// top-down window-system coordinates to ours and back (the conversion is its own inverse).
Rect flippedVertically(const Rect& rect, double primaryScreenHeight);

// One display. `number` identifies it for as long as it stays connected; `visibleFrame` is the
// part windows may use (without the desktop's panels). `scale` is the window system's device
// pixels per point on this display (2 on a display scaled to twice the size): the screen's
// top-left corner lies at the same place in both, and lengths from it scale by this factor.
struct Screen {
    int number = 0;
    Rect frame;
    Rect visibleFrame;
    double scale = 1;

    bool operator==(const Screen&) const = default;
};

// The displays as the window system lists them.
class Screens {
public:
    virtual ~Screens() = default;
    // In the system's order; the primary screen comes first.
    virtual std::vector<Screen> screens() const = 0;
    // The screen new windows go to; none only when there is no screen at all.
    virtual std::optional<Screen> mainScreen() const = 0;
    std::optional<Screen> screen(int number) const;
};

}  // namespace lumora::platform
